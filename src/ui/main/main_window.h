// SPDX-License-Identifier: GPL-3.0-or-later
// The main window frmMain: menus, toolbar, VFO row, channel grid and status bar; start-up and
// shut-down with the remembered settings; the language switch; command dispatch.
#pragma once

#include <QMainWindow>
#include <QString>
#include <utility>
#include <vector>

#include "link/byte_transport.h"
#include "model/document.h"
#include "model/text_table.h"
#include "ui/common/help_context.h"
#include "ui/common/settings_store.h"
#include "ui/main/link_settings.h"
#include "ui/main/port_menu.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QTranslator;
class QToolBar;

namespace zr518 {

class ChannelGrid;
class DocumentCommands;
class EditHistory;
class InterchangeCommands;
class LinkSettings;
class Prompter;
class RadioCommands;
class VfoRow;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the window on a document the settings have already prepared (StartMainWindow in
  // startup.h does both): layout, language, snapshot, caption, the remembered port. The
  // document and the prompter outlive the window; transports makes the lines of the radio
  // transfers (SerialTransports(), or with the simulated radio).
  MainWindow(Document& document, Prompter& prompter, TransportFactory transports,
             const ShellSettings& settings, QWidget* parent = nullptr);
  ~MainWindow() override;

  Language language() const { return language_; }
  // The English / Chinese menu entries: stores an open edit, relabels, redraws from the image.
  void switchLanguage(Language language);
  // View > Classic / Standard Keys and Mouse: the keys and clicks of the grid and the window.
  void setInputScheme(InputScheme scheme);
  InputScheme inputScheme() const { return settings_.inputScheme; }
  // Relabels every language-dependent text of the window and sets the caption.
  void applyLanguage();
  // Shows the VFO record, the Manual option and the 128 channels from the image.
  void refreshFromImage();
  // Stores an open in-place edit of the grid or the VFO row; every command calls it first.
  void commitPendingEdit();
  // The caption with Qt's modified mark "[*]", shown while the document differs from its last
  // save.
  QString buildCaption() const;

  // Loads a data file named on the command line.
  bool openFile(const QString& path);
  // The same for a name as the system has it (the command line's bytes).
  bool openSystemPath(const std::string& path);

  // Makes the change just written to the image one undo step named by label (a dialog passes
  // its menu entry's text id). Every writer of the image calls it once after its change; a
  // call that finds the image unchanged adds nothing. See edit_history.h.
  void recordChange(TextId label);
  EditHistory* history() const { return history_; }
  void undo();
  void redo();

  // The port, back-up and verify choices; a transfer reads them when it starts.
  const LinkSettings& linkSettings() const { return *linkSettings_; }
  // ComPortNumber and the port chosen in the Communication Port menu.
  PortChoice portChoice() const;
  // The help context F1 would open now (focused control or hovered menu entry).
  HelpContext currentHelpContext() const;

  ChannelGrid* grid() const { return channelGrid_; }
  VfoRow* vfoRow() const { return vfoRow_; }
  RadioCommands* radioCommands() const { return radioCommands_; }

  // F1: the help window at the topic of the control in use.
  void showHelp();
  // The service windows: deviation tuning (the hidden Edit entry) and the memory map (the hidden
  // gesture on the grid).
  void showDeviation();
  void showMemoryMap();
  // Shows the hidden Edit entry QT/DQT Deviation ("zr518 --service"); owners never see it.
  void setServiceMode(bool on);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A data file dragged from a file manager opens as Open opens it.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // What a menu entry, toolbar button or button of the window does, after the open edit has
  // been stored (run). checked is the entry's new state for the check items.
  using Command = void (*)(MainWindow& window, bool checked);
  struct CommandEntry;
  enum class MenuId : int;
  // The one table of the window's commands (commands.cpp): menus, toolbar, keys, help topics.
  static std::vector<CommandEntry> commandTable();
  void run(Command command, bool checked = false);
  // The main window active again and the grid with the focus, after a dialog or message.
  void returnToGrid();

  void buildMenusAndToolBar();
  QMenu* addMenu(const char* name, TextId caption, HelpContext help);
  QMenu* buildChannelMenu();
  // The right-click menu of the grid's rows: the Edit menu's block commands.
  QMenu* buildRowMenu();
  QAction* addCommand(QMenu* menu, const CommandEntry& entry);
  QAction* addToolButton(const CommandEntry& entry);
  void buildToolBar();
  void buildCentralArea();
  void buildStatusBar();
  void updateClock();
  void updateCaption();
  // Qt's own texts (the buttons of the message boxes, the file dialogs) in the language too.
  void applyQtTranslation();
  void setPasteAvailable(bool available);
  void updateUndoActions();
  void showLinkSettings();
  // Says in the status bar what just happened.
  void showStatus(const QString& text);
  // Places the frames and controls for the size of the central area: the grid takes the room
  // beyond the design size.
  void layOutCentralArea();
  void storeSettings();
  void adoptRead();
  void stepHistory(bool (EditHistory::*can)() const, void (EditHistory::*step)());
  // The classic read's note in the status bar ("saving replaces FILE"), until a save or open.
  void showReadNote(bool shown);
  // The settings as the window has them now.
  ShellSettings currentSettings();
  // A setting the user changed is stored at once, so that a program that is killed instead of
  // closed keeps it (the window and grid layout still go at closing).
  void keepSettings() { SettingsStore::save(currentSettings()); }

  // The commands with more to do than call one object.
  void readFromRadio();
  void writeToRadio();
  void importChannels();
  // Paste found another program's text on the clipboard: read as a channel list.
  void pasteChannelText(const QString& text, int firstChannel);
  // The model dialog; afterwards the document is "Untitled" whatever was chosen.
  void showModelInfo();
  // Channel Edit: the channel dialog for the grid's current row; More: the VFO dialog.
  void editChannel();
  void editVfo();
  // A dialog that edits a region of the image: its OK is one undo step named step.
  template <class Dialog>
  void showEditDialog(TextId step);
  void showAbout();
  void showManual();
  // Program > Fleet Write: the document into many radios at once; the document is only read.
  void showFleetWrite();
  // Program > Back-ups...: the back-ups taken before writes, to open or compare.
  void showBackUps();

  Document& document_;
  Prompter& prompter_;
  Language language_ = Language::English;
  ShellSettings settings_;

  LinkSettings* linkSettings_ = nullptr;
  ChannelGrid* channelGrid_ = nullptr;
  VfoRow* vfoRow_ = nullptr;
  DocumentCommands* documentCommands_ = nullptr;
  RadioCommands* radioCommands_ = nullptr;
  EditHistory* history_ = nullptr;
  InterchangeCommands* interchange_ = nullptr;
  bool showingImage_ = false;  // views redraw from the image: what they store is no edit

  QWidget* centralArea_ = nullptr;
  QGroupBox* channelFrame_ = nullptr;
  QLabel* manualOptionLabel_ = nullptr;
  QComboBox* manualOption_ = nullptr;
  QPushButton* channelEditButton_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QLabel* dateLabel_ = nullptr;
  QLabel* timeLabel_ = nullptr;
  QLabel* portLabel_ = nullptr;
  QLabel* radioStateLabel_ = nullptr;
  bool readNoteShown_ = false;
  QTimer* clock_ = nullptr;
  QTranslator* qtTranslation_ = nullptr;
  PortMenu* portMenu_ = nullptr;
  QAction* englishAction_ = nullptr;
  QAction* chineseAction_ = nullptr;
  QAction* channelPasteAction_ = nullptr;
  QAction* editPasteAction_ = nullptr;
  QAction* pasteToolButton_ = nullptr;
  QAction* undoAction_ = nullptr;
  QAction* redoAction_ = nullptr;
  QAction* backUpAction_ = nullptr;
  QAction* verifyAction_ = nullptr;
  QAction* deviationAction_ = nullptr;
  QAction* allColumnsAction_ = nullptr;
  QAction* classicKeysAction_ = nullptr;
  QAction* standardKeysAction_ = nullptr;
  QAction* exitAction_ = nullptr;
  QAction* cutAction_ = nullptr;
  // Entries whose caption or tooltip follows the language.
  std::vector<std::pair<QAction*, TextId>> captions_;
  std::vector<std::pair<QAction*, TextId>> tooltips_;
};

}  // namespace zr518
