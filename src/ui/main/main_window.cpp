// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>

#include "edit/channel_import.h"
#include "model/band_setup.h"
#include "model/channel_table.h"
#include "model/settings_record.h"
#include "ui/common/help_window.h"
#include "ui/common/icons.h"
#include "ui/common/object_names.h"
#include "ui/common/prompter.h"
#include "ui/common/twips.h"
#include "ui/common/window_texts.h"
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
constexpr int kStatusBarHeight = 375;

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

  linkSettings_ = new LinkSettings(this);
  linkSettings_->setPort(PortChoice{settings_.comPort, settings_.portDevice});
  linkSettings_->setBackUpBeforeWrite(settings_.backUpBeforeWrite);
  linkSettings_->setVerifyAfterWrite(settings_.verifyAfterWrite);
  documentCommands_ = new DocumentCommands(document_, prompter_, this, language_);
  radioCommands_ = new RadioCommands(document_, prompter_, *linkSettings_, std::move(transports),
                                     this, language_);
  history_ = new EditHistory(document_, this);
  interchange_ = new InterchangeCommands(document_, prompter_, *documentCommands_, this, language_);
  connect(documentCommands_, &DocumentCommands::fileUsed, interchange_,
          &InterchangeCommands::rememberFile);
  portMenu_ = new PortMenu(*linkSettings_, prompter_, language_, this);
  setAcceptDrops(true);
  buildCentralArea();
  buildMenusAndToolBar();
  buildStatusBar();

  // Showing a new image puts the VFO frequencies on the raster of their step; the snapshot is
  // taken after that, so a document that was just opened or read is not "modified".
  connect(documentCommands_, &DocumentCommands::documentReplaced, this, [this] {
    refreshFromImage();
    document_.takeSnapshot();
    // Another document: its first change is the first step, nothing undoes into the old one.
    history_->clear();
    showReadNote(false);
    // The classic keys keep Paste for the document it was copied in; the standard ones let
    // channels copied in one file go into the next.
    if (settings_.inputScheme == InputScheme::Classic) channelGrid_->resetPaste();
    channelGrid_->setFocus();
  });
  connect(documentCommands_, &DocumentCommands::captionChanged, this, [this] { updateCaption(); });
  connect(documentCommands_, &DocumentCommands::saved, this, [this](const QString& path) {
    showReadNote(false);
    showStatus(UiText(TextId::StatusSaved, language_).arg(path));
  });
  connect(radioCommands_, &RadioCommands::documentReplaced, this, [this] { adoptRead(); });
  connect(history_, &EditHistory::imageRestored, this, [this] {
    refreshFromImage();
    updateCaption();
  });
  connect(history_, &EditHistory::stateChanged, this, [this] {
    updateUndoActions();
    updateCaption();
  });
  connect(channelGrid_, &ChannelGrid::imageEdited, this,
          [this] { recordChange(TextId::MemoryChannel); });
  connect(vfoRow_, &VfoRow::imageEdited, this, [this] { recordChange(TextId::Vfo); });
  connect(radioCommands_, &RadioCommands::captionChanged, this, [this] { updateCaption(); });

  // Views from the image, then the texts, then the snapshot.
  refreshFromImage();
  applyLanguage();
  document_.takeSnapshot();
  history_->clear();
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
  // Where the owner left the window and the grid's columns, once there is a last time.
  const SettingsStore::WindowLayout layout = SettingsStore::loadWindowLayout();
  if (!layout.geometry.isEmpty()) restoreGeometry(layout.geometry);
  if (!layout.gridColumns.isEmpty())
    channelGrid_->horizontalHeader()->restoreState(layout.gridColumns);
  // The stored widths carry Qt's own hidden flags; the choice of the View menu decides.
  channelGrid_->setAllColumns(layout.allColumns);
  allColumnsAction_->setChecked(layout.allColumns);
  setInputScheme(settings_.inputScheme);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildCentralArea() {
  centralArea_ = new QWidget(this);
  centralArea_->setObjectName(objname::kCentralArea);
  setCentralWidget(centralArea_);

  vfoRow_ = new VfoRow(document_, prompter_, language_, centralArea_);
  vfoRow_->setGeometry(TwipsRect(120, 0, 8660, 1035, this));
  connect(vfoRow_, &VfoRow::moreRequested, this,
          [this] { run([](MainWindow& w, bool) { w.editVfo(); }); });

  channelFrame_ = new QGroupBox(centralArea_);
  channelFrame_->setObjectName(objname::kChannelFrame);
  channelFrame_->setGeometry(TwipsRect(120, 1050, 8660, 4815, this));
  channelGrid_ = new ChannelGrid(document_, prompter_, language_, channelFrame_);
  channelGrid_->setGeometry(TwipsRect(122, 240, 8415, 4455, this));
  connect(channelGrid_, &ChannelGrid::pasteAvailableChanged, this,
          [this](bool available) { setPasteAvailable(available); });
  connect(channelGrid_, &ChannelGrid::channelTextPasted, this,
          [this](const QString& text, int first) { pasteChannelText(text, first); });
  connect(channelGrid_, &ChannelGrid::memoryMapRequested, this,
          [this] { run([](MainWindow& w, bool) { w.showMemoryMap(); }); });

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
    run(
        [](MainWindow& w, bool manual) {
          Settings(w.document_.image()).setManual(manual);
          w.recordChange(TextId::Manual);
        },
        index == 1);
  });
  manualOptionLabel_->setBuddy(manualOption_);

  channelEditButton_ = new QPushButton(centralArea_);
  channelEditButton_->setObjectName(objname::kChannelEditButton);
  channelEditButton_->setGeometry(TwipsRect(7320, 5920, 1400, 375, this));
  connect(channelEditButton_, &QPushButton::clicked, this,
          [this] { run([](MainWindow& w, bool) { w.editChannel(); }); });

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
  // What the radio holds after the last write, apart from the passing messages.
  radioStateLabel_ = new QLabel(bar);
  radioStateLabel_->setObjectName(objname::kStatusRadioState);
  bar->addPermanentWidget(radioStateLabel_);
  portLabel_ = new QLabel(bar);
  portLabel_->setObjectName(objname::kStatusPort);
  for (QLabel* panel : {portLabel_, dateLabel_, timeLabel_}) {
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
  showLinkSettings();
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
  manualOption_->setCurrentIndex(Settings(document_.image()).manual() ? 1 : 0);
  channelGrid_->refreshFromImage();
  showingImage_ = wasShowing;
}

