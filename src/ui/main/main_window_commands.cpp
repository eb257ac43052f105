// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of the main window: one table from which the menus, the toolbar, their keys and
// help topics are built, the one wrapper that stores an open edit before any command, and the
// commands that do more than call one object.
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>

#include "model/channel_table.h"
#include "model/text_ids.h"
#include "sim/simulated_port_names.h"
#include "ui/common/help_window.h"
#include "ui/common/icons.h"
#include "ui/common/object_names.h"
#include "ui/common/twips.h"
#include "ui/common/window_texts.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/backups_dialog.h"
#include "ui/dialogs/channel_edit_dialog.h"
#include "ui/dialogs/deviation_dialog.h"
#include "ui/dialogs/edit_dialog_support.h"
#include "ui/dialogs/embedded_message_dialog.h"
#include "ui/dialogs/fleet_dialog.h"
#include "ui/dialogs/memory_map_dialog.h"
#include "ui/dialogs/model_info_dialog.h"
#include "ui/dialogs/optional_features_dialog.h"
#include "ui/dialogs/radio_channels_dialog.h"
#include "ui/dialogs/vfo_edit_dialog.h"
#include "ui/grid/channel_grid.h"
#include "ui/grid/grid_columns.h"
#include "ui/main/document_commands.h"
#include "ui/main/edit_history.h"
#include "ui/main/interchange_commands.h"
#include "ui/main/main_window.h"
#include "ui/main/radio_commands.h"

