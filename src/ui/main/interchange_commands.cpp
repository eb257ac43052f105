// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/interchange_commands.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPdfWriter>
#include <QPrinter>
#include <span>

#include "edit/channel_import.h"
#include "model/text_ids.h"
#include "storage/channel_csv.h"
#include "storage/safe_file.h"
#include "ui/common/object_names.h"
#include "ui/common/prompter.h"
#include "ui/common/settings_store.h"
#include "ui/common/window_texts.h"
#include "ui/main/channel_report.h"
#include "ui/main/document_commands.h"

namespace zr518 {

// The window is the parent of both this object and the menu, so it deletes them. The menu has no
// title yet: setLanguage() has to be called once before it is shown.
InterchangeCommands::InterchangeCommands(Document& document, Prompter& prompter,
                                         DocumentCommands& documentCommands, QWidget* window,
                                         Language language)
    : QObject(window),
      document_(document),
      prompter_(prompter),
      documentCommands_(documentCommands),
      window_(window),
      language_(language) {
  recentMenu_ = new QMenu(window);
  recentMenu_->setObjectName(QString::fromLatin1(objname::kFileRecent));
  recentMenu_->menuAction()->setObjectName(QString::fromLatin1(objname::kFileRecent));
  recentFiles_ = SettingsStore::loadRecentFiles();
  rebuildRecentMenu();
}

void InterchangeCommands::setLanguage(Language language) {
  language_ = language;
  // Only the title depends on the language; the entries are paths, so they need no rebuild.
  recentMenu_->setTitle(UiText(TextId::MenuRecentFiles, language_));
}

void InterchangeCommands::rememberFile(const QString& path) {
  // An absolute path keeps the entry working when the program is later started from another
  // directory.
  const QString full = QFileInfo(path).absoluteFilePath();
  // Another window may have added files since: start from what is stored.
  recentFiles_ = SettingsStore::withRecentFile(SettingsStore::loadRecentFiles(), full);
  SettingsStore::saveRecentFiles(recentFiles_);
  rebuildRecentMenu();
}

void InterchangeCommands::rebuildRecentMenu() {
  // The menu owns its actions, so clear() deletes the old entries together with their connections.
  recentMenu_->clear();
  for (int i = 0; i < recentFiles_.size(); ++i) {
    const QString path = recentFiles_[i];
    // "&1 /home/me/club.dat": the digit is the key that picks it from the open menu.
    QAction* entry = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(path));
    entry->setObjectName(QString::fromLatin1(objname::kFileRecent) + QString::number(i + 1));
    entry->setData(path);
    // The path is captured by value: recentFiles_ may have been replaced by the time the entry is
    // chosen, so an index into it could point to another file.
    connect(entry, &QAction::triggered, this, [this, path] { openRecentFile(path); });
  }
  recentMenu_->menuAction()->setEnabled(!recentFiles_.isEmpty());
}

bool InterchangeCommands::openRecentFile(const QString& path) {
  if (!QFileInfo::exists(path)) {
    // The stored list is read again before the removal, so that saving it does not drop files
    // another window has added.
    recentFiles_ = SettingsStore::loadRecentFiles();
    recentFiles_.removeAll(path);
    SettingsStore::saveRecentFiles(recentFiles_);
    rebuildRecentMenu();
    prompter_.ask(window_, Prompt{QMessageBox::Warning, ProductName(),
                                  UiText(TextId::RecentFileMissing, language_).arg(path),
                                  QMessageBox::Ok, QMessageBox::Ok});
    return false;
  }
  return openDroppedFile(path);
}

bool InterchangeCommands::openDroppedFile(const QString& path) {
  // A false answer ends it before openFile() runs, so the present document is not replaced.
  if (!documentCommands_.offerToSave(TextId::FileModifiedSaveNow)) return false;
  return documentCommands_.openFile(path);
}

