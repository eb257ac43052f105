// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>

#include "model/band_setup.h"
#include "model/channel_table.h"
#include "ui/common/help_window.h"
#include "ui/common/icons.h"
#include "ui/common/object_names.h"
#include "ui/common/prompter.h"
#include "ui/common/twips.h"
#include "ui/common/window_texts.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/channel_edit_dialog.h"
#include "ui/dialogs/deviation_dialog.h"
#include "ui/dialogs/embedded_message_dialog.h"
#include "ui/dialogs/memory_map_dialog.h"
#include "ui/dialogs/model_info_dialog.h"
#include "ui/dialogs/optional_features_dialog.h"
#include "ui/dialogs/radio_channels_dialog.h"
#include "ui/dialogs/vfo_edit_dialog.h"
#include "ui/grid/channel_grid.h"
#include "ui/main/document_commands.h"
#include "ui/main/edit_history.h"
#include "ui/main/interchange_commands.h"
#include "ui/main/radio_commands.h"
#include "ui/main/vfo_row.h"

namespace zr518 {
namespace {

// Design geometry in twips.
constexpr int kWindowWidth = 8985;
constexpr int kWindowHeight = 7215;
constexpr int kToolBarHeight = 420;
constexpr int kStatusBarHeight = 375;
constexpr int kManualBit = 1;  // bit of image byte 0xC9A

}  // namespace

MainWindow::MainWindow(Document& document, Prompter& prompter, TransportFactory transports,
                       const ShellSettings& settings, QWidget* parent)
    : QMainWindow(parent),
      document_(document),
      prompter_(prompter),
      language_(settings.language),
      settings_(settings) {
  setObjectName(objname::kMainWindow);
  setWindowIcon(MakeIcon(ToolIcon::Application));

  documentCommands_ = new DocumentCommands(document_, prompter_, this, language_);
  radioCommands_ = new RadioCommands(document_, prompter_, std::move(transports), this, language_);
  radioCommands_->setBackUpBeforeWrite(settings_.backUpBeforeWrite);
  radioCommands_->setVerifyAfterWrite(settings_.verifyAfterWrite);
  history_ = new EditHistory(document_, this);
  interchange_ = new InterchangeCommands(document_, prompter_, *documentCommands_, this, language_);
  connect(documentCommands_, &DocumentCommands::fileUsed, interchange_,
          &InterchangeCommands::rememberFile);
  setAcceptDrops(true);
  buildMenus();
  buildToolBar();
  buildCentralArea();
  buildStatusBar();

  // Showing a new image puts the VFO frequencies on the raster of their step; the snapshot is
  // taken after that, so a document that was just opened or read is not "modified".
  connect(documentCommands_, &DocumentCommands::documentReplaced, this, [this] {
    refreshFromImage();
    document_.takeSnapshot();
    // Another document: its first change is the first step, nothing undoes into the old one.
    history_->clear();
    channelGrid_->resetPaste();
    channelGrid_->setFocus();
  });
  connect(documentCommands_, &DocumentCommands::captionChanged, this, [this] { updateCaption(); });
  connect(radioCommands_, &RadioCommands::documentReplaced, this, [this] {
    // A read is a step like any edit: undoing it gives back what the window held before.
    recordChange(TextId::ReadDataFromRadio);
    refreshFromImage();
    document_.takeSnapshot();
  });
  connect(history_, &EditHistory::imageRestored, this, [this] {
    refreshFromImage();
    updateCaption();
  });
  connect(history_, &EditHistory::stateChanged, this, [this] { updateUndoActions(); });
  connect(channelGrid_, &ChannelGrid::imageEdited, this,
          [this] { recordChange(TextId::MemoryChannel); });
  connect(vfoRow_, &VfoRow::imageEdited, this, [this] { recordChange(TextId::Vfo); });
  connect(radioCommands_, &RadioCommands::captionChanged, this, [this] { updateCaption(); });

  // Views from the image, then the texts, then the snapshot.
  refreshFromImage();
  applyLanguage();
  document_.takeSnapshot();
  history_->clear();
  portMenu_->setChoice(portChoice());
  radioCommands_->setPortName(PortNameFor(portChoice()));
  updateCaption();
  // The grid is where a radio owner starts typing, as after New, Open and a read.
  channelGrid_->setFocus();

  resize(TwipsToPixels(kWindowWidth, this),
         menuBar()->sizeHint().height() + TwipsToPixels(kWindowHeight, this));
  if (const QScreen* screen = QApplication::primaryScreen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
}

MainWindow::~MainWindow() = default;

QMenu* MainWindow::addMenu(const char* name, TextId caption, HelpContext help) {
  QMenu* menu = menuBar()->addMenu(QString());
  menu->setObjectName(QString::fromLatin1(name));
  menu->menuAction()->setObjectName(QString::fromLatin1(name));
  SetHelpContext(menu->menuAction(), help);
  menu->installEventFilter(this);
  captions_.emplace_back(menu->menuAction(), caption);
  return menu;
}

QAction* MainWindow::addMenuAction(QMenu* menu, const char* name, TextId caption, HelpContext help,
                                   const QKeySequence& shortcut) {
  QAction* action = menu->addAction(QString());
  action->setObjectName(QString::fromLatin1(name));
  if (help != HelpContext::None) SetHelpContext(action, help);
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  captions_.emplace_back(action, caption);
  return action;
}

void MainWindow::buildMenus() {
  QMenu* file = addMenu(objname::kFileMenu, TextId::MenuFile, HelpContext::FileMenu);
  connect(addMenuAction(file, objname::kFileNew, TextId::MenuFileNew, HelpContext::FileNew,
                        QKeySequence(Qt::CTRL | Qt::Key_N)),
          &QAction::triggered, this, [this] { fileNew(); });
  connect(addMenuAction(file, objname::kFileOpen, TextId::MenuFileOpen, HelpContext::FileOpen,
                        QKeySequence(Qt::CTRL | Qt::Key_O)),
          &QAction::triggered, this, [this] { fileOpen(); });
  QMenu* recent = interchange_->recentFilesMenu();
  file->addMenu(recent);
  recent->installEventFilter(this);
  SetHelpContext(recent->menuAction(), HelpContext::FileOpen);
  // Everything the menu does goes through the window first, so an open edit is stored.
  connect(recent, &QMenu::aboutToShow, this, [this] { commitPendingEdit(); });
  connect(addMenuAction(file, objname::kFileSave, TextId::MenuFileSave, HelpContext::FileSave,
                        QKeySequence(Qt::CTRL | Qt::Key_S)),
          &QAction::triggered, this, [this] { fileSave(); });
  connect(
      addMenuAction(file, objname::kFileSaveAs, TextId::MenuFileSaveAs, HelpContext::FileSaveAs),
      &QAction::triggered, this, [this] { fileSaveAs(); });
  file->addSeparator();
  connect(addMenuAction(file, objname::kFileImportChannels, TextId::MenuImportChannels,
                        HelpContext::FileMenu),
          &QAction::triggered, this, [this] { fileImportChannels(); });
  connect(addMenuAction(file, objname::kFileExportChannels, TextId::MenuExportChannels,
                        HelpContext::FileMenu),
          &QAction::triggered, this, [this] { fileExportChannels(); });
  file->addSeparator();
  connect(addMenuAction(file, objname::kFilePrint, TextId::MenuPrint, HelpContext::FileMenu,
                        QKeySequence::Print),
          &QAction::triggered, this, [this] { filePrint(); });
  connect(
      addMenuAction(file, objname::kFileExportPdf, TextId::MenuExportPdf, HelpContext::FileMenu),
      &QAction::triggered, this, [this] { fileExportPdf(); });
  file->addSeparator();
  connect(addMenuAction(file, objname::kFileExit, TextId::MenuFileExit, HelpContext::FileExit,
                        QKeySequence(Qt::CTRL | Qt::Key_X)),
          &QAction::triggered, this, [this] {
            commitPendingEdit();
            close();
          });

  QMenu* model = addMenu(objname::kModelMenu, TextId::MenuModel, HelpContext::ModelMenu);
  connect(addMenuAction(model, objname::kModelInfo, TextId::MenuModelInfo, HelpContext::ModelInfo,
                        QKeySequence(Qt::CTRL | Qt::Key_M)),
          &QAction::triggered, this, [this] { showModelInfo(); });

  // MemCH Edit is never part of the menu bar; the grid shows it as its context menu. Its
  // shortcuts are only shown here: the grid handles those keys itself.
  channelMenu_ = new QMenu(QStringLiteral("MemCH Edit"), this);
  channelMenu_->setObjectName(objname::kChannelMenu);
  channelMenu_->installEventFilter(this);
  struct ChannelEntry {
    const char* name;
    const char* caption;
    HelpContext help;
    QKeySequence shortcut;
    void (MainWindow::*handler)();
    QAction** kept = nullptr;  // where the window keeps the entry (Paste follows the buffer)
    bool separatorAfter = false;
  };
  const ChannelEntry entries[] = {
      {objname::kChannelCopy, "&Copy", HelpContext::ChannelCopy, QKeySequence(Qt::CTRL | Qt::Key_C),
       &MainWindow::copyChannel},
      {objname::kChannelPaste, "&Paste", HelpContext::ChannelPaste,
       QKeySequence(Qt::CTRL | Qt::Key_V), &MainWindow::pasteChannel, &channelPasteAction_, true},
      {objname::kChannelClear, "Clear", HelpContext::ChannelClear, QKeySequence(),
       &MainWindow::clearChannel},
      {objname::kChannelDelete, "&Delete", HelpContext::ChannelDelete,
       QKeySequence(Qt::CTRL | Qt::Key_D), &MainWindow::deleteChannel},
      {objname::kChannelInsert, "&Insert", HelpContext::ChannelInsert,
       QKeySequence(Qt::CTRL | Qt::Key_I), &MainWindow::insertChannel},
  };
  for (const ChannelEntry& entry : entries) {
    QAction* action = channelMenu_->addAction(QString::fromLatin1(entry.caption));
    action->setObjectName(QString::fromLatin1(entry.name));
    SetHelpContext(action, entry.help);
    action->setShortcut(entry.shortcut);
    action->setShortcutContext(Qt::WidgetShortcut);
    const auto handler = entry.handler;
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    if (entry.kept != nullptr) *entry.kept = action;
    if (entry.separatorAfter) channelMenu_->addSeparator();
  }
  channelMenu_->menuAction()->setObjectName(objname::kChannelMenu);
  channelMenu_->menuAction()->setVisible(false);

  QMenu* edit = addMenu(objname::kEditMenu, TextId::MenuEdit, HelpContext::EditMenu);
  // Ctrl+Z and Ctrl+Y (or Ctrl+Shift+Z) are free in the grid, whose own keys are C, V, D, I;
  // an open text box keeps them for its own text.
  undoAction_ = edit->addAction(QString());
  undoAction_->setObjectName(objname::kEditUndo);
  undoAction_->setShortcut(QKeySequence::Undo);
  connect(undoAction_, &QAction::triggered, this, [this] { undo(); });
  redoAction_ = edit->addAction(QString());
  redoAction_->setObjectName(objname::kEditRedo);
  redoAction_->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  connect(redoAction_, &QAction::triggered, this, [this] { redo(); });
  edit->addSeparator();
  connect(addMenuAction(edit, objname::kEditOptionalFeatures, TextId::MenuOptionalFeatures,
                        HelpContext::OptionalFeatures),
          &QAction::triggered, this, [this] { showOptionalFeatures(); });
  // A service entry: hidden from owners; "zr518 --service" shows it (setServiceMode).
  deviationAction_ = addMenuAction(edit, objname::kEditDeviation, TextId::QtDqtDeviation,
                                   HelpContext::DeviationWindow);
  deviationAction_->setVisible(false);
  connect(deviationAction_, &QAction::triggered, this, [this] { showDeviation(); });
  edit->addSeparator();
  connect(addMenuAction(edit, objname::kEditRadio, TextId::MenuRadio, HelpContext::BroadcastRadio),
          &QAction::triggered, this, [this] { showRadioChannels(); });
  edit->addSeparator();
  connect(addMenuAction(edit, objname::kEditEmbeddedMessage, TextId::MenuEmbeddedMessage,
                        HelpContext::EmbeddedMessage),
          &QAction::triggered, this, [this] { showEmbeddedMessage(); });

  QMenu* program = addMenu(objname::kProgramMenu, TextId::MenuProgram, HelpContext::ProgramMenu);
  connect(addMenuAction(program, objname::kProgramRead, TextId::MenuReadFromRadio,
                        HelpContext::ProgramRead, QKeySequence(Qt::CTRL | Qt::Key_R)),
          &QAction::triggered, this, [this] { readFromRadio(); });
  connect(addMenuAction(program, objname::kProgramWrite, TextId::MenuWriteToRadio,
                        HelpContext::ProgramWrite, QKeySequence(Qt::CTRL | Qt::Key_W)),
          &QAction::triggered, this, [this] { writeToRadio(); });
  program->addSeparator();
  backUpAction_ = addMenuAction(program, objname::kProgramBackUp, TextId::MenuBackUpBeforeWrite,
                                HelpContext::ProgramWrite);
  backUpAction_->setCheckable(true);
  backUpAction_->setChecked(settings_.backUpBeforeWrite);
  connect(backUpAction_, &QAction::toggled, this, [this](bool on) {
    settings_.backUpBeforeWrite = on;
    radioCommands_->setBackUpBeforeWrite(on);
  });
  verifyAction_ = addMenuAction(program, objname::kProgramVerify, TextId::MenuVerifyAfterWrite,
                                HelpContext::ProgramWrite);
  verifyAction_->setCheckable(true);
  verifyAction_->setChecked(settings_.verifyAfterWrite);
  connect(verifyAction_, &QAction::toggled, this, [this](bool on) {
    settings_.verifyAfterWrite = on;
    radioCommands_->setVerifyAfterWrite(on);
  });

  QMenu* lan =
      addMenu(objname::kLanguageMenu, TextId::MenuLanguageSetup, HelpContext::LanguageMenu);
  englishAction_ =
      addMenuAction(lan, objname::kLanguageEnglish, TextId::MenuEnglish, HelpContext::None);
  chineseAction_ =
      addMenuAction(lan, objname::kLanguageChinese, TextId::MenuChinese, HelpContext::None);
  englishAction_->setCheckable(true);
  chineseAction_->setCheckable(true);
  connect(englishAction_, &QAction::triggered, this, [this] { switchLanguage(Language::English); });
  connect(chineseAction_, &QAction::triggered, this, [this] { switchLanguage(Language::Chinese); });

  portMenu_ = new PortMenu(prompter_, language_, this);
  portMenu_->installEventFilter(this);
  menuBar()->addMenu(portMenu_);
  portMenu_->menuAction()->setObjectName(objname::kPortMenu);
  connect(portMenu_, &PortMenu::choiceChanged, this,
          [this](const PortChoice& choice) { onPortChosen(choice); });

  QMenu* help = addMenu(objname::kHelpMenu, TextId::MenuHelp, HelpContext::None);
  QAction* manual = addMenuAction(help, objname::kHelpManual, TextId::MenuManual, HelpContext::None,
                                  QKeySequence::HelpContents);
  // F1 itself is the window's shortcut below (the topic of the control in use); the entry shows
  // the key and opens the manual at its start.
  manual->setShortcutContext(Qt::WidgetShortcut);
  connect(manual, &QAction::triggered, this, [this] { showManual(); });
  connect(addMenuAction(help, objname::kHelpAbout, TextId::MenuAbout, HelpContext::None),
          &QAction::triggered, this, [this] { showAbout(); });

  auto* f1 = new QShortcut(QKeySequence::HelpContents, this);
  connect(f1, &QShortcut::activated, this, [this] { showHelp(); });
}

QAction* MainWindow::addToolButton(const char* name, const char* key, TextId tooltip, int icon) {
  QAction* action = toolBar_->addAction(MakeIcon(static_cast<ToolIcon>(icon)), QString());
  action->setObjectName(name);
  action->setProperty("key", QString::fromLatin1(key));
  tooltips_.emplace_back(action, tooltip);
  return action;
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

  auto add = [this](const char* name, const char* key, TextId tooltip, ToolIcon icon,
                    void (MainWindow::*handler)()) {
    QAction* action = addToolButton(name, key, tooltip, static_cast<int>(icon));
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return action;
  };
  add(objname::kToolNew, "New", TextId::ToolNew, ToolIcon::New, &MainWindow::fileNew);
  add(objname::kToolOpen, "Open", TextId::ToolOpen, ToolIcon::Open, &MainWindow::fileOpen);
  add(objname::kToolSave, "Save", TextId::ToolSave, ToolIcon::Save, &MainWindow::fileSave);
  toolBar_->addSeparator();
  add(objname::kToolCopy, "Copy", TextId::ToolCopy, ToolIcon::Copy, &MainWindow::copyChannel);
  pasteToolButton_ = add(objname::kToolPaste, "Paste", TextId::ToolPaste, ToolIcon::Paste,
                         &MainWindow::pasteChannel);
  add(objname::kToolClear, "Clear", TextId::ToolClear, ToolIcon::Clear, &MainWindow::clearChannel);
  toolBar_->addSeparator();
  add(objname::kToolRead, "Read", TextId::ToolRead, ToolIcon::Read, &MainWindow::readFromRadio);
  add(objname::kToolWrite, "Write", TextId::ToolWrite, ToolIcon::Write, &MainWindow::writeToRadio);
  toolBar_->addSeparator();
  add(objname::kToolAbout, "About", TextId::ToolAbout, ToolIcon::About, &MainWindow::showAbout);
}

void MainWindow::buildCentralArea() {
  centralArea_ = new QWidget(this);
  centralArea_->setObjectName(objname::kCentralArea);
  setCentralWidget(centralArea_);

  vfoRow_ = new VfoRow(document_, prompter_, language_, centralArea_);
  vfoRow_->setGeometry(TwipsRect(120, 0, 8660, 1035, this));
  connect(vfoRow_, &VfoRow::moreRequested, this, [this] { editVfo(); });

  channelFrame_ = new QGroupBox(centralArea_);
  channelFrame_->setObjectName(objname::kChannelFrame);
  channelFrame_->setGeometry(TwipsRect(120, 1050, 8660, 4815, this));
  channelGrid_ = new ChannelGrid(document_, prompter_, language_, channelFrame_);
  channelGrid_->setGeometry(TwipsRect(122, 240, 8415, 4455, this));
  connect(channelGrid_, &ChannelGrid::pasteAvailableChanged, this,
          [this](bool available) { setPasteAvailable(available); });
  connect(channelGrid_, &ChannelGrid::memoryMapRequested, this, [this] { showMemoryMap(); });
  connect(channelGrid_, &ChannelGrid::channelMenuRequested, this,
          [this](const QPoint& globalPos) { channelMenu_->popup(globalPos); });
  setPasteAvailable(false);

  manualOptionLabel_ = new QLabel(centralArea_);
  manualOptionLabel_->setObjectName(objname::kManualOptionLabel);
  manualOptionLabel_->move(TwipsToPixels(360, this), TwipsToPixels(6000, this));
  manualOptionLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  manualOption_ = new QComboBox(centralArea_);
  manualOption_->setObjectName(objname::kManualOption);
  manualOption_->addItems({QString(), QString()});
  manualOption_->setGeometry(TwipsRect(1320, 5970, 1200, 315, this));
  // Only a choice of the user writes the option; showing the image does not.
  connect(manualOption_, &QComboBox::activated, this, [this](int index) {
    commitPendingEdit();
    document_.image().setBit(addr::kManualOption, kManualBit, index == 1);
    recordChange(TextId::Manual);
  });
  manualOptionLabel_->setBuddy(manualOption_);

  channelEditButton_ = new QPushButton(centralArea_);
  channelEditButton_->setObjectName(objname::kChannelEditButton);
  channelEditButton_->setGeometry(TwipsRect(7320, 5920, 1400, 375, this));
  connect(channelEditButton_, &QPushButton::clicked, this, [this] { editChannel(); });

  // The controls keep their design places, so the window never gets smaller than what they
  // cover: a taller menu bar (the Chinese one) then grows the window instead of pushing the
  // Manual option and Channel Edit under the status bar.
  QRect covered;
  for (const QWidget* child : centralArea_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // The label is sized to its text later and always lies level with the option's box.
    if (child != manualOptionLabel_) covered |= child->geometry();
  }
  centralArea_->setMinimumSize(covered.right() + 1, covered.bottom() + 1);
  // The design size is the smallest; a bigger window gives the room to the grid.
  centralArea_->installEventFilter(this);
}

void MainWindow::layOutCentralArea() {
  const QSize extra = (centralArea_->size() - centralArea_->minimumSize()).expandedTo(QSize(0, 0));
  const int dw = extra.width();
  const int dh = extra.height();
  vfoRow_->setGeometry(TwipsRect(120, 0, 8660, 1035, this).adjusted(0, 0, dw, 0));
  channelFrame_->setGeometry(TwipsRect(120, 1050, 8660, 4815, this).adjusted(0, 0, dw, dh));
  channelGrid_->setGeometry(TwipsRect(122, 240, 8415, 4455, this).adjusted(0, 0, dw, dh));
  manualOption_->setGeometry(TwipsRect(1320, 5970, 1200, 315, this).translated(0, dh));
  manualOptionLabel_->move(manualOptionLabel_->x(), manualOption_->y());
  channelEditButton_->setGeometry(TwipsRect(7320, 5920, 1400, 375, this).translated(dw, dh));
}

void MainWindow::buildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(objname::kStatusBar);
  bar->setSizeGripEnabled(true);
  bar->setMinimumHeight(TwipsToPixels(kStatusBarHeight, this));
  dateLabel_ = new QLabel(bar);
  dateLabel_->setObjectName(objname::kStatusDate);
  dateLabel_->setProperty("key", QStringLiteral("Date"));
  timeLabel_ = new QLabel(bar);
  timeLabel_->setObjectName(objname::kStatusTime);
  timeLabel_->setProperty("key", QStringLiteral("Time"));
  for (QLabel* panel : {dateLabel_, timeLabel_}) {
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAlignment(Qt::AlignCenter);
    panel->setMinimumWidth(TwipsToPixels(1400, this));
    bar->addPermanentWidget(panel);
  }
  clock_ = new QTimer(this);
  clock_->setSingleShot(true);
  connect(clock_, &QTimer::timeout, this, [this] { updateClock(); });
  updateClock();
}

void MainWindow::updateClock() {
  const QDateTime now = QDateTime::currentDateTime();
  const QLocale locale;
  dateLabel_->setText(locale.toString(now.date(), QLocale::ShortFormat));
  timeLabel_->setText(locale.toString(now.time(), QLocale::ShortFormat));
  // Tick again just after the next full second.
  clock_->start(1000 - now.time().msec() + 5);
}

void MainWindow::applyLanguage() {
  applyQtTranslation();
  englishAction_->setChecked(language_ == Language::English);
  chineseAction_->setChecked(language_ == Language::Chinese);
  updateCaption();
  for (const auto& [action, id] : captions_) action->setText(UiText(id, language_));
  for (const auto& [action, id] : tooltips_) action->setToolTip(UiText(id, language_));
  portMenu_->setLanguage(language_);
  manualOptionLabel_->setText(UiText(TextId::Manual, language_));
  manualOptionLabel_->adjustSize();
  // Text centred on the option's box beside it, whatever the font's height.
  manualOptionLabel_->setGeometry(manualOptionLabel_->x(), manualOption_->y(),
                                  manualOptionLabel_->width(), manualOption_->height());
  manualOption_->setItemText(0, UiText(TextId::Off, language_));
  manualOption_->setItemText(1, UiText(TextId::On, language_));
  vfoRow_->setLanguage(language_);
  channelEditButton_->setText(UiText(TextId::ButtonChannelEdit, language_));
  channelFrame_->setTitle(UiText(TextId::MemoryChannel, language_));
  channelGrid_->setLanguage(language_);
  documentCommands_->setLanguage(language_);
  interchange_->setLanguage(language_);
  radioCommands_->setLanguage(language_);
  history_->setLanguage(language_);
  updateUndoActions();
  if (HelpWindow* help = FindHelpWindow(this)) help->setLanguage(language_);
}

void MainWindow::applyQtTranslation() {
  const bool chinese = language_ == Language::Chinese;
  if (chinese && qtTranslation_ == nullptr) {
    auto* translation = new QTranslator(this);
    // Where the system has Qt's translations; without them the buttons simply stay English.
    if (translation->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
      QCoreApplication::installTranslator(translation);
      qtTranslation_ = translation;
    } else {
      delete translation;
    }
  } else if (!chinese && qtTranslation_ != nullptr) {
    QCoreApplication::removeTranslator(qtTranslation_);
    delete qtTranslation_;
    qtTranslation_ = nullptr;
  }
}

void MainWindow::switchLanguage(Language language) {
  commitPendingEdit();
  language_ = language;
  applyLanguage();
  refreshFromImage();
}

void MainWindow::refreshFromImage() {
  // A VFO value put on its raster while shown is not the user's edit: no step of its own.
  const bool wasShowing = std::exchange(showingImage_, true);
  vfoRow_->refreshFromImage();
  manualOption_->setCurrentIndex(document_.image().bit(addr::kManualOption, kManualBit) ? 1 : 0);
  channelGrid_->refreshFromImage();
  showingImage_ = wasShowing;
}

void MainWindow::recordChange(TextId label) {
  if (!showingImage_) history_->record(label);
}

void MainWindow::undo() {
  commitPendingEdit();
  if (history_->canUndo()) history_->undo();
}

void MainWindow::redo() {
  commitPendingEdit();
  if (history_->canRedo()) history_->redo();
}

void MainWindow::updateUndoActions() {
  undoAction_->setText(history_->undoText());
  undoAction_->setEnabled(history_->canUndo());
  redoAction_->setText(history_->redoText());
  redoAction_->setEnabled(history_->canRedo());
}

void MainWindow::commitPendingEdit() {
  vfoRow_->commitPendingEdit();
  channelGrid_->commitPendingEdit();
}

QString MainWindow::buildCaption() const { return QString::fromStdString(document_.caption()); }

void MainWindow::updateCaption() { setWindowTitle(buildCaption()); }

void MainWindow::setPasteAvailable(bool available) {
  channelPasteAction_->setEnabled(available);
  pasteToolButton_->setEnabled(available);
}

PortChoice MainWindow::portChoice() const {
  return PortChoice{settings_.comPort, settings_.portDevice};
}

void MainWindow::onPortChosen(const PortChoice& choice) {
  commitPendingEdit();
  settings_.comPort = choice.comPort;
  settings_.portDevice = choice.device;
  radioCommands_->setPortName(PortNameFor(choice));
}

bool MainWindow::openFile(const QString& path) { return documentCommands_->openFile(path); }
bool MainWindow::openSystemPath(const std::string& path) {
  return documentCommands_->openSystemPath(path);
}

void MainWindow::fileNew() {
  commitPendingEdit();
  documentCommands_->newDocument();
}

void MainWindow::fileOpen() {
  commitPendingEdit();
  documentCommands_->open();
}

void MainWindow::fileSave() {
  commitPendingEdit();
  documentCommands_->save();
}

void MainWindow::fileSaveAs() {
  commitPendingEdit();
  documentCommands_->saveAs();
}

void MainWindow::fileImportChannels() {
  commitPendingEdit();
  if (!interchange_->importChannels()) return;
  refreshFromImage();
  recordChange(TextId::ImportChannels);
}

void MainWindow::fileExportChannels() {
  commitPendingEdit();
  interchange_->exportChannels();
}

void MainWindow::filePrint() {
  commitPendingEdit();
  interchange_->print();
}

void MainWindow::fileExportPdf() {
  commitPendingEdit();
  interchange_->exportPdf();
}

namespace {

// The first local data file among what is dragged, or nothing.
QString DroppedDataFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) continue;
    QString path = url.toLocalFile();
    if (path.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive)) return path;
  }
  return {};
}

}  // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedDataFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QString path = DroppedDataFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  commitPendingEdit();
  interchange_->openDroppedFile(path);
}