namespace zr518 {

namespace {

constexpr int kToolBarHeight = 420;  // twips

// The fleet's back-ups: a folder of their own beside the write's. The single write keeps only its
// newest back-ups in its folder, and a fleet's would push them out (or be pushed out).
QString FleetBackUpFolder(const QString& writeFolder) {
  return QDir(writeFolder).filePath(QStringLiteral("fleet"));
}

// How an entry behaves besides running its command.
enum EntryFlag : unsigned {
  kSeparatorBefore = 1U << 0,
  kCheckable = 1U << 1,
  kHidden = 1U << 2,
  // The key is only shown: the control with the focus handles it itself.
  kKeyShownOnly = 1U << 3,
  // Also in the right-click menu of the grid's rows.
  kRowMenu = 1U << 4,
};

}  // namespace

enum class MainWindow::MenuId : int {
  File,
  Model,
  Channel,
  Edit,
  View,
  Program,
  LanguageSetup,
  Help
};

// One command of the window: its menu entry and, when it has one, its toolbar button.
struct MainWindow::CommandEntry {
  MenuId menu;
  const char* name;  // the menu entry's object name
  TextId text;       // its caption in the window's language...
  // ...or this caption in every language; "" when something else labels it (Undo, Redo).
  const char* fixedText = nullptr;
  HelpContext help = HelpContext::None;
  QList<QKeySequence> keys = {};
  Command command = nullptr;
  unsigned flags = 0;
  QAction* MainWindow::*kept = nullptr;  // where the window keeps the entry
  // The toolbar button (buttons of another group are set apart by a separator).
  const char* toolName = nullptr;
  const char* toolKey = nullptr;  // the button's key, as the toolbar table names it
  TextId toolTip = TextId::None;
  ToolIcon icon = ToolIcon::New;
  int toolGroup = 0;
  QAction* MainWindow::*keptTool = nullptr;
};

// NOLINTNEXTLINE(readability-function-size): a table of data, one line per command, not steps.
std::vector<MainWindow::CommandEntry> MainWindow::commandTable() {
  using enum MenuId;
  using W = MainWindow;
  namespace obj = objname;
  const auto ctrl = [](Qt::Key key) { return QList<QKeySequence>{QKeySequence(Qt::CTRL | key)}; };
  // clang-format off
  return {
    {.menu = File, .name = obj::kFileNew, .text = TextId::MenuFileNew, .help = HelpContext::FileNew, .keys = ctrl(Qt::Key_N),
     .command = [](W& w, bool) { w.documentCommands_->newDocument(); },
     .toolName = obj::kToolNew, .toolKey = "New", .toolTip = TextId::ToolNew, .icon = ToolIcon::New},
    {.menu = File, .name = obj::kFileOpen, .text = TextId::MenuFileOpen, .help = HelpContext::FileOpen, .keys = ctrl(Qt::Key_O),
     .command = [](W& w, bool) { w.documentCommands_->open(); },
     .toolName = obj::kToolOpen, .toolKey = "Open", .toolTip = TextId::ToolOpen, .icon = ToolIcon::Open},
    {.menu = File, .name = obj::kFileSave, .text = TextId::MenuFileSave, .help = HelpContext::FileSave, .keys = ctrl(Qt::Key_S),
     .command = [](W& w, bool) { w.documentCommands_->save(); },
     .toolName = obj::kToolSave, .toolKey = "Save", .toolTip = TextId::ToolSave, .icon = ToolIcon::Save},
    {.menu = File, .name = obj::kFileSaveAs, .text = TextId::MenuFileSaveAs, .help = HelpContext::FileSaveAs,
     .command = [](W& w, bool) { w.documentCommands_->saveAs(); }},
    {.menu = File, .name = obj::kFileImportChannels, .text = TextId::MenuImportChannels, .help = HelpContext::FileMenu,
     .command = [](W& w, bool) { w.importChannels(); }, .flags = kSeparatorBefore},
    {.menu = File, .name = obj::kFileExportChannels, .text = TextId::MenuExportChannels, .help = HelpContext::FileMenu,
     .command = [](W& w, bool) { w.interchange_->exportChannels(); }},
    {.menu = File, .name = obj::kFilePrint, .text = TextId::MenuPrint, .help = HelpContext::FileMenu, .keys = {QKeySequence::Print},
     .command = [](W& w, bool) { w.interchange_->print(); }, .flags = kSeparatorBefore},
    {.menu = File, .name = obj::kFileExportPdf, .text = TextId::MenuExportPdf, .help = HelpContext::FileMenu,
     .command = [](W& w, bool) { w.interchange_->exportPdf(); }},
    {.menu = File, .name = obj::kFileExit, .text = TextId::MenuFileExit, .help = HelpContext::FileExit,
     .keys = {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_Q)},
     .command = [](W& w, bool) { w.close(); }, .flags = kSeparatorBefore, .kept = &W::exitAction_},

    {.menu = Model, .name = obj::kModelInfo, .text = TextId::MenuModelInfo, .help = HelpContext::ModelInfo, .keys = ctrl(Qt::Key_M),
     .command = [](W& w, bool) { w.showModelInfo(); }},

    // MemCH Edit is never part of the menu bar; the grid shows it as its context menu. Its keys
    // are only shown here: the grid handles them itself.
    {.menu = Channel, .name = obj::kChannelCopy, .text = {}, .fixedText = "&Copy", .help = HelpContext::ChannelCopy, .keys = ctrl(Qt::Key_C),
     .command = [](W& w, bool) { w.channelGrid_->copyChannel(); }, .flags = kKeyShownOnly,
     .toolName = obj::kToolCopy, .toolKey = "Copy", .toolTip = TextId::ToolCopy, .icon = ToolIcon::Copy, .toolGroup = 1},
    {.menu = Channel, .name = obj::kChannelPaste, .text = {}, .fixedText = "&Paste", .help = HelpContext::ChannelPaste, .keys = ctrl(Qt::Key_V),
     .command = [](W& w, bool) { if (w.channelGrid_->canPaste()) w.channelGrid_->pasteChannel(); },
     .flags = kKeyShownOnly, .kept = &W::channelPasteAction_,
     .toolName = obj::kToolPaste, .toolKey = "Paste", .toolTip = TextId::ToolPaste, .icon = ToolIcon::Paste, .toolGroup = 1,
     .keptTool = &W::pasteToolButton_},
    {.menu = Channel, .name = obj::kChannelClear, .text = {}, .fixedText = "Clear", .help = HelpContext::ChannelClear,
     .command = [](W& w, bool) { w.channelGrid_->clearChannel(); }, .flags = kSeparatorBefore | kKeyShownOnly,
     .toolName = obj::kToolClear, .toolKey = "Clear", .toolTip = TextId::ToolClear, .icon = ToolIcon::Clear, .toolGroup = 1},
    {.menu = Channel, .name = obj::kChannelDelete, .text = {}, .fixedText = "&Delete", .help = HelpContext::ChannelDelete, .keys = ctrl(Qt::Key_D),
     .command = [](W& w, bool) { w.channelGrid_->deleteChannel(); }, .flags = kKeyShownOnly},
    {.menu = Channel, .name = obj::kChannelInsert, .text = {}, .fixedText = "&Insert", .help = HelpContext::ChannelInsert, .keys = ctrl(Qt::Key_I),
     .command = [](W& w, bool) { w.channelGrid_->insertChannel(); }, .flags = kKeyShownOnly},

    // Ctrl+Z and Ctrl+Y (or Ctrl+Shift+Z) are free in the grid, whose own keys are C, V, D, I;
    // an open text box keeps them for its own text.
    {.menu = Edit, .name = obj::kEditUndo, .text = {}, .fixedText = "", .keys = {QKeySequence::Undo},
     .command = [](W& w, bool) { w.undo(); }, .kept = &W::undoAction_},
    {.menu = Edit, .name = obj::kEditRedo, .text = {}, .fixedText = "",
     .keys = {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
     .command = [](W& w, bool) { w.redo(); }, .kept = &W::redoAction_},
    // The block commands act on the rows selected (or the current one); the grid handles their
    // keys itself.
    {.menu = Edit, .name = obj::kEditCut, .text = TextId::MenuRowsCut, .help = HelpContext::ChannelCopy,
     .keys = {QKeySequence(Qt::SHIFT | Qt::Key_Delete)},
     .command = [](W& w, bool) { w.channelGrid_->cutChannels(); }, .flags = kSeparatorBefore | kKeyShownOnly | kRowMenu,
     .kept = &W::cutAction_},
    {.menu = Edit, .name = obj::kEditCopy, .text = TextId::MenuRowsCopy, .help = HelpContext::ChannelCopy, .keys = ctrl(Qt::Key_C),
     .command = [](W& w, bool) { w.channelGrid_->copyChannel(); }, .flags = kKeyShownOnly | kRowMenu},
    {.menu = Edit, .name = obj::kEditPaste, .text = TextId::MenuRowsPaste, .help = HelpContext::ChannelPaste, .keys = ctrl(Qt::Key_V),
     .command = [](W& w, bool) { if (w.channelGrid_->canPaste()) w.channelGrid_->pasteChannel(); },
     .flags = kKeyShownOnly | kRowMenu, .kept = &W::editPasteAction_},
    {.menu = Edit, .name = obj::kEditClear, .text = TextId::MenuRowsClear, .help = HelpContext::ChannelClear,
     .command = [](W& w, bool) { w.channelGrid_->clearChannel(); }, .flags = kSeparatorBefore | kRowMenu},
    {.menu = Edit, .name = obj::kEditDelete, .text = TextId::MenuRowsDelete, .help = HelpContext::ChannelDelete, .keys = ctrl(Qt::Key_D),
     .command = [](W& w, bool) { w.channelGrid_->deleteChannel(); }, .flags = kKeyShownOnly | kRowMenu},
    {.menu = Edit, .name = obj::kEditInsert, .text = TextId::MenuRowsInsert, .help = HelpContext::ChannelInsert, .keys = ctrl(Qt::Key_I),
     .command = [](W& w, bool) { w.channelGrid_->insertChannel(); }, .flags = kKeyShownOnly | kRowMenu},
    {.menu = Edit, .name = obj::kEditSelectAll, .text = TextId::MenuRowsSelectAll, .help = HelpContext::ChannelCopy, .keys = ctrl(Qt::Key_A),
     .command = [](W& w, bool) { w.channelGrid_->selectChannels(1, kChannelCount); }, .flags = kRowMenu},
    {.menu = Edit, .name = obj::kEditMoveUp, .text = TextId::MenuRowsMoveUp, .help = HelpContext::ChannelInsert,
     .keys = {QKeySequence(Qt::ALT | Qt::Key_Up)},
     .command = [](W& w, bool) { w.channelGrid_->moveChannels(-1); }, .flags = kSeparatorBefore | kKeyShownOnly | kRowMenu},
    {.menu = Edit, .name = obj::kEditMoveDown, .text = TextId::MenuRowsMoveDown, .help = HelpContext::ChannelInsert,
     .keys = {QKeySequence(Qt::ALT | Qt::Key_Down)},
     .command = [](W& w, bool) { w.channelGrid_->moveChannels(1); }, .flags = kKeyShownOnly | kRowMenu},
    {.menu = Edit, .name = obj::kEditSortByFrequency, .text = TextId::MenuRowsSortByFrequency, .help = HelpContext::ChannelInsert,
     .command = [](W& w, bool) { w.channelGrid_->sortChannels(ChannelSortKey::Frequency); }, .flags = kRowMenu},
    {.menu = Edit, .name = obj::kEditSortByName, .text = TextId::MenuRowsSortByName, .help = HelpContext::ChannelInsert,
     .command = [](W& w, bool) { w.channelGrid_->sortChannels(ChannelSortKey::Name); }, .flags = kRowMenu},
    {.menu = Edit, .name = obj::kEditOptionalFeatures, .text = TextId::MenuOptionalFeatures, .help = HelpContext::OptionalFeatures,
     .command = [](W& w, bool) { w.showEditDialog<OptionalFeaturesDialog>(TextId::MenuOptionalFeatures); },
     .flags = kSeparatorBefore},
    // A service entry: hidden from owners; "zr518 --service" shows it (setServiceMode).
    {.menu = Edit, .name = obj::kEditDeviation, .text = TextId::QtDqtDeviation, .help = HelpContext::DeviationWindow,
     .command = [](W& w, bool) { w.showDeviation(); }, .flags = kHidden, .kept = &W::deviationAction_},
    {.menu = Edit, .name = obj::kEditRadio, .text = TextId::MenuRadio, .help = HelpContext::BroadcastRadio,
     .command = [](W& w, bool) { w.showEditDialog<RadioChannelsDialog>(TextId::MenuRadio); }, .flags = kSeparatorBefore},
    {.menu = Edit, .name = obj::kEditEmbeddedMessage, .text = TextId::MenuEmbeddedMessage, .help = HelpContext::EmbeddedMessage,
     .command = [](W& w, bool) { w.showEditDialog<EmbeddedMessageDialog>(TextId::MenuEmbeddedMessage); },
     .flags = kSeparatorBefore},

    {.menu = View, .name = obj::kViewAllColumns, .text = TextId::MenuAllColumns, .help = HelpContext::GridAllColumns,
     .command = [](W& w, bool on) { w.channelGrid_->setAllColumns(on); }, .flags = kCheckable, .kept = &W::allColumnsAction_},
    {.menu = View, .name = obj::kViewClassicKeys, .text = TextId::MenuClassicKeys, .help = HelpContext::GridAllColumns,
     .command = [](W& w, bool) { w.setInputScheme(InputScheme::Classic); w.keepSettings(); }, .flags = kSeparatorBefore | kCheckable,
     .kept = &W::classicKeysAction_},
    {.menu = View, .name = obj::kViewStandardKeys, .text = TextId::MenuStandardKeys, .help = HelpContext::GridAllColumns,
     .command = [](W& w, bool) { w.setInputScheme(InputScheme::Standard); w.keepSettings(); }, .flags = kCheckable,
     .kept = &W::standardKeysAction_},

    {.menu = Program, .name = obj::kProgramRead, .text = TextId::MenuReadFromRadio, .help = HelpContext::ProgramRead, .keys = ctrl(Qt::Key_R),
     .command = [](W& w, bool) { w.readFromRadio(); },
     .toolName = obj::kToolRead, .toolKey = "Read", .toolTip = TextId::ToolRead, .icon = ToolIcon::Read, .toolGroup = 2},
    {.menu = Program, .name = obj::kProgramWrite, .text = TextId::MenuWriteToRadio, .help = HelpContext::ProgramWrite, .keys = ctrl(Qt::Key_W),
     .command = [](W& w, bool) { w.writeToRadio(); },
     .toolName = obj::kToolWrite, .toolKey = "Write", .toolTip = TextId::ToolWrite, .icon = ToolIcon::Write, .toolGroup = 2},
    {.menu = Program, .name = obj::kProgramFleetWrite, .text = TextId::FleetWriteMenu, .help = HelpContext::FleetWrite,
     .command = [](W& w, bool) { w.showFleetWrite(); }},
    {.menu = Program, .name = obj::kProgramBackUps, .text = TextId::MenuBackUps, .help = HelpContext::ProgramBackUps,
     .command = [](W& w, bool) { w.showBackUps(); }},
    {.menu = Program, .name = obj::kProgramBackUp, .text = TextId::MenuBackUpBeforeWrite, .help = HelpContext::ProgramWrite,
     .command = [](W& w, bool on) { w.linkSettings_->setBackUpBeforeWrite(on); },
     .flags = kSeparatorBefore | kCheckable, .kept = &W::backUpAction_},
    {.menu = Program, .name = obj::kProgramVerify, .text = TextId::MenuVerifyAfterWrite, .help = HelpContext::ProgramWrite,
     .command = [](W& w, bool on) { w.linkSettings_->setVerifyAfterWrite(on); },
     .flags = kCheckable, .kept = &W::verifyAction_},

    {.menu = LanguageSetup, .name = obj::kLanguageEnglish, .text = TextId::MenuEnglish,
     .command = [](W& w, bool) { w.switchLanguage(Language::English); w.keepSettings(); }, .flags = kCheckable, .kept = &W::englishAction_},
    {.menu = LanguageSetup, .name = obj::kLanguageChinese, .text = TextId::MenuChinese,
     .command = [](W& w, bool) { w.switchLanguage(Language::Chinese); w.keepSettings(); }, .flags = kCheckable, .kept = &W::chineseAction_},

    // F1 itself is the window's shortcut (the topic of the control in use); the entry shows the
    // key and opens the manual at its start.
    {.menu = Help, .name = obj::kHelpManual, .text = TextId::MenuManual, .keys = {QKeySequence::HelpContents},
     .command = [](W& w, bool) { w.showManual(); }, .flags = kKeyShownOnly},
    {.menu = Help, .name = obj::kHelpAbout, .text = TextId::MenuAbout,
     .command = [](W& w, bool) { w.showAbout(); },
     .toolName = obj::kToolAbout, .toolKey = "About", .toolTip = TextId::ToolAbout, .icon = ToolIcon::About, .toolGroup = 3},
  };
  // clang-format on
}

namespace {

// Notes whether a modal window (a dialog, a message, a transfer) was shown while it lives.
class ModalWatch : public QObject {
 public:
  ModalWatch() { QCoreApplication::instance()->installEventFilter(this); }
  ~ModalWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
  ModalWatch(const ModalWatch&) = delete;
  ModalWatch& operator=(const ModalWatch&) = delete;
  bool seen() const { return seen_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
      const auto* widget = static_cast<QWidget*>(watched);
      if (widget->isWindow() && (widget->isModal() || widget->testAttribute(Qt::WA_ShowModal)))
        seen_ = true;
    }
    return false;
  }

