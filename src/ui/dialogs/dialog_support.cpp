// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/dialog_support.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>

#include "ui/common/help_window.h"
#include "ui/common/prompter.h"
#include "ui/common/twips.h"
#include "ui/common/window_texts.h"

namespace zr518 {
namespace {

// A button box that leaves the default button alone: on showing, a plain box makes its first
// accepting button the dialog's default whatever the dialog chose.
class ButtonRowBox : public QDialogButtonBox {
 public:
  ButtonRowBox(EnterKey enter, QWidget* parent) : QDialogButtonBox(parent), enter_(enter) {}

 protected:
  bool event(QEvent* event) override {
    // The base class goes first, since it is its handling of Show that picks a default button;
    // clearing the default beforehand would be undone.
    const bool handled = QDialogButtonBox::event(event);
    if (event->type() == QEvent::Show && enter_ == EnterKey::StaysInControls) {
      for (QAbstractButton* button : buttons())
        if (auto* push = qobject_cast<QPushButton*>(button)) push->setDefault(false);
    }
    return handled;
  }

 private:
  EnterKey enter_;
};

QPushButton* AddRowButton(QDialogButtonBox* box, const QString& text, const char* name,
                          QDialogButtonBox::ButtonRole role, EnterKey enter, bool designSize) {
  QPushButton* button = box->addButton(text, role);
  button->setObjectName(QString::fromLatin1(name));
  // A minimum and not a fixed size, so a longer caption can still widen the button. The box's
  // parent is the dialog, which serves as the reference for the twips.
  if (designSize) button->setMinimumSize(TwipsSize(1000, 350, box->parentWidget()));
  // Push buttons in a QDialog are auto-default, which lets Enter press the one that has the focus;
  // this turns that off.
  if (enter == EnterKey::StaysInControls) button->setAutoDefault(false);
  return button;
}

}  // namespace

// The key is delivered at once and passes the widget's event filters, so a filter that swallows
// Tab would keep the focus where it is. In the deviation window RefuseTyped lets Tab through for
// this reason too.
void FocusNext(QWidget* widget) {
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &tab);
}

void InstallDialogHelp(QDialog* dialog, HelpContext helpContext, Language language,
                       Prompter& prompter) {
  SetHelpContext(dialog, helpContext);
  auto* f1 = new QShortcut(QKeySequence::HelpContents, dialog);
  // The prompter is captured by reference and must outlive the dialog. With the dialog as context
  // object, the connection ends when the dialog is destroyed.
  QObject::connect(f1, &QShortcut::activated, dialog, [dialog, helpContext, language, &prompter] {
    ShowHelpWindow(dialog, helpContext, language, prompter);
  });
}

// Measures the present title in the present font, so the title has to be set before this is
// called.
int CaptionWidth(const QDialog* dialog) {
  // Room for the icon and the three title bar buttons, which the caption shares the bar with.
  return dialog->fontMetrics().horizontalAdvance(dialog->windowTitle()) +
         TwipsToPixels(1800, dialog);
}

void WarnUser(Prompter& prompter, QWidget* parent, const QString& text) {
  prompter.ask(parent,
               Prompt{QMessageBox::Warning, ProductName(), text, QMessageBox::Ok, QMessageBox::Ok});
}

OkCancelButtons NewOkCancelRow(QDialog* dialog, const OkCancelRow& row) {
  OkCancelButtons made;
  made.box = new ButtonRowBox(row.enter, dialog);
  made.ok = AddRowButton(made.box, row.okText, row.okName, QDialogButtonBox::AcceptRole, row.enter,
                         row.designSize);
  made.cancel = AddRowButton(made.box, row.cancelText, row.cancelName, QDialogButtonBox::RejectRole,
                             row.enter, row.designSize);
  // Only PressesOk names a default button; with StaysInControls the ButtonRowBox clears the one Qt
  // picks on showing.
  if (row.enter == EnterKey::PressesOk) made.ok->setDefault(true);
  return made;
}

OneButton NewOneButtonRow(QDialog* dialog, const OneButtonRow& row) {
  OneButton made;
  made.box = new ButtonRowBox(row.enter, dialog);
  // The role decides which signal of the box reports the click, so a lone Cancel button needs
  // RejectRole to arrive as rejected().
  made.button = AddRowButton(made.box, row.text, row.name, row.role, row.enter, row.designSize);
  if (row.enter == EnterKey::PressesOk) made.button->setDefault(true);
  return made;
}

}  // namespace zr518
