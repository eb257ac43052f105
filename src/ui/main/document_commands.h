// SPDX-License-Identifier: GPL-3.0-or-later
// New, Open, Save, Save As and the question asked before the window closes, over the one open
// document. Dialogs go through the Prompter; files through the storage layer.
#pragma once

#include <QObject>
#include <QString>

#include "model/document.h"
#include "model/text_table.h"

class QWidget;

namespace zr518 {

class Prompter;

class DocumentCommands : public QObject {
  Q_OBJECT

 public:
  enum class SaveOutcome { Saved, Cancelled, Failed };

  // The window is the parent of the dialogs. The caller commits any open edit first.
  DocumentCommands(Document& document, Prompter& prompter, QWidget* window,
                   Language language = Language::English);

  void setLanguage(Language language) { language_ = language; }

  // Asks "All data will be cleared." and loads the defaults. True when it did.
  bool newDocument();
  // Offers to save changes, asks for a file and loads it. True when a file was loaded.
  bool open();
  // Loads a file chosen elsewhere (the command line). True when it was loaded.
  bool openFile(const QString& path);
  // The same for a name as the system has it (bytes, not necessarily valid UTF-8): what a
  // command line gives, so any file the CLI opens opens here too.
  bool openSystemPath(const std::string& path);
  // A back-up as the document: offers to save changes as Open does, then loads it untitled, so
  // Save asks for a name and the back-up stays as it was. True when it was loaded.
  bool openBackUp(const QString& path);
  SaveOutcome save();
  SaveOutcome saveAs();
  // The close question: true when the window may close. Yes saves first, and the window stays
  // open when that save is cancelled or fails, so no change is lost.
  bool confirmClose();
  // Before a change that rewrites the document (the band change): offers to save unsaved work
  // first. False when the change must not go ahead.
  bool offerToSaveFirst();
  // With unsaved changes asks whether to save them first (question: text id, Yes/No/Cancel).
  // False when the command that replaces the document must stop: Cancel, or a save that was
  // cancelled or failed.
  bool offerToSave(TextId question);

  static QString fileFilter() { return QStringLiteral("RPD Data Files (*.dat)"); }

 Q_SIGNALS:
  // New or Open replaced the image: views redraw, Paste becomes unavailable.
  void documentReplaced();
  // The file name or the snapshot changed: the caption is rebuilt.
  void captionChanged();
  // A file was loaded or saved under this name (the recent files remember it).
  void fileUsed(const QString& path);
  // The document was saved to this file (the name as the user sees it).
  void saved(const QString& path);

 private:
  SaveOutcome writeTo(const std::string& systemPath);
  // Loads the file; untitled: the document gets no file name and the file is not a recent one.
  bool load(const std::string& path, bool untitled);

  Document& document_;
  Prompter& prompter_;
  QWidget* window_;
  Language language_;
};

}  // namespace zr518