 private:
  bool seen_ = false;
};

}  // namespace

void MainWindow::run(Command command, bool checked) {
  commitPendingEdit();
  const ModalWatch watch;
  command(*this, checked);
  // Whatever the command showed has closed: the owner goes on typing in the grid, without a
  // click to find the window again (a window manager may leave no window active after a
  // message shown over a dialog that closed).
  if (watch.seen()) returnToGrid();
}

void MainWindow::returnToGrid() {
  if (!isVisible()) return;
  raise();
  activateWindow();
  channelGrid_->setFocus(Qt::OtherFocusReason);
}

QMenu* MainWindow::addMenu(const char* name, TextId caption, HelpContext help) {
  QMenu* menu = menuBar()->addMenu(QString());
  menu->setObjectName(QString::fromLatin1(name));
  menu->menuAction()->setObjectName(QString::fromLatin1(name));
  SetHelpContext(menu->menuAction(), help);
  menu->installEventFilter(this);
  captions_.emplace_back(menu->menuAction(), caption);
  return menu;
}

QMenu* MainWindow::buildRowMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName(objname::kRowMenu);
  menu->menuAction()->setObjectName(objname::kRowMenu);
  menu->installEventFilter(this);
  connect(channelGrid_, &ChannelGrid::rowMenuRequested, menu,
          [menu](const QPoint& globalPos) { menu->popup(globalPos); });
  return menu;
}

