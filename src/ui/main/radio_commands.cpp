// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/radio_commands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWidget>
#include <memory>

#include "edit/vfo_write_check.h"
#include "link/write_verify.h"
#include "model/settings_record.h"
#include "storage/data_file.h"
#include "ui/common/prompter.h"
#include "ui/common/window_texts.h"
#include "ui/dialogs/transfer_dialog.h"

namespace zr518 {

RadioCommands::RadioCommands(Document& document, Prompter& prompter, const LinkSettings& link,
                             TransportFactory transports, QWidget* window, Language language)
    : QObject(window),
      document_(document),
      prompter_(prompter),
      link_(link),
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

bool RadioCommands::portUsable(const QString& portName) {
  const Status probe = transports_.probe(portName, language_);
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
  const QString portName = link_.portName();
  if (!portUsable(portName)) return false;
  if (!confirm(TextId::ReadDataFromRadio)) return false;
  TransferDialog dialog(Conversation::CloneRead, portName, transports_, document_.image(),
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

void RadioCommands::tell(QMessageBox::Icon icon, const QString& text, const QString& detail) {
  prompter_.ask(window_,
                Prompt{icon, ProductName(), text, QMessageBox::Ok, QMessageBox::Ok, detail});
}

TransferDialog* RadioCommands::makeTransfer(Conversation conversation, const QString& portName,
                                            const RadioImage& source) {
  auto* dialog = new TransferDialog(conversation, portName, transports_, source, language_,
                                    prompter_, window_);
  dialog->setTiming(timing_);
  return dialog;
}

QString RadioCommands::backUpFolder() const {
  if (!backUpFolder_.isEmpty()) return backUpFolder_;
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
      .filePath(QStringLiteral("backups"));
}

QString RadioCommands::BackUpFileName(const RadioImage& radio, const QDateTime& when) {
  // The identification as the radio gives it ("ZR 5301"), letters and digits only.
  QString model;
  const auto ident = Settings(radio).identAnswer();
  for (std::size_t i = 0; i < 7; ++i) {
    const QChar c = QLatin1Char(static_cast<char>(ident[i]));
    if (c.isLetterOrNumber() && c.unicode() < 0x80) model += c;
  }
  if (model.isEmpty()) model = QStringLiteral("unknown");
  return QStringLiteral("%1-backup-%2-%3.dat")
      .arg(ProductName(), when.toString(QStringLiteral("yyyy-MM-dd_HHmmss")), model);
}

bool RadioCommands::backUpRadio(const QString& portName) {
  const std::unique_ptr<TransferDialog> read(
      makeTransfer(Conversation::CloneRead, portName, RadioImage{}));
  read->setCaption(UiText(TextId::BackingUpRadio, language_));
  read->setCompletionMessage(false);
  read->exec();
  if (!read->completed()) {
    tell(QMessageBox::Critical, UiText(TextId::BackUpReadFailed, language_));
    return false;
  }
  QDir folder(backUpFolder());
  if (!folder.mkpath(QStringLiteral("."))) {
    tell(QMessageBox::Critical, UiText(TextId::BackUpSaveFailed, language_), folder.path());
    return false;
  }
  QString path =
      folder.filePath(BackUpFileName(read->receivedImage(), QDateTime::currentDateTime()));
  // Two back-ups within one second (a write retried at once) keep both.
  for (int n = 2; QFile::exists(path); ++n) {
    path = folder.filePath(BackUpFileName(read->receivedImage(), QDateTime::currentDateTime())
                               .replace(QStringLiteral(".dat"), QStringLiteral("-%1.dat").arg(n)));
  }
  const std::string systemPath = QFile::encodeName(path).toStdString();
  if (const Status saved = SaveDataFile(systemPath, read->receivedImage()); !saved) {
    tell(QMessageBox::Critical, UiText(TextId::BackUpSaveFailed, language_),
         FileFailureText(TextId::FileNotSaved, systemPath, saved.error().text, saved.error().detail,
                         language_));
    return false;
  }
  lastBackUp_ = path;
  // The newest kBackUpsKept stay; the names sort by time. A back-up open as the document is
  // never removed under it.
  const QString open =
      document_.isUntitled()
          ? QString()
          : QFileInfo(QFile::decodeName(document_.currentFileName().c_str())).canonicalFilePath();
  const QStringList backUps =
      folder.entryList({ProductName() + QStringLiteral("-backup-*.dat")}, QDir::Files, QDir::Name);
  for (qsizetype i = 0; i + kBackUpsKept < backUps.size(); ++i) {
    const QString file = folder.filePath(backUps[i]);
    if (open.isEmpty() || QFileInfo(file).canonicalFilePath() != open) QFile::remove(file);
  }
  return true;
}

bool RadioCommands::verifyWrite(const QString& portName, const RadioImage& sent) {
  const std::unique_ptr<TransferDialog> read(
      makeTransfer(Conversation::CloneRead, portName, RadioImage{}));
  read->setCaption(UiText(TextId::VerifyingWrite, language_));
  read->setCompletionMessage(false);
  read->exec();
  if (!read->completed()) {
    tell(QMessageBox::Critical, UiText(TextId::VerifyReadFailed, language_));
    return false;
  }
  const std::vector<int> rows = RowsNotWritten(sent, read->receivedImage());
  if (!rows.empty()) {
    tell(QMessageBox::Critical,
         UiText(TextId::VerifyFailed, language_).arg(QString::fromStdString(DescribeRows(rows))),
         QString::fromStdString(DescribeRows(rows, rows.size())));
    return false;
  }
  tell(QMessageBox::Information, UiText(TextId::WritingVerified, language_), lastBackUp_);
  return true;
}

bool RadioCommands::writeToRadio() {
  // The settings as they are now hold for the whole write, its back-up and its read-back.
  const QString portName = link_.portName();
  const bool backUp = link_.backUpBeforeWrite();
  const bool verify = link_.verifyAfterWrite();
  if (!portUsable(portName)) return false;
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
  lastBackUp_.clear();
  if (backUp && !backUpRadio(portName)) return false;
  const RadioImage sent = document_.image();
  const std::unique_ptr<TransferDialog> write(
      makeTransfer(Conversation::CloneWrite, portName, sent));
  write->setCompletionMessage(!verify);
  write->exec();
  if (!write->completed()) return false;
  return !verify || verifyWrite(portName, sent);
}

}  // namespace zr518