void MainWindow::recordChange(TextId label) {
  if (!showingImage_) history_->record(label);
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

QString MainWindow::buildCaption() const {
  return QString::fromStdString(document_.caption()) + QStringLiteral("[*]");
}

void MainWindow::updateCaption() {
  setWindowTitle(buildCaption());
  // Against the last save (or open, new, read): undoing back to it clears the mark again.
  setWindowModified(document_.isModified());
}

void MainWindow::setPasteAvailable(bool available) {
  channelPasteAction_->setEnabled(available);
  editPasteAction_->setEnabled(available);
  pasteToolButton_->setEnabled(available);
}

PortChoice MainWindow::portChoice() const { return linkSettings_->port(); }

bool MainWindow::openFile(const QString& path) { return documentCommands_->openFile(path); }
bool MainWindow::openSystemPath(const std::string& path) {
  return documentCommands_->openSystemPath(path);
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

// A completed read. With the standard keys it is a new document, "Untitled" and unsaved, so
// that no save replaces a file with the radio's memory unasked; with the classic ones it keeps
// the file's name, and the status bar says that saving replaces that file. Either way it is one
// step: undoing it gives back the document before, its name and whether it was saved.
void MainWindow::adoptRead() {
  const bool standard = settings_.inputScheme == InputScheme::Standard;
  if (standard) {
    document_.setCurrentFileName(std::string(kUntitled));
    document_.markUnsaved();
  }
  history_->recordReplacement(TextId::ReadDataFromRadio);
  refreshFromImage();
  document_.takeSnapshot();
  if (standard) document_.markUnsaved();
  showReadNote(!standard && !document_.isUntitled());
}

void MainWindow::showReadNote(bool shown) {
  if (shown) {
    radioStateLabel_->setText(UiText(TextId::StatusReadReplaces, language_)
                                  .arg(QFile::decodeName(document_.currentFileName().c_str())));
  } else if (readNoteShown_) {
    radioStateLabel_->clear();
  }
  readNoteShown_ = shown;
}

void MainWindow::setInputScheme(InputScheme scheme) {
  settings_.inputScheme = scheme;
  const bool standard = scheme == InputScheme::Standard;
  classicKeysAction_->setChecked(!standard);
  standardKeysAction_->setChecked(standard);
  channelGrid_->setInputScheme(scheme);
  // Ctrl+X is Exit in the classic keys and Cut in the standard ones; Ctrl+Q exits in both.
  const QKeySequence ctrlX(Qt::CTRL | Qt::Key_X);
  const QKeySequence ctrlQ(Qt::CTRL | Qt::Key_Q);
  const QKeySequence shiftDelete(Qt::SHIFT | Qt::Key_Delete);
  exitAction_->setShortcuts(standard ? QList<QKeySequence>{ctrlQ} : QList{ctrlX, ctrlQ});
  cutAction_->setShortcuts(standard ? QList{ctrlX, shiftDelete} : QList{shiftDelete});
}

// Undo and redo show what they changed: the channels that differ are selected and in view.
void MainWindow::undo() { stepHistory(&EditHistory::canUndo, &EditHistory::undo); }
void MainWindow::redo() { stepHistory(&EditHistory::canRedo, &EditHistory::redo); }

void MainWindow::stepHistory(bool (EditHistory::*can)() const, void (EditHistory::*step)()) {
  commitPendingEdit();
  if (!(history_->*can)()) return;
  const RadioImage before = document_.image();
  (history_->*step)();
  channelGrid_->selectChannels(ChangedChannels(before, document_.image()));
}

ShellSettings MainWindow::currentSettings() {
  settings_.comPort = linkSettings_->port().comPort;
  settings_.portDevice = linkSettings_->port().device;
  settings_.backUpBeforeWrite = linkSettings_->backUpBeforeWrite();
  settings_.verifyAfterWrite = linkSettings_->verifyAfterWrite();
  settings_.modelCode = document_.modelCode();
  settings_.bandCode = document_.bandCode();
  settings_.language = language_;
  return settings_;
}

void MainWindow::storeSettings() {
  SettingsStore::save(currentSettings());
  SettingsStore::saveWindowLayout(
      {saveGeometry(), channelGrid_->horizontalHeader()->saveState(), channelGrid_->allColumns()});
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