QMenu* MainWindow::buildChannelMenu() {
  auto* menu = new QMenu(QStringLiteral("MemCH Edit"), this);
  menu->setObjectName(objname::kChannelMenu);
  menu->menuAction()->setObjectName(objname::kChannelMenu);
  menu->menuAction()->setVisible(false);
  menu->installEventFilter(this);
  connect(channelGrid_, &ChannelGrid::channelMenuRequested, menu,
          [menu](const QPoint& globalPos) { menu->popup(globalPos); });
  return menu;
}

QAction* MainWindow::addCommand(QMenu* menu, const CommandEntry& entry) {
  if ((entry.flags & kSeparatorBefore) != 0) menu->addSeparator();
  QAction* action = menu->addAction(QString());
  action->setObjectName(QString::fromLatin1(entry.name));
  if (entry.fixedText != nullptr) {
    action->setText(QString::fromLatin1(entry.fixedText));
  } else {
    captions_.emplace_back(action, entry.text);
  }
  if (entry.help != HelpContext::None) SetHelpContext(action, entry.help);
  action->setShortcuts(entry.keys);
  if ((entry.flags & kKeyShownOnly) != 0) action->setShortcutContext(Qt::WidgetShortcut);
  action->setCheckable((entry.flags & kCheckable) != 0);
  action->setVisible((entry.flags & kHidden) == 0);
  const Command command = entry.command;
  connect(action, &QAction::triggered, this,
          [this, command](bool checked) { run(command, checked); });
  if (entry.kept != nullptr) this->*entry.kept = action;
  return action;
}

