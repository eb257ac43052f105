// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/radio_commands.h"

#include <QWidget>

#include "edit/vfo_write_check.h"
#include "link/port_names.h"
#include "ui/common/prompter.h"
#include "ui/common/window_texts.h"
#include "ui/dialogs/transfer_dialog.h"

namespace zr518 {

RadioCommands::RadioCommands(Document& document, Prompter& prompter, TransportFactory transports,
                             QWidget* window, Language language)
    : QObject(window),
      document_(document),
      prompter_(prompter),
      window_(window),
      language_(language),
      transports_(std::move(transports)) {}

bool RadioCommands::confirm(TextId first) {
  const Prompt prompt{
      QMessageBox::Question, ProductName(),
      UiText(first, language_) + QLatin1Char('\n') + UiText(TextId::DoYouWishToContinue, language_),
      QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton};
  return prompter_.ask(window_, prompt) == QMessageBox::Ok;
}

bool RadioCommands::portUsable() {
  const Status probe = ProbePort(portName_, language_);
  if (probe.ok()) return true;
  QString text = UiText(probe.error().text, language_);
  if (!probe.error().detail.empty()) {
    text += QStringLiteral("\n\n") + QString::fromStdString(probe.error().detail);
  }
  prompter_.ask(window_, Prompt{QMessageBox::Critical, ProductName(), text, QMessageBox::Ok,
                                QMessageBox::Ok});
  return false;
}

bool RadioCommands::readFromRadio() {
  if (!portUsable()) return false;
  if (!confirm(TextId::ReadDataFromRadio)) return false;
  TransferDialog dialog(Conversation::CloneRead, portName_, transports_, document_.image(),
                        language_, prompter_, window_);
  dialog.setTiming(timing_);
  // The radio's image becomes the document only once every row has arrived; a cancelled or
  // failed read leaves the document exactly as it was.
  connect(&dialog, &TransferDialog::transferCompleted, this, [this, &dialog] {
    document_.adoptImage(dialog.receivedImage(), document_.currentFileName());
    Q_EMIT documentReplaced();
    Q_EMIT captionChanged();
  });
  dialog.exec();
  return dialog.completed();
}

bool RadioCommands::writeToRadio() {
  if (!portUsable()) return false;
  if (const std::optional<std::string_view> problem = VfoWriteProblem(document_.image())) {
    const QString setting =
        QString::fromUtf8(problem->data(), static_cast<qsizetype>(problem->size()));
    prompter_.ask(window_, Prompt{QMessageBox::Critical, ProductName(),
                                  UiText(TextId::SettingIncorrect, language_) +
                                      QStringLiteral("\n\n\"") + setting + QLatin1Char('"'),
                                  QMessageBox::Ok, QMessageBox::Ok});
    return false;
  }
  if (!confirm(TextId::WriteDataToRadioDot)) return false;
  TransferDialog dialog(Conversation::CloneWrite, portName_, transports_, document_.image(),
                        language_, prompter_, window_);
  dialog.setTiming(timing_);
  dialog.exec();
  return dialog.completed();
}

}  // namespace zr518
