#include "ui/main/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>

#include "model/band_setup.h"
#include "ui/common/help.h"
#include "ui/common/icons.h"
#include "ui/common/object_names.h"
#include "ui/common/prompter.h"
#include "ui/common/twips.h"
#include "ui/common/window_texts.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/grid/channel_grid.h"
#include "ui/main/document_commands.h"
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
                       QWidget* parent)
    : QMainWindow(parent), document_(document), prompter_(prompter) {
  setObjectName(objname::kMainWindow);
  setWindowIcon(MakeIcon(ToolIcon::Application));

  // Settings first: the model digit and band code decide the default image and the limits.
  const SettingsLoad loaded = SettingsStore::load();
  settings_ = loaded.settings;
  language_ = settings_.language;
  document_.image().setByte(addr::kModelCode, settings_.lastModel);
  document_.image().setByte(addr::kBandCode, settings_.lastModel2);
  if (const std::optional<BandLimits> limits = BandLimitsForCode(settings_.lastModel2)) {
    document_.setBandLimits(*limits);
  }

  // The default image of the stored model and band exists before any view reads it, so the
  // VFO row never sees an image of another band than the limits.
  document_.checkModelBlock();
  document_.newDocument();

  documents_ = new DocumentCommands(document_, prompter_, this, language_);
  radio_ = new RadioCommands(document_, prompter_, std::move(transports), this, language_);
  buildMenus();
  buildToolBar();
  buildCentralArea();
  buildStatusBar();

  // Showing a new image puts the VFO frequencies on the raster of their step; the snapshot is
  // taken after that, so a document that was just opened or read is not "modified".
  connect(documents_, &DocumentCommands::documentReplaced, this, [this] {
    refreshFromImage();
    document_.takeSnapshot();
    msgMemChannel_->resetPaste();
    msgMemChannel_->setFocus();
  });
  connect(documents_, &DocumentCommands::captionChanged, this, [this] { updateCaption(); });
  connect(radio_, &RadioCommands::documentReplaced, this, [this] {
    refreshFromImage();
    document_.takeSnapshot();
  });
  connect(radio_, &RadioCommands::captionChanged, this, [this] { updateCaption(); });

  // Views from the image, then the texts, then the snapshot.
  refreshFromImage();
  applyLanguage();
  document_.takeSnapshot();
  mnuCOM_->setChoice(portChoice());
  radio_->setPortName(PortNameFor(portChoice()));
  updateCaption();
  // The grid is where a radio owner starts typing, as after New, Open and a read.
  msgMemChannel_->setFocus();

  resize(TwipsToPixels(kWindowWidth, this),
         menuBar()->sizeHint().height() + TwipsToPixels(kWindowHeight, this));
  if (const QScreen* screen = QApplication::primaryScreen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }

  if (!loaded.faults.empty()) {
    // A stored value that cannot be used is reported; its default took its place, so the
    // window still comes up complete.
    prompter_.ask(this, Prompt{QMessageBox::Warning, ProductName(),
                               SettingsStore::describe(loaded.faults, language_), QMessageBox::Ok,
                               QMessageBox::Ok});
  }
}

MainWindow::~MainWindow() = default;

QMenu* MainWindow::addMenu(const char* name, TextId caption, int helpContext) {
  QMenu* menu = menuBar()->addMenu(QString());
  menu->setObjectName(QString::fromLatin1(name));
  menu->menuAction()->setObjectName(QString::fromLatin1(name));
  menu->menuAction()->setProperty("helpContext", helpContext);
  menu->installEventFilter(this);
  captions_.emplace_back(menu->menuAction(), caption);
  return menu;
}

QAction* MainWindow::addMenuAction(QMenu* menu, const char* name, TextId caption, int helpContext,
                                   const QKeySequence& shortcut) {
  QAction* action = menu->addAction(QString());
  action->setObjectName(QString::fromLatin1(name));
  if (helpContext != 0) action->setProperty("helpContext", helpContext);
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  captions_.emplace_back(action, caption);
  return action;
}

