// SPDX-License-Identifier: GPL-3.0-or-later
// What the editing dialogs share: Enter moves to the next control, F1 opens the dialog's topic
// of the manual, and warnings go through the prompter with the program's title.
#pragma once

#include <QString>

#include "model/text_table.h"
#include "ui/common/help_context.h"

class QDialog;
class QWidget;

namespace zr518 {

class Prompter;

// Moves the focus on from widget as a Tab key would.
void FocusNext(QWidget* widget);

// F1 anywhere in the dialog opens the help window at the topic of helpContext; the window is
// the dialog's own, so the modal dialog leaves it usable.
void InstallDialogHelp(QDialog* dialog, HelpContext helpContext, Language language,
                       Prompter& prompter);

// The width a dialog needs for the window manager to show its whole caption beside the title
// bar's icon and buttons.
int CaptionWidth(const QDialog* dialog);

// A warning message box titled "ZR518" with one OK button.
void WarnUser(Prompter& prompter, QWidget* parent, const QString& text);

}  // namespace zr518