void InterchangeCommands::print() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(FromUtf8(document_.caption()));
  if (!prompter_.choosePrinter(window_, printer)) return;
  PrintChannelReport(document_, language_, printer);
  // QPrinter reports a failed job through its state, so this is read only after the report has
  // been drawn.
  if (printer.printerState() == QPrinter::Error) {
    prompter_.ask(window_, Prompt{QMessageBox::Warning, ProductName(),
                                  UiText(TextId::PrintingFailed, language_), QMessageBox::Ok,
                                  QMessageBox::Ok});
  }
}

void InterchangeCommands::warn(const QString& text) {
  prompter_.ask(
      window_, Prompt{QMessageBox::Warning, ProductName(), text, QMessageBox::Ok, QMessageBox::Ok});
}

QString InterchangeCommands::documentBaseName() const {
  if (document_.isUntitled()) return QStringLiteral("Untitled");
  // The stored name is in the file system's encoding, hence decodeName(). completeBaseName() cuts
  // only the last suffix: "club.v2.dat" gives "club.v2".
  return QFileInfo(QFile::decodeName(QByteArray::fromStdString(document_.currentFileName())))
      .completeBaseName();
}

namespace {

// At most this many problems are listed in the summary; the rest are counted.
constexpr int kShownProblems = 15;

QString ProblemLines(const std::vector<EntryProblem>& problems, Language language) {
  QStringList lines;
  for (const EntryProblem& problem : problems) {
    // The test runs before a line is added: 15 problems give 15 lines and no count, while 20 give
    // 15 lines and "... (5)".
    if (lines.size() == kShownProblems) {
      lines << QStringLiteral("... (%1)").arg(problems.size() - kShownProblems);
      break;
    }
    lines << FromUtf8(problem.text(language));
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

// A result of 0 covers every way to change nothing: no file chosen, a read failure, nothing
// usable, the answer No, or channels that already match.
int InterchangeCommands::importChannels() {
  const QString path = prompter_.openFileName(window_, UiText(TextId::CsvFileFilter, language_));
  if (path.isEmpty()) return 0;
  const FileRead file = ReadRegularFile(QFile::encodeName(path).toStdString(), kMaxCsvSize);
  if (file.kind == FileRead::Kind::TooLarge) {
    warn(UiText(TextId::ImportFileTooLarge, language_).arg(path));
    return 0;
  }
  if (file.kind != FileRead::Kind::Read) {
    warn(FileFailureText(TextId::FileNotOpened, QFile::encodeName(path).toStdString(), file.reason,
                         file.detail, language_));
    return 0;
  }
  // The view points into file.bytes without copying, so file has to live until the parse is done.
  const ChannelList list = ReadChannelCsv(
      std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()));
  // Problems found in the file do not stop an import, as they stop a paste; adoptChannelList()
  // gives up only when no channel can be stored.
  return adoptChannelList(list, QFileInfo(path).fileName(), TextId::ImportQuestion);
}

int InterchangeCommands::pasteChannelText(const QString& text, int firstChannel) {
  const QByteArray bytes = text.toUtf8();
  // The limit counts UTF-8 bytes, not characters: a common Chinese character takes three.
  if (static_cast<std::size_t>(bytes.size()) > kMaxCsvSize) {
    warn(UiText(TextId::ImportFileTooLarge, language_).arg(UiText(TextId::PasteSource, language_)));
    return 0;
  }
  ChannelList list =
      ReadChannelCsv(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  // Text that is not a channel list throughout pastes nothing at all: the message names the
  // lines.
  if (!list.problems.empty() || list.listed.empty()) {
    QString message = UiText(TextId::PasteNotAChannelList, language_);
    if (!list.problems.empty())
      message += QStringLiteral("\n\n") + ProblemLines(list.problems, language_);
    warn(message);
    return 0;
  }
  // The list is moved in place and the number of its last channel comes back. Channels 1 to 3
  // moved to start at 127 would end at 129, so the paste is refused before any planning.
  const int last = RelocateChannelList(list, firstChannel);
  if (last > kChannelCount) {
    warn(UiText(TextId::PastePastLastChannel, language_).arg(firstChannel).arg(last));
    return 0;
  }
  return adoptChannelList(list, UiText(TextId::PasteSource, language_), TextId::PasteQuestion);
}

int InterchangeCommands::adoptChannelList(const ChannelList& list, const QString& source,
                                          TextId questionId) {
  // Only the channels the list names change, whatever it leaves out: the window never empties a
  // channel behind the user's back (the command line's --replace does, on request).
  const ChannelImport plan = PlanChannelImport(document_.image(), list, /*replace=*/false);
  // Nothing stored means no listed channel was usable. Channels that are usable but already equal
  // to the document's count as stored, not as changed, and still reach the question.
  if (plan.stored == 0) {
    QString text = UiText(TextId::ImportNothingUsable, language_);
    if (!plan.problems.empty())
      text += QStringLiteral("\n\n") + ProblemLines(plan.problems, language_);
    warn(text);
    return 0;
  }
  QString text = UiText(TextId::ImportSummary, language_)
                     .arg(source)
                     .arg(plan.changed.size())
                     .arg(plan.listed);
  if (!plan.problems.empty()) {
    text += QStringLiteral("\n\n") + UiText(TextId::ImportProblems, language_) + QLatin1Char('\n') +
            ProblemLines(plan.problems, language_);
  }
  if (!plan.warnings.empty())
    text += QStringLiteral("\n\n") + ProblemLines(plan.warnings, language_);
  text += QStringLiteral("\n\n") + UiText(questionId, language_);
  const Prompt question{QMessageBox::Question, ProductName(), text,
                        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes};
  if (prompter_.ask(window_, question) != QMessageBox::Yes) return 0;
  // After a Yes with no difference the image is not assigned, and the 0 tells the caller there is
  // nothing to record.
  if (plan.changed.empty()) return 0;
  // The planned image goes in as a whole. No step is recorded here: the caller does that once when
  // the count is not 0.
  document_.image() = plan.image;
  return static_cast<int>(plan.changed.size());
}

bool InterchangeCommands::exportChannels() {
  const QString path = prompter_.saveFileName(window_, documentBaseName() + QStringLiteral(".csv"),
                                              UiText(TextId::CsvFileFilter, language_));
  if (path.isEmpty()) return false;
  // The text has to stay in this variable until the write returns, because the span below only
  // points into it. An export leaves the document's file name and saved state untouched.
  const std::string csv = WriteChannelCsv(document_.image());
  const Status saved =
      WriteFileAtomically(QFile::encodeName(path).toStdString(),
                          std::span(reinterpret_cast<const std::uint8_t*>(csv.data()), csv.size()));
  if (!saved) {
    warn(FileFailureText(TextId::FileNotSaved, QFile::encodeName(path).toStdString(),
                         saved.error().text, saved.error().detail, language_));
    return false;
  }
  return true;
}

bool InterchangeCommands::exportPdf() {
  const QString proposed = documentBaseName() + QStringLiteral(".pdf");
  const QString path =
      prompter_.saveFileName(window_, proposed, UiText(TextId::PdfFileFilter, language_));
  if (path.isEmpty()) return false;
  // The pages are made in memory and the file written whole, as a data file is saved: a failed
  // export never leaves half a PDF over an older one.
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    // The inner block destroys the writer before the buffer is read, so the PDF is finished and
    // nothing can still add to it.
    QPdfWriter writer(&buffer);
    writer.setTitle(FromUtf8(document_.caption()));
    writer.setCreator(ProductName());
    PrintChannelReport(document_, language_, writer);
  }
  // This refers to the buffer's own storage, so the buffer must not be written to again before the
  // file is saved.
  const QByteArray& bytes = buffer.data();
  const Status saved =
      WriteFileAtomically(QFile::encodeName(path).toStdString(),
                          std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                    static_cast<std::size_t>(bytes.size())));
  if (!saved) {
    warn(FileFailureText(TextId::FileNotSaved, QFile::encodeName(path).toStdString(),
                         saved.error().text, saved.error().detail, language_));
    return false;
  }
  return true;
}

}  // namespace zr518