void MainWindow::buildMenus() {
  QMenu* file = addMenu(objname::kFileMenu, TextId::MenuFile, 2);
  connect(addMenuAction(file, objname::kFileNew, TextId::MenuFileNew, 2100,
                        QKeySequence(Qt::CTRL | Qt::Key_N)),
          &QAction::triggered, this, [this] { fileNew(); });
  connect(addMenuAction(file, objname::kFileOpen, TextId::MenuFileOpen, 2200,
                        QKeySequence(Qt::CTRL | Qt::Key_O)),
          &QAction::triggered, this, [this] { fileOpen(); });
  connect(addMenuAction(file, objname::kFileSave, TextId::MenuFileSave, 2300,
                        QKeySequence(Qt::CTRL | Qt::Key_S)),
          &QAction::triggered, this, [this] { fileSave(); });
  connect(addMenuAction(file, objname::kFileSaveAs, TextId::MenuFileSaveAs, 2400),
          &QAction::triggered, this, [this] { fileSaveAs(); });
  file->addSeparator();
  connect(addMenuAction(file, objname::kFileExit, TextId::MenuFileExit, 2600,
                        QKeySequence(Qt::CTRL | Qt::Key_X)),
          &QAction::triggered, this, [this] {
            commitPendingEdit();
            close();
          });

  QMenu* model = addMenu(objname::kModelMenu, TextId::MenuModel, 3);
  // The model information dialog does not exist yet: the entry is there but cannot be chosen.
  addMenuAction(model, objname::kModelInfo, TextId::MenuModelInfo, 3100,
                QKeySequence(Qt::CTRL | Qt::Key_M))
      ->setEnabled(false);

  // MemCH Edit is never part of the menu bar; the grid shows it as its context menu. Its
  // shortcuts are only shown here: the grid handles those keys itself.
  mnuMemCH_ = new QMenu(QStringLiteral("MemCH Edit"), this);
  mnuMemCH_->setObjectName(objname::kChannelMenu);
  mnuMemCH_->installEventFilter(this);
  struct ChannelEntry {
    const char* name;
    const char* caption;
    int help;
    QKeySequence shortcut;
    void (MainWindow::*handler)();
  };
  const ChannelEntry entries[] = {
      {objname::kChannelCopy, "&Copy", 1001, QKeySequence(Qt::CTRL | Qt::Key_C),
       &MainWindow::copyChannel},
      {objname::kChannelPaste, "&Paste", 1002, QKeySequence(Qt::CTRL | Qt::Key_V),
       &MainWindow::pasteChannel},
      {objname::kChannelClear, "Clear", 1003, QKeySequence(), &MainWindow::clearChannel},
      {objname::kChannelDelete, "&Delete", 1004, QKeySequence(Qt::CTRL | Qt::Key_D),
       &MainWindow::deleteChannel},
      {objname::kChannelInsert, "&Insert", 1005, QKeySequence(Qt::CTRL | Qt::Key_I),
       &MainWindow::insertChannel},
  };
  for (const ChannelEntry& entry : entries) {
    QAction* action = mnuMemCH_->addAction(QString::fromLatin1(entry.caption));
    action->setObjectName(QString::fromLatin1(entry.name));
    action->setProperty("helpContext", entry.help);
    action->setShortcut(entry.shortcut);
    action->setShortcutContext(Qt::WidgetShortcut);
    const auto handler = entry.handler;
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    if (entry.help == 1002) {
      mnuMemCH_Paste_ = action;
      mnuMemCH_->addSeparator();
    }
  }
  mnuMemCH_->menuAction()->setObjectName(objname::kChannelMenu);
  mnuMemCH_->menuAction()->setVisible(false);

  QMenu* edit = addMenu(objname::kEditMenu, TextId::MenuEdit, 4);
  addMenuAction(edit, objname::kEditOptionalFeatures, TextId::MenuOptionalFeatures, 4100)
      ->setEnabled(false);
  QAction* deviation = addMenuAction(edit, objname::kEditDeviation, TextId::QtDqtDeviation, 0);
  deviation->setVisible(false);  // a service entry: created hidden, never shown
  deviation->setEnabled(false);
  edit->addSeparator();
  addMenuAction(edit, objname::kEditRadio, TextId::MenuRadio, 4300)->setEnabled(false);
  edit->addSeparator();
  addMenuAction(edit, objname::kEditEmbeddedMessage, TextId::MenuEmbeddedMessage, 4400)
      ->setEnabled(false);

  QMenu* program = addMenu(objname::kProgramMenu, TextId::MenuProgram, 5);
  connect(addMenuAction(program, objname::kProgramRead, TextId::MenuReadFromRadio, 5100,
                        QKeySequence(Qt::CTRL | Qt::Key_R)),
          &QAction::triggered, this, [this] { readFromRadio(); });
  connect(addMenuAction(program, objname::kProgramWrite, TextId::MenuWriteToRadio, 5200,
                        QKeySequence(Qt::CTRL | Qt::Key_W)),
          &QAction::triggered, this, [this] { writeToRadio(); });

  QMenu* lan = addMenu(objname::kLanguageMenu, TextId::MenuLanguageSetup, 7);
  mnuLanE_ = addMenuAction(lan, objname::kLanguageEnglish, TextId::MenuEnglish, 0);
  mnuLanC_ = addMenuAction(lan, objname::kLanguageChinese, TextId::MenuChinese, 0);
  mnuLanE_->setCheckable(true);
  mnuLanC_->setCheckable(true);
  connect(mnuLanE_, &QAction::triggered, this, [this] { switchLanguage(Language::English); });
  connect(mnuLanC_, &QAction::triggered, this, [this] { switchLanguage(Language::Chinese); });

  mnuCOM_ = new PortMenu(prompter_, language_, this);
  mnuCOM_->installEventFilter(this);
  menuBar()->addMenu(mnuCOM_);
  mnuCOM_->menuAction()->setObjectName(objname::kPortMenu);
  connect(mnuCOM_, &PortMenu::choiceChanged, this,
          [this](const PortChoice& choice) { onPortChosen(choice); });

  QMenu* help = addMenu(objname::kHelpMenu, TextId::MenuHelp, 0);
  connect(addMenuAction(help, objname::kHelpAbout, TextId::MenuAbout, 0), &QAction::triggered, this,
          [this] { showAbout(); });

  auto* f1 = new QShortcut(QKeySequence::HelpContents, this);
  connect(f1, &QShortcut::activated, this, [this] { showHelp(); });
}

