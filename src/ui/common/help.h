// SPDX-License-Identifier: GPL-3.0-or-later
// F1 help: the manual's HTML pages are compiled in. The help window (help_window.h) shows them
// from there; for the desktop's browser they are written to the cache folder first.
#pragma once

#include <QString>
#include <QUrl>

#include "model/text_table.h"
#include "ui/common/help_context.h"

namespace zr518 {

// The page and anchor ("manual.html#read") of a help context; the start of the manual for a
// context that has no topic of its own.
QString HelpTopic(HelpContext context, Language language);

// Writes the help pages into folder (created when missing); returns false when it cannot.
bool ExtractHelp(const QString& folder);

// The folder the help pages are written to (under the user's cache location).
QString HelpFolder();

// The compiled-in page of a topic ("manual.html#read" gives qrc:/help/manual.html#read).
QUrl HelpResourceUrl(const QString& topic);

// The file URL of a topic for the desktop's browser (extracting the pages first); empty when the
// pages cannot be written.
QUrl HelpFileUrl(const QString& topic);

// Opens the topic in the desktop's browser; false when no page could be shown.
bool OpenHelpInWebBrowser(const QString& topic);

}  // namespace zr518
