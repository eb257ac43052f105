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

#include "storage/safe_file.h"
#include "ui/common/object_names.h"
#include "ui/common/prompter.h"
#include "ui/common/settings_store.h"
#include "ui/common/window_texts.h"
#include "ui/main/channel_report.h"
#include "ui/main/document_commands.h"

namespace zr518 {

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
  recentMenu_->setTitle(UiText(TextId::MenuRecentFiles, language_));
}

void InterchangeCommands::rememberFile(const QString& path) {
  const QString full = QFileInfo(path).absoluteFilePath();
  // Another window may have added files since: start from what is stored.
  recentFiles_ = SettingsStore::withRecentFile(SettingsStore::loadRecentFiles(), full);
  SettingsStore::saveRecentFiles(recentFiles_);
  rebuildRecentMenu();
}

void InterchangeCommands::rebuildRecentMenu() {
  recentMenu_->clear();
  for (int i = 0; i < recentFiles_.size(); ++i) {
    const QString path = recentFiles_[i];
    // "&1 /home/me/club.dat": the digit is the key that picks it from the open menu.
    QAction* entry = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(path));
    entry->setObjectName(QString::fromLatin1(objname::kFileRecent) + QString::number(i + 1));
    entry->setData(path);
    connect(entry, &QAction::triggered, this, [this, path] { openRecentFile(path); });
  }
  recentMenu_->menuAction()->setEnabled(!recentFiles_.isEmpty());
}

bool InterchangeCommands::openRecentFile(const QString& path) {
  if (!QFileInfo::exists(path)) {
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
  if (!documentCommands_.offerToSave(TextId::FileModifiedSaveNow)) return false;
  return documentCommands_.openFile(path);
}

void InterchangeCommands::print() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(FromUtf8(document_.caption()));
  if (!prompter_.choosePrinter(window_, printer)) return;
  PrintChannelReport(document_, language_, printer);
  if (printer.printerState() == QPrinter::Error) {
    prompter_.ask(window_, Prompt{QMessageBox::Warning, ProductName(),
                                  UiText(TextId::PrintingFailed, language_), QMessageBox::Ok,
                                  QMessageBox::Ok});
  }
}

bool InterchangeCommands::exportPdf() {
  const QString proposed =
      document_.isUntitled()
          ? QStringLiteral("Untitled.pdf")
          : QFileInfo(QFile::decodeName(QByteArray::fromStdString(document_.currentFileName())))
                    .completeBaseName() +
                QStringLiteral(".pdf");
  const QString path =
      prompter_.saveFileName(window_, proposed, UiText(TextId::PdfFileFilter, language_));
  if (path.isEmpty()) return false;
  // The pages are made in memory and the file written whole, as a data file is saved: a failed
  // export never leaves half a PDF over an older one.
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setTitle(FromUtf8(document_.caption()));
    writer.setCreator(ProductName());
    PrintChannelReport(document_, language_, writer);
  }
  const QByteArray& bytes = buffer.data();
  const Status saved =
      WriteFileAtomically(QFile::encodeName(path).toStdString(),
                          std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                    static_cast<std::size_t>(bytes.size())));
  if (!saved) {
    prompter_.ask(window_, Prompt{QMessageBox::Warning, ProductName(),
                                  QString::fromStdString(saved.error().detail), QMessageBox::Ok,
                                  QMessageBox::Ok});
    return false;
  }
  return true;
}

}  // namespace zr518