QAction* MainWindow::addToolButton(const char* name, const char* key, TextId tooltip, int icon) {
  QAction* action = tlbActions_->addAction(MakeIcon(static_cast<ToolIcon>(icon)), QString());
  action->setObjectName(name);
  action->setProperty("key", QString::fromLatin1(key));
  tooltips_.emplace_back(action, tooltip);
  return action;
}

void MainWindow::buildToolBar() {
  tlbActions_ = addToolBar(QString());
  tlbActions_->setObjectName(objname::kToolBar);
  tlbActions_->setMovable(false);
  tlbActions_->setFloatable(false);
  tlbActions_->toggleViewAction()->setVisible(false);
  tlbActions_->setContextMenuPolicy(Qt::PreventContextMenu);
  const int iconSide = TwipsToPixels(kToolBarHeight - 120, this);
  tlbActions_->setIconSize(QSize(iconSide, iconSide));
  tlbActions_->setMinimumHeight(TwipsToPixels(kToolBarHeight, this));

  auto add = [this](const char* name, const char* key, TextId tooltip, ToolIcon icon,
                    void (MainWindow::*handler)()) {
    QAction* action = addToolButton(name, key, tooltip, static_cast<int>(icon));
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return action;
  };
  add(objname::kToolNew, "New", TextId::ToolNew, ToolIcon::New, &MainWindow::fileNew);
  add(objname::kToolOpen, "Open", TextId::ToolOpen, ToolIcon::Open, &MainWindow::fileOpen);
  add(objname::kToolSave, "Save", TextId::ToolSave, ToolIcon::Save, &MainWindow::fileSave);
  tlbActions_->addSeparator();
  add(objname::kToolCopy, "Copy", TextId::ToolCopy, ToolIcon::Copy, &MainWindow::copyChannel);
  toolPaste_ = add(objname::kToolPaste, "Paste", TextId::ToolPaste, ToolIcon::Paste,
                   &MainWindow::pasteChannel);
  add(objname::kToolClear, "Clear", TextId::ToolClear, ToolIcon::Clear, &MainWindow::clearChannel);
  tlbActions_->addSeparator();
  add(objname::kToolRead, "Read", TextId::ToolRead, ToolIcon::Read, &MainWindow::readFromRadio);
  add(objname::kToolWrite, "Write", TextId::ToolWrite, ToolIcon::Write, &MainWindow::writeToRadio);
  tlbActions_->addSeparator();
  add(objname::kToolAbout, "About", TextId::ToolAbout, ToolIcon::About, &MainWindow::showAbout);
}

