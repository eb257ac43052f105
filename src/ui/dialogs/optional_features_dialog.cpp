// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/optional_features_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/common/icons.h"
#include "ui/common/object_names.h"
#include "ui/common/twips.h"
#include "ui/common/typed_box.h"
#include "ui/common/window_texts.h"
#include "ui/dialogs/dialog_support.h"

namespace zr518 {
namespace {

// Shows the option settings of an image on two tab pages and writes them back on OK. opened_, read
// in the constructor, fills the widgets in showSettings() and later supplies the stored message
// and pin again; collect() goes the other way, from the widgets to an OptionFeatures, both for
// checking the pin and for the write in store(). List positions stand for values, so the items
// added by the page builders must keep the order those two methods count on. Keys reach
// eventFilter() before the widgets, and OK, Cancel and Escape all pass refuseIncompletePin()
// first.
constexpr HelpContext kHelpContext = HelpContext::OptionalFeatures;

// Each byte becomes one character, and the explicit size carries zero bytes along instead of
// stopping at them. ToBytes() is the way back.
QString FromBytes(const std::string& bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string ToBytes(const QString& text) {
  const QByteArray bytes = text.toLatin1();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Both ends are included: Numbered(0, 9, {}) gives ten items and the item at index i reads first +
// i.
QStringList Numbered(int first, int last, const QString& suffix) {
  QStringList items;
  for (int n = first; n <= last; ++n) items << QString::number(n) + suffix;
  return items;
}

// The one character a key types, or nothing for editing, movement and shortcuts.
std::optional<char32_t> TypedCharacter(const QKeyEvent* key) {
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
    return std::nullopt;
  // UTF-32 makes a character outside the basic plane count as one, where UTF-16 would give two
  // units.
  const std::u32string text = key->text().toStdU32String();
  // Some editing keys carry control characters as text, Backspace 0x08 for instance; they must not
  // pass for typing, or the boxes would lose them.
  if (text.size() != 1 || text[0] < 0x20 || text[0] == 0x7F) return std::nullopt;
  return text[0];
}

}  // namespace

OptionalFeaturesDialog::OptionalFeaturesDialog(Document& document, Prompter& prompter,
                                               Language language, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      document_(document),
      prompter_(prompter),
      language_(language),
      opened_(ReadOptionFeatures(document.image())) {
  setObjectName(QString::fromLatin1(objname::kOptionalFeaturesDialog));
  setModal(true);
  setWindowTitle(UiText(TextId::OptionalFeatures, language_));
  setWindowIcon(MakeIcon(ToolIcon::Application));

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QString::fromLatin1(objname::kOptionalFeaturesTabs));
  // Both page captions in full: the dialog grows to them instead of scrolling or eliding.
  tabs_->tabBar()->setUsesScrollButtons(false);
  tabs_->tabBar()->setElideMode(Qt::ElideNone);
  auto* first = new QWidget;
  auto* second = new QWidget;
  tabs_->addTab(first, UiText(TextId::OptionalFeatures, language_) + QStringLiteral("1"));
  tabs_->addTab(second, UiText(TextId::OptionalFeatures, language_) + QStringLiteral("2"));
  buildFirstPage(first);
  buildSecondPage(second);

  // Enter moves through the lists and boxes; it never presses a button.
  const OkCancelButtons buttons =
      NewOkCancelRow(this, {UiText(TextId::Ok, language_), UiText(TextId::Cancel, language_),
                            EnterKey::StaysInControls});
  connect(buttons.box, &QDialogButtonBox::accepted, this, [this] { store(); });
  connect(buttons.box, &QDialogButtonBox::rejected, this, [this] { cancel(); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(buttons.box);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Needs both pages built, as it sets widgets on each. Filling them from code emits neither
  // activated nor clicked, so the handlers connected to those signals stay quiet.
  showSettings();
  // Each page starts with its first list when it is tabbed into.
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int page) {
    // With the focus on the tab bar the user is stepping through the tabs by keyboard; taking the
    // focus away would break that off.
    if (tabs_->tabBar()->hasFocus()) return;
    (page == 0 ? squelchLevel_ : batterySave_)->setFocus(Qt::TabFocusReason);
  });
  InstallDialogHelp(this, kHelpContext, language_, prompter_);
  tabs_->setCurrentIndex(0);
  squelchLevel_->setFocus();
}

void OptionalFeaturesDialog::buildFirstPage(QWidget* page) {
  auto text = [this](TextId id) { return UiText(id, language_); };
  auto* grid = new QGridLayout(page);
  int row = 0;
  // Adds a captioned list at the current row and moves on. row is captured by reference, so the
  // order of the calls is the order on the page, and resetting row starts another grid from its
  // top.
  auto addList = [&](QGridLayout* layout, const char* name, TextId label,
                     const QStringList& items) {
    auto* list = new QComboBox(page);
    list->setObjectName(QString::fromLatin1(name));
    list->addItems(items);
    list->installEventFilter(this);
    auto* caption = new QLabel(text(label), page);
    caption->setBuddy(list);
    layout->addWidget(caption, row, 0);
    layout->addWidget(list, row, 1);
    ++row;
    return list;
  };

  scramblerGroup_ =
      addList(grid, objname::kScramblerGroup, TextId::ScramblerNo, Numbered(1, 8, {}));
  squelchLevel_ = addList(grid, objname::kSquelchLevel, TextId::SquelchLevel, Numbered(0, 9, {}));
  // With Off in front, the index equals the number shown: index 0 is Off, index 3 is 3. The
  // scrambler list above has no Off, so there index 0 reads 1.
  timeOutTimer_ =
      addList(grid, objname::kTimeOutTimer, TextId::TimeOutTimer,
              QStringList{text(TextId::Off)} + Numbered(1, 7, text(TextId::MinuteSuffix)));
  autoPowerOff_ = addList(grid, objname::kAutoPowerOff, TextId::Apo,
                          QStringList{text(TextId::Off)} + Numbered(1, 15, text(TextId::Hours)));
  // The items must follow the order of the ScanMode values, because the index is cast to and from
  // that type; the same goes for the key lock list.
  scanMode_ = addList(grid, objname::kScanModes, TextId::ScanModes,
                      {text(TextId::Time), text(TextId::Carrier), text(TextId::Seek)});
  keyLock_ = addList(grid, objname::kKeyLock, TextId::KeyLockMode,
                     {text(TextId::KeyAndUpDown), QStringLiteral("PTT") + text(TextId::Lock),
                      text(TextId::Key), text(TextId::All)});

  auto* vox = new QGroupBox(text(TextId::Vox), page);
  vox->setObjectName(QString::fromLatin1(objname::kVoxFrame));
  auto* voxGrid = new QGridLayout(vox);
  // The frame has a grid of its own, so the page's row is put aside while row counts from 0 inside
  // the frame, and the page continues below it at voxRow + 1.
  const int voxRow = row;
  row = 0;
  voxGain_ = addList(voxGrid, objname::kVoxLevel, TextId::VoxGainLevel, Numbered(1, 8, {}));
  voxDelay_ = addList(voxGrid, objname::kVoxDelay, TextId::VoxDelayTime,
                      Numbered(1, 4, text(TextId::Seconds)));
  voxInhibit_ = new QCheckBox(text(TextId::VoxInhibitOnReceive), vox);
  voxInhibit_->setObjectName(QString::fromLatin1(objname::kVoxInhibit));
  voxInhibit_->installEventFilter(this);
  voxGrid->addWidget(voxInhibit_, row, 0, 1, 2);
  grid->addWidget(vox, voxRow, 0, 1, 2);
  row = voxRow + 1;

  // The work mode is carried, not edited: the list stays hidden and OK writes back what it read.
  workMode_ = addList(grid, objname::kWorkModes, TextId::Vfo,
                      {text(TextId::Vfo) + text(TextId::ModeSuffix), QStringLiteral("Memory Mode"),
                       QStringLiteral("Ch Mode")});
  workMode_->hide();
  // addList() returns the list and not its caption, so the caption is fetched from the grid; row
  // has already moved on, which puts it at row - 1.
  grid->itemAtPosition(row - 1, 0)->widget()->hide();
  // An empty last row takes up spare height, so the lists stay together at the top when the other
  // page is taller.
  grid->setRowStretch(row, 1);

  // Widgets are tabbed in the order they were made, which would put the scrambler list first; this
  // makes it squelch, scrambler, time-out timer, starting at the list that gets the focus on
  // opening.
  QWidget::setTabOrder(squelchLevel_, scramblerGroup_);
  QWidget::setTabOrder(scramblerGroup_, timeOutTimer_);
}

void OptionalFeaturesDialog::buildSecondPage(QWidget* page) {
  auto text = [this](TextId id) { return UiText(id, language_); };
  // Off comes first so that index 1 means on, as showSettings() and collect() assume. The lamp
  // list adds a third item and is cast to its own type instead.
  const QStringList offOn{text(TextId::Off), text(TextId::On)};
  auto* grid = new QGridLayout(page);
  int row = 0;
  auto addList = [&](QGridLayout* layout, const char* name, TextId label,
                     const QStringList& items) {
    auto* list = new QComboBox(page);
    list->setObjectName(QString::fromLatin1(name));
    list->addItems(items);
    list->installEventFilter(this);
    auto* caption = new QLabel(text(label), page);
    caption->setBuddy(list);
    layout->addWidget(caption, row, 0);
    layout->addWidget(list, row, 1);
    ++row;
    return list;
  };
  batterySave_ = addList(grid, objname::kBatterySave, TextId::BatterySave, offOn);
  beepTone_ = addList(grid, objname::kBeepTone, TextId::BeepTone, offOn);
  rogerTone_ = addList(grid, objname::kRogerTone, TextId::RogerTime, offOn);
  lamp_ = addList(grid, objname::kLamp, TextId::Lamp, offOn + QStringList{text(TextId::Auto)});
  channelDisplay_ = addList(grid, objname::kChannelDisplay, TextId::ChannelDisplay,
                            {text(TextId::Frequency), text(TextId::Name)});
  receiverInhibit_ = new QCheckBox(text(TextId::InhibitReceiverWhenRadioWorking), page);
  receiverInhibit_->setObjectName(QString::fromLatin1(objname::kReceiverInhibit));
  receiverInhibit_->installEventFilter(this);
  grid->addWidget(receiverInhibit_, row++, 0, 1, 2);

  auto* powerOn = new QGroupBox(text(TextId::PowerOn), page);
  powerOn->setObjectName(QString::fromLatin1(objname::kPowerOnFrame));
  auto* frameGrid = new QGridLayout(powerOn);
  const int frameRow = row;
  row = 0;
  messageMode_ = addList(frameGrid, objname::kMessageMode, TextId::MsgMode,
                         {text(TextId::Off), text(TextId::Dc), text(TextId::Msg)});
  // Like addList(), but for a text box in the power-on frame. The event filter is what lets typed
  // characters and pastes through to it.
  auto addBox = [&](const char* name, TextId label, int length) {
    auto* box = new QLineEdit(powerOn);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(length);
    // Text arrives only by typing and the keyboard's paste, both filtered.
    MakeTypedOnly(box);
    box->installEventFilter(this);
    auto* caption = new QLabel(text(label), powerOn);
    caption->setBuddy(box);
    frameGrid->addWidget(caption, row, 0);
    frameGrid->addWidget(box, row, 1);
    ++row;
    return box;
  };
  powerOnMessage_ = addBox(objname::kPowerOnMessage, TextId::PowerOnMsg, kPowerOnMessageLength);
  password_ = new QCheckBox(text(TextId::RadioPassword), powerOn);
  password_->setObjectName(QString::fromLatin1(objname::kPassword));
  password_->installEventFilter(this);
  frameGrid->addWidget(password_, row++, 0, 1, 2);
  pin_ = addBox(objname::kPasswordPin, TextId::PasswordPin, kPinLength);
  grid->addWidget(powerOn, frameRow, 0, 1, 2);
  grid->setRowStretch(frameRow + 1, 1);

  // Both signals come from the user's own action and not from setCurrentIndex() or setChecked(),
  // so code that sets these widgets must also enable or disable the text boxes itself.
  connect(messageMode_, &QComboBox::activated, this,
          [this](int mode) { onMessageModeChosen(mode); });
  connect(password_, &QCheckBox::clicked, this, [this](bool on) { onPasswordClicked(on); });
}

void OptionalFeaturesDialog::showSettings() {
  const OptionFeatures& f = opened_;
  scramblerGroup_->setCurrentIndex(f.scramblerGroup);
  squelchLevel_->setCurrentIndex(f.squelchLevel);
  timeOutTimer_->setCurrentIndex(f.timeOutTimer);
  autoPowerOff_->setCurrentIndex(f.autoPowerOff);
  scanMode_->setCurrentIndex(static_cast<int>(f.scanMode));
  keyLock_->setCurrentIndex(static_cast<int>(f.keyLock));
  voxGain_->setCurrentIndex(f.voxGain);
  voxDelay_->setCurrentIndex(f.voxDelay);
  voxInhibit_->setChecked(f.voxInhibitOnReceive);
  workMode_->setCurrentIndex(static_cast<int>(f.workMode));
  batterySave_->setCurrentIndex(f.batterySave ? 1 : 0);
  beepTone_->setCurrentIndex(f.beepTone ? 1 : 0);
  rogerTone_->setCurrentIndex(f.rogerTone ? 1 : 0);
  lamp_->setCurrentIndex(static_cast<int>(f.lamp));
  channelDisplay_->setCurrentIndex(static_cast<int>(f.channelDisplay));
  receiverInhibit_->setChecked(f.receiverInhibit);
  messageMode_->setCurrentIndex(static_cast<int>(f.messageMode));
  // The message shows in every mode; it can be typed only in MSG.
  powerOnMessage_->setText(FromBytes(f.powerOnMessage));
  powerOnMessage_->setEnabled(f.messageMode == MessageMode::Msg);
  password_->setChecked(f.password);
  // A pin stored with the password off is not shown; it appears once the user ticks the password.
  pin_->setText(f.password ? FromBytes(f.pin) : QString());
  pin_->setEnabled(f.password);
}

// Reads the widgets without changing anything, so it also serves to test the input before a write.
OptionFeatures OptionalFeaturesDialog::collect() const {
  OptionFeatures f;
  f.scramblerGroup = scramblerGroup_->currentIndex();
  f.squelchLevel = squelchLevel_->currentIndex();
  f.timeOutTimer = timeOutTimer_->currentIndex();
  f.autoPowerOff = autoPowerOff_->currentIndex();
  f.scanMode = static_cast<ScanMode>(scanMode_->currentIndex());
  f.keyLock = static_cast<KeyLock>(keyLock_->currentIndex());
  f.voxGain = voxGain_->currentIndex();
  f.voxDelay = voxDelay_->currentIndex();
  f.voxInhibitOnReceive = voxInhibit_->isChecked();
  // Taken from the settings read at opening and not from the hidden list.
  f.workMode = opened_.workMode;
  f.batterySave = batterySave_->currentIndex() == 1;
  f.beepTone = beepTone_->currentIndex() == 1;
  f.rogerTone = rogerTone_->currentIndex() == 1;
  f.lamp = static_cast<Lamp>(lamp_->currentIndex());
  f.channelDisplay = static_cast<ChannelDisplay>(channelDisplay_->currentIndex());
  f.receiverInhibit = receiverInhibit_->isChecked();
  f.messageMode = static_cast<MessageMode>(messageMode_->currentIndex());
  f.powerOnMessage = ToBytes(powerOnMessage_->text());
  f.password = password_->isChecked();
  f.pin = ToBytes(pin_->text());
  return f;
}

void OptionalFeaturesDialog::onMessageModeChosen(int mode) {
  const bool message = static_cast<MessageMode>(mode) == MessageMode::Msg;
  // Choosing MSG shows the stored message again, dropping what was typed.
  if (message) powerOnMessage_->setText(FromBytes(opened_.powerOnMessage));
  powerOnMessage_->setEnabled(message);
}

void OptionalFeaturesDialog::onPasswordClicked(bool checked) {
  // Brings back the pin read at opening over whatever the box held. Unticking just disables the
  // box: its text stays, and collect() still reads it.
  if (checked) pin_->setText(FromBytes(opened_.pin));
  pin_->setEnabled(checked);
}

void OptionalFeaturesDialog::onPinLeft() {
  // The warning and the resetting below can move the focus and lead back here; warningPin_ stays
  // set until all of it is done, so one incomplete pin gives one warning.
  if (warningPin_ || !OptionFeaturesProblem(collect())) return;
  warningPin_ = true;
  WarnUser(prompter_, this, UiText(TextId::PasswordMustBe4Digits, language_));
  // Leaving the box with an incomplete pin turns the password off altogether. The box is disabled
  // by hand because setChecked() does not run onPasswordClicked().
  pin_->clear();
  pin_->setEnabled(false);
  password_->setChecked(false);
  warningPin_ = false;
}

// Returns true when the dialog has to stay open. Unlike onPinLeft(), it keeps what was typed and
// leads the user back to it.
bool OptionalFeaturesDialog::refuseIncompletePin() {
  const std::optional<TextId> problem = OptionFeaturesProblem(collect());
  if (!problem) return false;
  warningPin_ = true;
  WarnUser(prompter_, this, UiText(*problem, language_));
  // The page comes first, then the focus: changing the page puts the focus on that page's first
  // list, so the opposite order would take it away from the pin again.
  tabs_->setCurrentIndex(1);
  pin_->setFocus();
  warningPin_ = false;
  return true;
}

void OptionalFeaturesDialog::store() {
  if (refuseIncompletePin()) return;
  const Status written = WriteOptionFeatures(document_.image(), collect());
  if (!written.ok()) return;  // refused above already; nothing was written
  accept();
}

void OptionalFeaturesDialog::cancel() {
  // Cancel stays in the dialog too while the pin is incomplete; once it passes, the dialog closes
  // without writing.
  if (refuseIncompletePin()) return;
  reject();
}

void OptionalFeaturesDialog::keyPressEvent(QKeyEvent* event) {
  // Escape is the Cancel button, with its check of the pin.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    cancel();
    return;
  }
  QDialog::keyPressEvent(event);
}

// True means that the key is used up, false that the box handles it itself. A character that is
// not allowed, or for which the box is full, is swallowed without a message.
bool OptionalFeaturesDialog::filterTextKey(QLineEdit* box, QKeyEvent* key) {
  if (key == QKeySequence::Paste) {
    pasteInto(box);
    return true;
  }
  const std::optional<char32_t> c = TypedCharacter(key);
  if (!c) return false;  // Backspace, Delete, movement, copy: the box's own
  const bool isPin = box == pin_;
  const int limit = isPin ? kPinLength : kPowerOnMessageLength;
  if (box->text().size() >= limit) return true;
  if (isPin ? !IsPinCharacter(*c) : !IsPowerOnMessageCharacter(*c)) return true;
  // The character is checked as typed and turned into a capital on its way in.
  box->insert(QString(QChar(static_cast<char16_t>(*c))).toUpper());
  return true;
}

void OptionalFeaturesDialog::pasteInto(QLineEdit* box) {
  const bool isPin = box == pin_;
  const std::size_t limit = isPin ? kPinLength : kPowerOnMessageLength;
  // Selected text is about to be replaced, so it does not count. With a limit of 4, three
  // characters in the box and two of them selected, kept is 1 and room is 3.
  const auto kept = static_cast<std::size_t>(box->text().size() - box->selectedText().size());
  // The comparison comes first because the subtraction is unsigned and would wrap to a huge room
  // if kept were above the limit.
  const std::size_t room = limit > kept ? limit - kept : 0;
  const std::u32string pasted = QApplication::clipboard()->text().toStdU32String();
  const std::string fitted = isPin ? FitPin(pasted, room) : FitPowerOnMessage(pasted, room);
  // Inserting an empty string would still delete the selection, so a paste of which nothing fits
  // leaves the box alone.
  if (!fitted.empty()) box->insert(FromBytes(fitted));
}

bool OptionalFeaturesDialog::eventFilter(QObject* watched, QEvent* event) {
  // Null for the lists and check boxes, which share this filter; the text rules below apply only
  // when it is set.
  auto* box = qobject_cast<QLineEdit*>(watched);
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      // Used up here, so that Enter moves to the next widget and does not reach the list or box.
      // With a modifier held it goes the ordinary way.
      if (IsEnterKey(key) && key->modifiers() == Qt::NoModifier) {
        FocusNext(static_cast<QWidget*>(watched));
        return true;
      }
      if (box) return filterTextKey(box, key);
      // The message mode changes only by the mouse or the arrow keys, never by a typed letter.
      if (watched == messageMode_) return TypedCharacter(key).has_value();
      return false;
    }
    case QEvent::FocusIn:
      // Put off until the event loop runs again, because a mouse press that gives the focus goes
      // on to place the caret and would clear a selection made now. Passing box as the context
      // drops the call if the box is destroyed first.
      if (box) QTimer::singleShot(0, box, [box] { box->selectAll(); });
      return false;
    case QEvent::FocusOut: {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      // A menu or another window (our own message box among them) is not the user leaving.
      if (watched == pin_ && reason != Qt::PopupFocusReason &&
          reason != Qt::ActiveWindowFocusReason)
        onPinLeft();
      return false;
    }
    default:
      return QDialog::eventFilter(watched, event);
  }
}

}  // namespace zr518
