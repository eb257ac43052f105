// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/dialog_support.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QShortcut>

#include "ui/common/help_window.h"
#include "ui/common/prompter.h"
#include "ui/common/twips.h"
#include "ui/common/window_texts.h"

namespace zr518 {

void FocusNext(QWidget* widget) {
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &tab);
}

void InstallDialogHelp(QDialog* dialog, HelpContext helpContext, Language language,
                       Prompter& prompter) {
  SetHelpContext(dialog, helpContext);
  auto* f1 = new QShortcut(QKeySequence::HelpContents, dialog);
  QObject::connect(f1, &QShortcut::activated, dialog, [dialog, helpContext, language, &prompter] {
    ShowHelpWindow(dialog, helpContext, language, prompter);
  });
}

int CaptionWidth(const QDialog* dialog) {
  // Room for the icon and the three title bar buttons, which the caption shares the bar with.
  return dialog->fontMetrics().horizontalAdvance(dialog->windowTitle()) +
         TwipsToPixels(1800, dialog);
}

void WarnUser(Prompter& prompter, QWidget* parent, const QString& text) {
  prompter.ask(parent,
               Prompt{QMessageBox::Warning, ProductName(), text, QMessageBox::Ok, QMessageBox::Ok});
}

}  // namespace zr518