void MainWindow::buildCentralArea() {
  picMain_ = new QWidget(this);
  picMain_->setObjectName(objname::kCentralArea);
  setCentralWidget(picMain_);

  fraVfo_ = new VfoRow(document_, language_, picMain_);
  fraVfo_->setGeometry(TwipsRect(120, 0, 8660, 1035, this));
  // The VFO edit dialog does not exist yet: its button is there but cannot be pressed.
  fraVfo_->setMoreEnabled(false);

  fraMemChannel_ = new QGroupBox(picMain_);
  fraMemChannel_->setObjectName(objname::kChannelFrame);
  fraMemChannel_->setGeometry(TwipsRect(120, 1050, 8660, 4815, this));
  msgMemChannel_ = new ChannelGrid(document_, language_, fraMemChannel_);
  msgMemChannel_->setGeometry(TwipsRect(122, 240, 8415, 4455, this));
  connect(msgMemChannel_, &ChannelGrid::pasteAvailableChanged, this,
          [this](bool available) { setPasteAvailable(available); });
  connect(msgMemChannel_, &ChannelGrid::channelMenuRequested, this,
          [this](const QPoint& globalPos) { mnuMemCH_->popup(globalPos); });
  setPasteAvailable(false);
  // The grid's and the VFO row's messages go through the window's prompter like all others.
  auto warn = [this](const QString& text) {
    prompter_.ask(
        this, Prompt{QMessageBox::Warning, ProductName(), text, QMessageBox::Ok, QMessageBox::Ok});
  };
  msgMemChannel_->setWarningHandler(warn);
  fraVfo_->setWarningHandler(warn);
  msgMemChannel_->setQuestionHandler([this](const QString& text) {
    return prompter_.ask(this, Prompt{QMessageBox::Warning, ProductName(), text,
                                      QMessageBox::Yes | QMessageBox::No, QMessageBox::No}) ==
           QMessageBox::Yes;
  });

  lblSet_ = new QLabel(picMain_);
  lblSet_->setObjectName(objname::kManualOptionLabel);
  lblSet_->move(TwipsToPixels(360, this), TwipsToPixels(6000, this));
  lblSet_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  cboSet_ = new QComboBox(picMain_);
  cboSet_->setObjectName(objname::kManualOption);
  cboSet_->addItems({QString(), QString()});
  cboSet_->setGeometry(TwipsRect(1320, 5970, 1200, 315, this));
  // Only a choice of the user writes the option; showing the image does not.
  connect(cboSet_, &QComboBox::activated, this, [this](int index) {
    commitPendingEdit();
    document_.image().setBit(addr::kManualOption, kManualBit, index == 1);
  });
  lblSet_->setBuddy(cboSet_);

  command2_ = new QPushButton(picMain_);
  command2_->setObjectName(objname::kChannelEditButton);
  command2_->setGeometry(TwipsRect(7320, 5920, 1400, 375, this));
  // The channel edit dialog does not exist yet.
  command2_->setEnabled(false);

  // The controls keep their design places, so the window never gets smaller than what they
  // cover: a taller menu bar (the Chinese one) then grows the window instead of pushing the
  // Manual option and Channel Edit under the status bar.
  QRect covered;
  for (const QWidget* child : picMain_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // The label is sized to its text later and always lies level with the option's box.
    if (child != lblSet_) covered |= child->geometry();
  }
  picMain_->setMinimumSize(covered.right() + 1, covered.bottom() + 1);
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
  mnuLanE_->setChecked(language_ == Language::English);
  mnuLanC_->setChecked(language_ == Language::Chinese);
  updateCaption();
  for (const auto& [action, id] : captions_) action->setText(UiText(id, language_));
  for (const auto& [action, id] : tooltips_) action->setToolTip(UiText(id, language_));
  mnuCOM_->setLanguage(language_);
  lblSet_->setText(UiText(TextId::Manual, language_));
  lblSet_->adjustSize();
  // Text centred on the option's box beside it, whatever the font's height.
  lblSet_->setGeometry(lblSet_->x(), cboSet_->y(), lblSet_->width(), cboSet_->height());
  cboSet_->setItemText(0, UiText(TextId::Off, language_));
  cboSet_->setItemText(1, UiText(TextId::On, language_));
  fraVfo_->setLanguage(language_);
  command2_->setText(UiText(TextId::ButtonChannelEdit, language_));
  fraMemChannel_->setTitle(UiText(TextId::MemoryChannel, language_));
  msgMemChannel_->setLanguage(language_);
  documents_->setLanguage(language_);
  radio_->setLanguage(language_);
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
  fraVfo_->refreshFromImage();
  cboSet_->setCurrentIndex(document_.image().bit(addr::kManualOption, kManualBit) ? 1 : 0);
  msgMemChannel_->refreshFromImage();
}

