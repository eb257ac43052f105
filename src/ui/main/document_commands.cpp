// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/document_commands.h"

#include <QFile>
#include <QWidget>

#include "model/display_text.h"
#include "storage/data_file.h"
#include "ui/common/prompter.h"
#include "ui/common/window_texts.h"

namespace zr518 {

// The window is also the QObject parent, so it deletes this object when it goes. The document and
// the prompter are held by reference and must outlive it.
DocumentCommands::DocumentCommands(Document& document, Prompter& prompter, QWidget* window,
                                   Language language)
    : QObject(window),
      document_(document),
      prompter_(prompter),
      window_(window),
      language_(language) {}

// This single question stands in for the offer to save: after OK, unsaved changes are gone. Cancel
// is the default button, so a hasty Enter keeps the data.
bool DocumentCommands::newDocument() {
  const Prompt prompt{QMessageBox::Warning, QStringLiteral("alert"),
                      UiText(TextId::AllDataWillBeCleared, language_),
                      QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel};
  if (prompter_.ask(window_, prompt) != QMessageBox::Ok) return false;
  document_.newDocument();
  Q_EMIT documentReplaced();
  Q_EMIT captionChanged();
  return true;
}

// An unmodified document passes without a dialog. True means the caller may go on, either because
// the changes were saved or because the user gave them up.
bool DocumentCommands::offerToSave(TextId question) {
  if (!document_.isModified()) return true;
  const Prompt prompt{QMessageBox::Warning, ProductName(), UiText(question, language_),
                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                      QMessageBox::NoButton};
  switch (prompter_.ask(window_, prompt)) {
    case QMessageBox::Yes:
      // Going on after a cancelled or failed save would throw the changes away.
      return save() == SaveOutcome::Saved;
    case QMessageBox::No:
      return true;
    // Cancel lands here, and so does every answer other than Yes or No, so an unexpected result
    // stops the command.
    default:
      return false;
  }
}

// Answering No discards nothing yet: if the file dialog is then cancelled or the load fails, the
// document still holds its unsaved changes.
bool DocumentCommands::open() {
  if (!offerToSave(TextId::FileModifiedSaveNow)) return false;
  const QString path = prompter_.openFileName(window_, fileFilter());
  if (path.isEmpty()) return false;
  return openFile(path);
}

namespace {

// File names travel to the system as bytes (QFile::encodeName), the way the CLI passes them on.
std::string SystemPath(const QString& path) { return QFile::encodeName(path).toStdString(); }
// For dialogs and signals only. A name that is not valid UTF-8 may not convert back to the same
// bytes, so storage calls keep the original std::string.
QString DisplayPath(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace

// Neither this nor openSystemPath() asks about unsaved changes; a caller that may have some must
// call offerToSave() first.
bool DocumentCommands::openFile(const QString& path) { return openSystemPath(SystemPath(path)); }

bool DocumentCommands::openSystemPath(const std::string& path) { return load(path, false); }

bool DocumentCommands::openBackUp(const QString& path) {
  if (!offerToSave(TextId::FileModifiedSaveNow)) return false;
  return load(SystemPath(path), true);
}

// The document is touched only in the Loaded case. A refused or unreadable file shows a message
// and leaves the image, the name and the unsaved changes as they were.
bool DocumentCommands::load(const std::string& path, bool untitled) {
  const LoadOutcome outcome = LoadDataFile(path);
  switch (outcome.kind) {
    case LoadOutcome::Kind::Loaded:
      // An untitled load takes the placeholder name instead of the path, so a later save() asks
      // for a file rather than overwriting the back-up.
      document_.adoptImage(*outcome.image, untitled ? std::string(kUntitled) : path);
      Q_EMIT documentReplaced();
      Q_EMIT captionChanged();
      if (!untitled) Q_EMIT fileUsed(DisplayPath(path));
      return true;
    case LoadOutcome::Kind::Refused:
      // The text stays the program's own; the details name the file and what is wrong with it.
      prompter_.ask(
          window_,
          Prompt{QMessageBox::Critical, QStringLiteral("Error"),
                 UiText(TextId::IncorrectFileType, language_), QMessageBox::Ok, QMessageBox::Ok,
                 FromUtf8(DisplayText(path, Escape::Controls)) + QStringLiteral("\n") +
                     FromUtf8(DisplayText(outcome.detail))});
      return false;
    case LoadOutcome::Kind::Unreadable:
      // A file that cannot be read is worth a word: silence would look like the program hung.
      prompter_.ask(window_, Prompt{QMessageBox::Warning, ProductName(),
                                    FileFailureText(TextId::FileNotOpened, path, outcome.reason,
                                                    outcome.detail, language_),
                                    QMessageBox::Ok, QMessageBox::Ok});
      return false;
  }
  return false;
}

// A document with a name is written straight to its file; an untitled one asks first, and an empty
// answer counts as Cancelled, which offerToSave() treats like a failure.
DocumentCommands::SaveOutcome DocumentCommands::save() {
  if (!document_.isUntitled()) return writeTo(document_.currentFileName());
  const QString path = prompter_.saveFileName(
      window_,
      QString::fromLatin1(kUntitled.data(), static_cast<qsizetype>(kUntitled.size())) +
          QStringLiteral(".dat"),
      fileFilter());
  if (path.isEmpty()) return SaveOutcome::Cancelled;
  return writeTo(SystemPath(path));
}

DocumentCommands::SaveOutcome DocumentCommands::saveAs() {
  const QString path =
      prompter_.saveFileName(window_, DisplayPath(document_.currentFileName()), fileFilter());
  if (path.isEmpty()) return SaveOutcome::Cancelled;
  return writeTo(SystemPath(path));
}

// The shared end of save() and saveAs(). The name and the snapshot change only after the write has
// succeeded, and before the signals, so a slot that rebuilds the caption finds both up to date.
DocumentCommands::SaveOutcome DocumentCommands::writeTo(const std::string& path) {
  const Status status = SaveDataFile(path, document_.image());
  if (!status.ok()) {
    // The document keeps its name: it does not belong to a file that was never written.
    prompter_.ask(window_, Prompt{QMessageBox::Warning, ProductName(),
                                  FileFailureText(TextId::FileNotSaved, path, status.error().text,
                                                  status.error().detail, language_),
                                  QMessageBox::Ok, QMessageBox::Ok});
    return SaveOutcome::Failed;
  }
  document_.setCurrentFileName(path);
  document_.takeSnapshot();
  Q_EMIT captionChanged();
  Q_EMIT fileUsed(DisplayPath(path));
  Q_EMIT saved(DisplayPath(path));
  return SaveOutcome::Saved;
}

// Here No also returns true: the window may close and the changes are dropped.
bool DocumentCommands::confirmClose() { return offerToSave(TextId::FileNotSavedSaveNow); }

bool DocumentCommands::offerToSaveFirst() { return offerToSave(TextId::FileNotSavedSaveNow); }

}  // namespace zr518
