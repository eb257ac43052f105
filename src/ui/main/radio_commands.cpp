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
#include "storage/backup_store.h"
#include "storage/data_file.h"
#include "ui/common/prompter.h"
#include "ui/common/window_texts.h"
#include "ui/dialogs/transfer_dialog.h"

namespace zr518 {

// Carries out the two transfers between the document and the radio, each in a modal
// TransferDialog. Both take the port name from the link settings, probe it and ask for
// confirmation before the dialog opens; a write also has its VFO settings checked in between. A
// completed read replaces the document's image. A write ends in reportWrite(), which turns the
// result into messages and updates the stored radio state and back-up path.
RadioCommands::RadioCommands(Document& document, Prompter& prompter, const LinkSettings& link,
                             TransportFactory transports, QWidget* window, Language language)
    : QObject(window),
      document_(document),
      prompter_(prompter),
      link_(link),
      window_(window),
      language_(language),
      transports_(std::move(transports)) {}

// Only Ok lets the transfer go ahead; any other answer, including closing the prompt, counts as a
// refusal.
bool RadioCommands::confirm(TextId first) {
  const Prompt prompt{
      QMessageBox::Question, ProductName(),
      UiText(first, language_) + QLatin1Char('\n') + UiText(TextId::DoYouWishToContinue, language_),
      QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton};
  return prompter_.ask(window_, prompt) == QMessageBox::Ok;
}

// Called before confirm(), so nobody is asked to agree to a transfer whose port has already failed
// its probe. The probe's error is shown here, which lets callers simply return false.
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
    // The current file name is passed back in, so the image read from the radio takes over under
    // the name the document already has. The signals follow the adoption so that their receivers
    // find the new image in place.
    document_.adoptImage(dialog.receivedImage(), document_.currentFileName());
    Q_EMIT documentReplaced();
    Q_EMIT captionChanged();
  });
  // Blocks until the dialog closes, so the local dialog outlives the handler above that refers to
  // it.
  dialog.exec();
  return dialog.completed();
}

void RadioCommands::tell(QMessageBox::Icon icon, const QString& text, const QString& detail) {
  prompter_.ask(window_,
                Prompt{icon, ProductName(), text, QMessageBox::Ok, QMessageBox::Ok, detail});
}

QString RadioCommands::backUpFolder() const {
  // A folder that has been set wins; otherwise back-ups go to "backups" under the application's
  // data location.
  if (!backUpFolder_.isEmpty()) return backUpFolder_;
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
      .filePath(QStringLiteral("backups"));
}

// Returns true only if the write, with whatever back-up and read-back were asked for, ended well.
// The port probe, the VFO check and the confirmation each return false before the transfer dialog
// is created.
bool RadioCommands::writeToRadio() {
  // The settings as they are now hold for the whole write, its back-up and its read-back.
  const QString portName = link_.portName();
  WriteOptions options;
  options.backUp = link_.backUpBeforeWrite();
  options.verify = link_.verifyAfterWrite();
  options.timing = timing_;
  if (!portUsable(portName)) return false;
  if (const std::optional<std::string_view> problem = VfoWriteProblem(document_.image())) {
    // A string_view need not end in a null character, so its length is passed along with the
    // pointer.
    const QString setting =
        QString::fromUtf8(problem->data(), static_cast<qsizetype>(problem->size()));
    prompter_.ask(window_, Prompt{QMessageBox::Critical, ProductName(),
                                  UiText(TextId::SettingIncorrect, language_) +
                                      QStringLiteral("\n\n\"") + setting + QLatin1Char('"'),
                                  QMessageBox::Ok, QMessageBox::Ok});
    return false;
  }
  if (!confirm(TextId::WriteDataToRadioDot)) return false;
  // Cleared only once the write is confirmed: a refused write keeps the previous path, while a
  // confirmed one cannot report the back-up of an earlier write.
  lastBackUp_.clear();
  const BackUpStore store(QFile::encodeName(backUpFolder()).toStdString());
  // A back-up open as the document is never pruned under it.
  const std::string open = document_.isUntitled() ? std::string() : document_.currentFileName();
  if (options.backUp) {
    // The callback refers to the local store and open name, so it must not be called after this
    // function returns; the dialog that receives it is a local too.
    options.save = [&store, &open](const RadioImage& held) {
      SavedFile saved = store.keep(held, BackUpOf::Radio(held));
      // Older back-ups are pruned only after the new one has been saved, so a failed save costs
      // none of them.
      if (saved.ok()) store.pruneWrites(open);
      return saved;
    };
  }
  // Copied out first because options is moved into the dialog on the next line.
  const bool verify = options.verify;
  TransferDialog dialog(portName, transports_, document_.image(), std::move(options), language_,
                        prompter_, window_);
  // With verification on, the dialog's own completion message is turned off, since reportWrite()
  // announces the verified result.
  dialog.setCompletionMessage(!verify);
  dialog.exec();
  return reportWrite(dialog.writeResult());
}