QAction* MainWindow::addToolButton(const CommandEntry& entry) {
  QAction* action = toolBar_->addAction(MakeIcon(entry.icon), QString());
  action->setObjectName(QString::fromLatin1(entry.toolName));
  action->setProperty("key", QString::fromLatin1(entry.toolKey));
  tooltips_.emplace_back(action, entry.toolTip);
  const Command command = entry.command;
  connect(action, &QAction::triggered, this, [this, command] { run(command); });
  if (entry.keptTool != nullptr) this->*entry.keptTool = action;
  return action;
}

void MainWindow::buildMenusAndToolBar() {
  buildToolBar();
  struct MenuRow {
    MenuId id;
    const char* name;
    TextId caption;
    HelpContext help;
  };
  const MenuRow menuRows[] = {
      {MenuId::File, objname::kFileMenu, TextId::MenuFile, HelpContext::FileMenu},
      {MenuId::Model, objname::kModelMenu, TextId::MenuModel, HelpContext::ModelMenu},
      {MenuId::Edit, objname::kEditMenu, TextId::MenuEdit, HelpContext::EditMenu},
      {MenuId::View, objname::kViewMenu, TextId::MenuView, HelpContext::GridAllColumns},
      {MenuId::Program, objname::kProgramMenu, TextId::MenuProgram, HelpContext::ProgramMenu},
      {MenuId::LanguageSetup, objname::kLanguageMenu, TextId::MenuLanguageSetup,
       HelpContext::LanguageMenu},
      {MenuId::Help, objname::kHelpMenu, TextId::MenuHelp, HelpContext::None},
  };
  QMenu* menus[static_cast<int>(MenuId::Help) + 1] = {};
  for (const MenuRow& row : menuRows) {
    // The Communication Port menu stands between Language Setup and Help.
    if (row.id == MenuId::Help) menuBar()->addMenu(portMenu_);
    menus[static_cast<int>(row.id)] = addMenu(row.name, row.caption, row.help);
  }
  menus[static_cast<int>(MenuId::Channel)] = buildChannelMenu();
  QMenu* rowMenu = buildRowMenu();
  int toolGroup = 0;
  for (const CommandEntry& entry : commandTable()) {
    QAction* action = addCommand(menus[static_cast<int>(entry.menu)], entry);
    if ((entry.flags & kRowMenu) != 0) {
      // The groups of the Edit menu, without its first separator.
      if ((entry.flags & kSeparatorBefore) != 0 && !rowMenu->isEmpty()) rowMenu->addSeparator();
      rowMenu->addAction(action);
    }
    if (entry.toolName == nullptr) continue;
    if (entry.toolGroup != toolGroup) toolBar_->addSeparator();
    toolGroup = entry.toolGroup;
    addToolButton(entry);
  }
  // Paste waits for the first Copy, or something to paste on the clipboard.
  setPasteAvailable(channelGrid_->canPaste());

  // Recent Files follows Open; everything it does goes through the window first, so an open
  // edit is stored.
  QMenu* recent = interchange_->recentFilesMenu();
  QMenu* file = menus[static_cast<int>(MenuId::File)];
  file->insertMenu(file->findChild<QAction*>(objname::kFileSave), recent);
  recent->installEventFilter(this);
  SetHelpContext(recent->menuAction(), HelpContext::FileOpen);
  connect(recent, &QMenu::aboutToShow, this, [this] { commitPendingEdit(); });

  portMenu_->installEventFilter(this);
  portMenu_->menuAction()->setObjectName(objname::kPortMenu);
  connect(portMenu_, &QMenu::triggered, this, [this] { commitPendingEdit(); });
  connect(linkSettings_, &LinkSettings::changed, this, [this] {
    showLinkSettings();
    // The port and the write options are kept as soon as they change.
    keepSettings();
  });
  showLinkSettings();

  auto* f1 = new QShortcut(QKeySequence::HelpContents, this);
  connect(f1, &QShortcut::activated, this, [this] { showHelp(); });
}