void MainWindow::readFromRadio() {
  commitPendingEdit();
  // A read replaces the whole document: unsaved edits get the same question as closing the
  // window, before the port is touched.
  if (!documentCommands_->offerToSave(TextId::FileNotSavedSaveNow)) return;
  radioCommands_->readFromRadio();
  channelGrid_->setFocus();
}

void MainWindow::writeToRadio() {
  commitPendingEdit();
  radioCommands_->writeToRadio();
}

void MainWindow::copyChannel() {
  commitPendingEdit();
  channelGrid_->copyChannel();
}

void MainWindow::pasteChannel() {
  commitPendingEdit();
  if (channelGrid_->canPaste()) channelGrid_->pasteChannel();
}

void MainWindow::clearChannel() {
  commitPendingEdit();
  channelGrid_->clearChannel();
}

void MainWindow::deleteChannel() {
  commitPendingEdit();
  channelGrid_->deleteChannel();
}

void MainWindow::insertChannel() {
  commitPendingEdit();
  channelGrid_->insertChannel();
}

void MainWindow::showOptionalFeatures() {
  commitPendingEdit();
  OptionalFeaturesDialog dialog(document_, prompter_, language_, this);
  dialog.exec();
  recordChange(TextId::MenuOptionalFeatures);
}

void MainWindow::showRadioChannels() {
  commitPendingEdit();
  RadioChannelsDialog dialog(document_, prompter_, language_, this);
  dialog.exec();
  recordChange(TextId::MenuRadio);
}