void MainWindow::commitPendingEdit() {
  fraVfo_->commitPendingEdit();
  msgMemChannel_->commitPendingEdit();
}

QString MainWindow::buildCaption() const { return QString::fromStdString(document_.caption()); }

void MainWindow::updateCaption() { setWindowTitle(buildCaption()); }

void MainWindow::setPasteAvailable(bool available) {
  mnuMemCH_Paste_->setEnabled(available);
  toolPaste_->setEnabled(available);
}

PortChoice MainWindow::portChoice() const {
  return PortChoice{settings_.comPort, settings_.portDevice};
}

void MainWindow::onPortChosen(const PortChoice& choice) {
  commitPendingEdit();
  settings_.comPort = choice.comPort;
  settings_.portDevice = choice.device;
  radio_->setPortName(PortNameFor(choice));
}

bool MainWindow::openFile(const QString& path) { return documents_->openFile(path); }

void MainWindow::fileNew() {
  commitPendingEdit();
  documents_->newDocument();
}

void MainWindow::fileOpen() {
  commitPendingEdit();
  documents_->open();
}

void MainWindow::fileSave() {
  commitPendingEdit();
  documents_->save();
}

void MainWindow::fileSaveAs() {
  commitPendingEdit();
  documents_->saveAs();
}

void MainWindow::readFromRadio() {
  commitPendingEdit();
  radio_->readFromRadio();
  msgMemChannel_->setFocus();
}

void MainWindow::writeToRadio() {
  commitPendingEdit();
  radio_->writeToRadio();
}

void MainWindow::copyChannel() {
  commitPendingEdit();
  msgMemChannel_->copyChannel();
}

void MainWindow::pasteChannel() {
  commitPendingEdit();
  if (msgMemChannel_->canPaste()) msgMemChannel_->pasteChannel();
}

void MainWindow::clearChannel() {
  commitPendingEdit();
  msgMemChannel_->clearChannel();
}

void MainWindow::deleteChannel() {
  commitPendingEdit();
  msgMemChannel_->deleteChannel();
}

void MainWindow::insertChannel() {
  commitPendingEdit();
  msgMemChannel_->insertChannel();
}

void MainWindow::showAbout() {
  commitPendingEdit();
  AboutDialog about(language_, this);
  about.exec();
}

int MainWindow::currentHelpContext() const {
  // An open menu: its hovered entry, else the menu itself.
  if (const QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
    if (const QAction* action = menu->activeAction()) {
      if (action->property("helpContext").isValid()) return action->property("helpContext").toInt();
    }
    return menu->menuAction()->property("helpContext").toInt();
  }
  for (const QWidget* w = focusWidget(); w != nullptr; w = w->parentWidget()) {
    if (w == msgMemChannel_) return msgMemChannel_->helpContext();
    if (w == fraVfo_) return fraVfo_->helpContext();
    if (w->property("helpContext").isValid()) return w->property("helpContext").toInt();
  }
  return 0;
}

void MainWindow::showHelp() {
  if (!ShowHelp(currentHelpContext(), language_)) {
    prompter_.ask(this, Prompt{QMessageBox::Warning, ProductName(),
                               UiText(TextId::HelpUnavailable, language_) + QStringLiteral("\n\n") +
                                   HelpFolder(),
                               QMessageBox::Ok, QMessageBox::Ok});
  }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // F1 inside an open menu asks for the help of the hovered entry.
  if (event->type() == QEvent::KeyPress && qobject_cast<QMenu*>(watched) != nullptr &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
    showHelp();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::storeSettings() {
  settings_.lastModel = document_.modelCode();
  settings_.lastModel2 = document_.bandCode();
  settings_.language = language_;
  SettingsStore::save(settings_);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  commitPendingEdit();
  if (!documents_->confirmClose()) {
    event->ignore();
    return;
  }
  storeSettings();
  event->accept();
}

}  // namespace zr518