void MainWindow::buildToolBar() {
  toolBar_ = addToolBar(QString());
  toolBar_->setObjectName(objname::kToolBar);
  toolBar_->setMovable(false);
  toolBar_->setFloatable(false);
  toolBar_->toggleViewAction()->setVisible(false);
  toolBar_->setContextMenuPolicy(Qt::PreventContextMenu);
  const int iconSide = TwipsToPixels(kToolBarHeight - 120, this);
  toolBar_->setIconSize(QSize(iconSide, iconSide));
  toolBar_->setMinimumHeight(TwipsToPixels(kToolBarHeight, this));
}

void MainWindow::showLinkSettings() {
  backUpAction_->setChecked(linkSettings_->backUpBeforeWrite());
  verifyAction_->setChecked(linkSettings_->verifyAfterWrite());
  if (portLabel_ == nullptr) return;  // the status bar is built after the menus
  const QString port = linkSettings_->portName();
  portLabel_->setText(UiText(TextId::StatusPort, language_)
                          .arg(port == SimulatedPortName()
                                   ? WithoutMnemonic(UiText(TextId::SimulatedRadio, language_))
                                   : port));
}

void MainWindow::showStatus(const QString& text) { statusBar()->showMessage(text); }

void MainWindow::readFromRadio() {
  // A read replaces the whole document: unsaved edits get the same question as closing the
  // window, before the port is touched.
  if (!documentCommands_->offerToSave(TextId::FileNotSavedSaveNow)) return;
  history_->noteReplacement();
  if (radioCommands_->readFromRadio()) {
    showStatus(UiText(TextId::StatusRead, language_).arg(ChannelsInUse(document_.image())));
  }
  channelGrid_->setFocus();
}