void MainWindow::showEmbeddedMessage() {
  commitPendingEdit();
  EmbeddedMessageDialog dialog(document_, prompter_, language_, this);
  dialog.exec();
  recordChange(TextId::MenuEmbeddedMessage);
}

void MainWindow::showModelInfo() {
  commitPendingEdit();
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
  commitPendingEdit();
  // CurrentChannel: the grid's current row, channel 1 before any row has been current.
  const int row = channelGrid_->currentRow();
  const int channel = row >= 1 && row <= kChannelCount ? row : 1;
  ChannelEditDialog dialog(document_, prompter_, channel, language_, this);
  if (dialog.exec() == QDialog::Accepted) channelGrid_->refreshChannel(channel);
  // OK is one undo step; Cancel leaves the image as it was and so adds none.
  recordChange(TextId::ButtonChannelEdit);
}

void MainWindow::editVfo() {
  commitPendingEdit();
  VfoEditDialog dialog(document_, prompter_, language_, this);
  if (dialog.exec() == QDialog::Accepted) refreshFromImage();
  recordChange(TextId::Vfo);
}

void MainWindow::showAbout() {
  commitPendingEdit();
  AboutDialog about(language_, this);
  about.exec();
}

void MainWindow::setServiceMode(bool on) { deviationAction_->setVisible(on); }

