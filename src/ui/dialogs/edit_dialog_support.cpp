#include "ui/dialogs/edit_dialog_support.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

#include "model/codes.h"
#include "ui/main/help.h"
#include "ui/main/prompter.h"
#include "ui/main/tone_popup.h"
#include "ui/main/window_texts.h"

namespace zr518 {

void FocusNextControl(QWidget* widget) {
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &tab);
}

bool IsEnterKey(const QKeyEvent* event) {
  return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

void WarnOutOfRange(Prompter& prompter, QWidget* parent, TextId id, Language language) {
  prompter.ask(parent, Prompt{QMessageBox::Warning, ProductName(), UiText(id, language),
                              QMessageBox::Ok, QMessageBox::Ok});
}

void ShowDialogHelp(Prompter& prompter, QWidget* parent, int helpContext, Language language) {
  if (ShowHelp(helpContext, language)) return;
  prompter.ask(parent, Prompt{QMessageBox::Warning, ProductName(),
                              UiText(TextId::HelpUnavailable, language) + QStringLiteral("\n\n") +
                                  HelpFolder(),
                              QMessageBox::Ok, QMessageBox::Ok});
}

QString WithoutMnemonic(const QString& caption) {
  static const QRegularExpression trailing(QStringLiteral("\\(&.\\)$"));
  QString text = caption;
  text.remove(trailing);
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  return text;
}

void SetUpFrequencyBox(QLineEdit* box) {
  box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  box->setContextMenuPolicy(Qt::PreventContextMenu);
  box->setDragEnabled(false);
  box->setAcceptDrops(false);
  box->setAttribute(Qt::WA_InputMethodEnabled, false);
  box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("000.00000")) +
                       box->fontMetrics().averageCharWidth() * 3);
}

Freq BoxFrequency(const QLineEdit* box) {
  return SnapToRaster(ParseDecimal(box->text().toStdString()), 1);
}

void FillToneList(QComboBox* list, Language language) {
  QStringList items;
  items.reserve(kToneCount);
  for (const std::string& tone : ToneList(language)) items.append(QString::fromStdString(tone));
  list->addItems(items);
  UseScrollingPopup(list);
}

}  // namespace zr518