void MainWindow::writeToRadio() {
  // The verify choice as the write starts is the one the write follows.
  const bool verify = linkSettings_->verifyAfterWrite();
  const bool written = radioCommands_->writeToRadio();
  if (!radioCommands_->radioState().isEmpty()) {
    readNoteShown_ = false;
    radioStateLabel_->setText(
        UiText(TextId::StatusRadioState, language_).arg(radioCommands_->radioState()));
  }
  if (!written) return;
  showStatus(UiText(verify ? TextId::StatusWrittenVerified : TextId::StatusWritten, language_));
}

void MainWindow::importChannels() {
  const int imported = interchange_->importChannels();
  if (imported == 0) return;
  refreshFromImage();
  recordChange(TextId::ImportChannels);
  showStatus(UiText(TextId::StatusImported, language_).arg(imported));
}

void MainWindow::pasteChannelText(const QString& text, int firstChannel) {
  const int pasted = interchange_->pasteChannelText(text, firstChannel);
  // A message or the summary has been shown: back to the grid, as after any command.
  returnToGrid();
  if (pasted == 0) return;
  refreshFromImage();
  channelGrid_->setCurrentCell(firstChannel, kColRx);
  recordChange(TextId::ImportChannels);
  showStatus(UiText(TextId::StatusImported, language_).arg(pasted));
}

