// SPDX-License-Identifier: GPL-3.0-or-later
// What the editing dialogs share: Enter moves to the next control, F1 opens the dialog's topic
// of the manual, warnings go through the prompter with the program's title, and the OK/Cancel
// row.
#pragma once

#include <QDialogButtonBox>
#include <QString>

#include "model/text_table.h"
#include "ui/common/help_context.h"
#include "ui/common/object_names.h"

class QDialog;
class QPushButton;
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

// How Enter reaches the OK/Cancel row.
enum class EnterKey {
  // OK is the default button: Enter in a control that leaves the key alone presses it, and
  // Enter on a focused button presses that button.
  PressesOk,
  // No default button, and a focused button does not become one: Enter stays with the
  // dialog's controls (a grid opens its cell editor with it) and presses neither button.
  StaysInControls,
};

struct OkCancelRow {
  QString okText;
  QString cancelText;
  EnterKey enter = EnterKey::PressesOk;
  // At least the design size of 1000 x 350 twips.
  bool designSize = true;
  // The names the tests and the manual know the buttons by.
  const char* okName = objname::kDialogOk;
  const char* cancelName = objname::kDialogCancel;
};

struct OkCancelButtons {
  QDialogButtonBox* box = nullptr;  // accepted() is OK, rejected() is Cancel
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
};

// The dialog's OK and Cancel buttons in a button box, OK first; the caller places the box and
// connects it.
OkCancelButtons NewOkCancelRow(QDialog* dialog, const OkCancelRow& row);

// A row of one button (the About box's OK, the transfer window's Cancel), made as the OK/Cancel
// rows are.
struct OneButtonRow {
  QString text;
  const char* name;
  // AcceptRole: the box's accepted() reports a click; RejectRole: its rejected().
  QDialogButtonBox::ButtonRole role = QDialogButtonBox::AcceptRole;
  // PressesOk: the button is the default; StaysInControls: neither the default nor one that
  // Enter presses when it has the focus.
  EnterKey enter = EnterKey::PressesOk;
  bool designSize = false;
};

struct OneButton {
  QDialogButtonBox* box = nullptr;
  QPushButton* button = nullptr;
};

OneButton NewOneButtonRow(QDialog* dialog, const OneButtonRow& row);

}  // namespace zr518
