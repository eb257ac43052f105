// SPDX-License-Identifier: GPL-3.0-or-later
// F1 help: the manual's HTML pages are compiled in; they are written to the cache folder and
// opened in the desktop's browser at the topic of a help context.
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

// The URL F1 opens for the context (extracting the pages first); empty when the pages cannot be
// written.
QUrl HelpUrl(HelpContext context, Language language);

// Opens the help at the topic; false when no page could be shown.
bool ShowHelp(HelpContext context, Language language);

}  // namespace zr518