template <class Dialog>
void MainWindow::showEditDialog(TextId step) {
  Dialog dialog(document_, prompter_, language_, this);
  dialog.exec();
  recordChange(step);
}

void MainWindow::showModelInfo() {
  ModelInfoDialog dialog(
      document_, prompter_, language_, [this] { return documentCommands_->offerToSaveFirst(); },
      this);
  dialog.exec();
  // The band change (image and limits) is one step; showing it is not another.
  recordChange(TextId::MenuModelInfo);
  if (dialog.changed()) {
    // Showing the new band re-checks the VFO against it; a document that was saved before the
    // change stays so.
    const bool saved = !document_.isModified();
    refreshFromImage();
    if (saved) document_.takeSnapshot();
  }
  // The document no longer stands for its file, whether or not the band changed.
  document_.setCurrentFileName(std::string(kUntitled));
  updateCaption();
}

void MainWindow::editChannel() {
  // CurrentChannel: the grid's current row, channel 1 before any row has been current.
  const int row = channelGrid_->currentRow();
  const int channel = row >= 1 && row <= kChannelCount ? row : 1;
  ChannelEditDialog dialog(document_, prompter_, channel, language_, this);
  if (dialog.exec() == QDialog::Accepted) channelGrid_->refreshChannel(channel);
  // OK is one undo step; Cancel leaves the image as it was and so adds none.
  recordChange(TextId::ButtonChannelEdit);
}

void MainWindow::editVfo() {
  VfoEditDialog dialog(document_, prompter_, language_, this);
  if (dialog.exec() == QDialog::Accepted) refreshFromImage();
  recordChange(TextId::Vfo);
}

void MainWindow::showAbout() {
  AboutDialog about(language_, this);
  about.exec();
}

void MainWindow::showDeviation() {
  DeviationDialog dialog(document_, prompter_, linkSettings_->portName(),
                         radioCommands_->transports(), language_, this);
  dialog.setTiming(radioCommands_->timing());
  // Apply and a completed read are steps of their own while the window stays open.
  connect(&dialog, &DeviationDialog::imageChanged, this,
          [this] { recordChange(TextId::QtDqtDeviation); });
  dialog.exec();
}

void MainWindow::showFleetWrite() {
  FleetDialog dialog(document_, prompter_, radioCommands_->transports(), language_, this);
  dialog.setTiming(radioCommands_->timing());
  const QString defaultFolder = FleetBackUpFolder(radioCommands_->backUpFolder());
  QString& chosen = settings_.fleetBackUpFolder;
  dialog.setBackUp(linkSettings_->backUpBeforeWrite(), chosen.isEmpty() ? defaultFolder : chosen);
  dialog.exec();
  // The next fleet window, and the back-ups window, look where this one's back-ups went, in this
  // run and the next (stored with the other settings at shut-down). The default is not kept as a
  // choice: it follows the write's folder.
  const QString shown = dialog.backUpFolder();
  if (!shown.isEmpty()) chosen = shown == defaultFolder ? QString() : shown;
}

void MainWindow::showBackUps() {
  const QString folder = radioCommands_->backUpFolder();
  QStringList folders;
  for (const QString& each : {folder, FleetBackUpFolder(folder), settings_.fleetBackUpFolder}) {
    // Named twice (a slash at the end, say), a folder's back-ups would be listed twice.
    const QString clean = QDir::cleanPath(each);
    if (!each.isEmpty() && !folders.contains(clean)) folders << clean;
  }
  BackUpsDialog dialog(document_, prompter_, folders, language_, this);
  if (dialog.exec() != QDialog::Accepted) return;
  documentCommands_->openBackUp(dialog.chosenFile());
}

void MainWindow::showMemoryMap() {
  MemoryMapDialog dialog(document_, prompter_, language_, this);
  if (dialog.exec() != QDialog::Accepted) return;
  // Any byte may have changed: every view shows the image again.
  recordChange(TextId::MemoryMap);
  refreshFromImage();
  updateCaption();
}

void MainWindow::showHelp() { ShowHelpWindow(this, currentHelpContext(), language_, prompter_); }

void MainWindow::showManual() { ShowHelpWindow(this, HelpContext::None, language_, prompter_); }

void MainWindow::setServiceMode(bool on) { deviationAction_->setVisible(on); }

}  // namespace zr518