void MainWindow::showDeviation() {
  commitPendingEdit();
  DeviationDialog dialog(document_, prompter_, radioCommands_->portName(),
                         radioCommands_->transports(), language_, this);
  dialog.setTiming(radioCommands_->timing());
  // Apply and a completed read are steps of their own while the window stays open.
  connect(&dialog, &DeviationDialog::imageChanged, this,
          [this] { recordChange(TextId::QtDqtDeviation); });
  dialog.exec();
}

void MainWindow::showMemoryMap() {
  commitPendingEdit();
  MemoryMapDialog dialog(document_, prompter_, language_, this);
  if (dialog.exec() != QDialog::Accepted) return;
  // Any byte may have changed: every view shows the image again.
  recordChange(TextId::MemoryMap);
  refreshFromImage();
  updateCaption();
}

HelpContext MainWindow::currentHelpContext() const {
  // An open menu: its hovered entry, else the menu itself.
  if (const QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
    if (const QAction* action = menu->activeAction()) {
      const HelpContext entry = HelpContextOf(action);
      if (entry != HelpContext::None) return entry;
    }
    return HelpContextOf(menu->menuAction());
  }
  for (const QWidget* w = focusWidget(); w != nullptr; w = w->parentWidget()) {
    if (w == channelGrid_) return channelGrid_->helpContext();
    if (w == vfoRow_) return vfoRow_->helpContext();
    const HelpContext own = HelpContextOf(w);
    if (own != HelpContext::None) return own;
  }
  return HelpContext::None;
}

void MainWindow::showHelp() { ShowHelpWindow(this, currentHelpContext(), language_, prompter_); }

void MainWindow::showManual() { ShowHelpWindow(this, HelpContext::None, language_, prompter_); }

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == centralArea_ && event->type() == QEvent::Resize) layOutCentralArea();
  // F1 inside an open menu asks for the help of the hovered entry.
  if (event->type() == QEvent::KeyPress && qobject_cast<QMenu*>(watched) != nullptr &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
    showHelp();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::storeSettings() {
  settings_.modelCode = document_.modelCode();
  settings_.bandCode = document_.bandCode();
  settings_.language = language_;
  SettingsStore::save(settings_);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  commitPendingEdit();
  if (!documentCommands_->confirmClose()) {
    event->ignore();
    return;
  }
  storeSettings();
  event->accept();
}

}  // namespace zr518