namespace {

// A phrase made to begin a sentence ("write it again" -> "Write it again").
QString Capitalised(QString text) {
  // Index 0 exists only in a non-empty string.
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  return text;
}

}  // namespace

bool RadioCommands::reportWrite(const WriteResult& result) {
  // Done before success is looked at, so a back-up saved ahead of a failed write can still be
  // found through lastBackUp_.
  if (!result.backUp.path.empty() && result.backUp.ok()) {
    lastBackUp_ = QFile::decodeName(QByteArray::fromStdString(result.backUp.path));
  }
  radioState_ = FromUtf8(Render(result.radioState(), language_));
  if (result.ok) {
    // A write that succeeded without verification gets no message here, as the dialog was left to
    // show its own.
    if (result.radio == WriteResult::Radio::Verified) {
      tell(QMessageBox::Information, UiText(TextId::WritingVerified, language_), lastBackUp_);
    }
    return true;
  }
  switch (result.step) {
    case WriteStep::BackUp:
      // An error in the back-up record means the file could not be saved; without one, the failure
      // is reported as the radio not having been read.
      if (const auto& error = result.backUp.error) {
        tell(QMessageBox::Critical, UiText(TextId::BackUpSaveFailed, language_),
             FileFailureText(TextId::FileNotSaved, result.backUp.path, error->text, error->detail,
                             language_));
      } else {
        tell(QMessageBox::Critical, UiText(TextId::BackUpReadFailed, language_));
      }
      break;
    case WriteStep::Write:
      // The transfer window has said why; a radio that holds part of the image, or a cancel,
      // gets a word on what the radio holds now, so that nobody unplugs it half-written.
      if (result.cancelled || result.mustWriteAgain()) {
        QString text = UiText(TextId::WriteDidNotComplete, language_).arg(radioState_);
        if (result.mustWriteAgain()) {
          text += QLatin1Char('\n') +
                  Capitalised(UiText(TextId::WriteAgainBeforeUnplugging, language_)) +
                  QLatin1Char('.');
        }
        tell(QMessageBox::Warning, text);
      }
      break;
    case WriteStep::Verify: {
      // A failed verification with no differing rows is reported as a failed read-back, not as a
      // mismatch.
      const std::vector<int>& rows = result.rowsDiffering;
      if (rows.empty()) {
        tell(QMessageBox::Critical, UiText(TextId::VerifyReadFailed, language_));
      } else {
        // The message takes DescribeRows() with its default limit, while the detail passes the
        // number of rows as the limit, 40 for 40 differing rows.
        tell(
            QMessageBox::Critical,
            UiText(TextId::VerifyFailed, language_).arg(QString::fromStdString(DescribeRows(rows))),
            QString::fromStdString(DescribeRows(rows, rows.size())));
      }
      break;
    }
  }
  return false;
}

}  // namespace zr518
