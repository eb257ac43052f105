// SPDX-License-Identifier: GPL-3.0-or-later
// The File menu's ways in and out besides New, Open and Save: the recent files, a data file
// dropped on the window, channel lists in and out as CSV, printing and PDF export of the channel
// list and settings.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "model/channel_table.h"
#include "model/document.h"
#include "model/text_table.h"

class QMenu;
class QWidget;

namespace zr518 {

class DocumentCommands;
class Prompter;

class InterchangeCommands : public QObject {
  Q_OBJECT

 public:
  // The window is the parent of the dialogs; documentCommands opens files as Open does. The
  // caller commits any open edit first.
  InterchangeCommands(Document& document, Prompter& prompter, DocumentCommands& documentCommands,
                      QWidget* window, Language language);

  void setLanguage(Language language);

  // File > Recent Files, filled from the settings and kept up to date.
  QMenu* recentFilesMenu() const { return recentMenu_; }
  QStringList recentFiles() const { return recentFiles_; }
  // A file just opened or saved goes to the top of the list.
  void rememberFile(const QString& path);

  // Opens a file as Open does: the question about unsaved changes (text 1110) first. A recent
  // file that is gone is taken off the list with a message instead. True when it was loaded.
  bool openRecentFile(const QString& path);
  bool openDroppedFile(const QString& path);

  // File > Import Channels...: a CSV file chosen in the open dialog, a summary of what would
  // change and what cannot be used, and on Yes the channels stored by the grid's rules. The
  // number of channels changed: when not 0 the image changed (one undo step for the caller).
  int importChannels();
  // Paste of text from a spreadsheet or a text editor: the rows in the channel CSV layout
  // (separated by tabs, ',' or ';'), moved to start at firstChannel, through the same rules and
  // summary as the import. Text that is not such a list, or runs past channel 128, changes
  // nothing and says why (by line). The number of channels changed, as importChannels.
  int pasteChannelText(const QString& text, int firstChannel);
  // File > Export Channels...: the channels in use as CSV, to a file chosen in a save dialog.
  bool exportChannels();

  // File > Print...: the print dialog, then the channel list and settings on its printer.
  void print();
  // File > Export PDF...: the same pages as a PDF file, chosen in a save dialog. True when one
  // was written.
  bool exportPdf();

 private:
  void rebuildRecentMenu();
  // The summary of what the list would change and the question (questionId); on Yes the
  // channels stored. source names the list in the summary.
  int adoptChannelList(const ChannelList& list, const QString& source, TextId questionId);
  void warn(const QString& text);
  // "club" for the document's file, for names proposed in save dialogs.
  QString documentBaseName() const;

  Document& document_;
  Prompter& prompter_;
  DocumentCommands& documentCommands_;
  QWidget* window_;
  Language language_;
  QMenu* recentMenu_ = nullptr;
  QStringList recentFiles_;
};

}  // namespace zr518
