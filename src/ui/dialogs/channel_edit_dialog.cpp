// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/channel_edit_dialog.h"

#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "edit/channel_dialog_rules.h"
#include "model/channel_table.h"
#include "ui/common/frequency_keys.h"
#include "ui/common/icons.h"
#include "ui/common/object_names.h"
#include "ui/common/prompter.h"
#include "ui/common/typed_box.h"
#include "ui/common/window_texts.h"
#include "ui/dialogs/channel_settings_panel.h"
#include "ui/dialogs/dialog_support.h"
#include "ui/dialogs/edit_dialog_support.h"

namespace zr518 {

namespace {

// Edits one channel as a form and writes it to the document's image only when the dialog is
// accepted. The constructor builds the controls and show fills them from the image, leaving all
// but the receive box disabled for an empty channel. Checking a frequency box replaces its text
// with the accepted frequency, and the receive frequency also sets the raster used to check the
// transmit one. Key presses in the frequency and name boxes pass through eventFilter, which
// decides whether the box sees them. Closing runs through done, which hands store to the leave
// check; store checks changed boxes again before it writes.
constexpr ChannelSettingsNames kSharedNames{
    objname::kChannelEditDecode,     objname::kChannelEditEncode, objname::kChannelEditPower,
    objname::kChannelEditWideNarrow, objname::kChannelEditOption, objname::kChannelEditBeatShift,
    objname::kChannelEditVox,        objname::kChannelEditBcl};

}  // namespace

// The document and the prompter are held by reference and must outlive the dialog. The leave
// callback looks at rxBox when it is called, not when it is made, so it does not matter that the
// boxes are still null during construction.
class ChannelEditDialog::Private {
 public:
  Private(ChannelEditDialog* dialog, Document& document, Prompter& prompter, int channel,
          Language language)
      : q(dialog),
        document(document),
        prompter(prompter),
        channel(channel),
        language(language),
        panel(dialog, language, kSharedNames),
        leave([this](QLineEdit* box) { box == rxBox ? validateReceive() : validateTransmit(); }) {}

  void build();
  QGroupBox* buildNameFrame();
  void show();
  void enableEditing(bool enabled);
  void setDefaults();
  void validateReceive();
  void validateTransmit();
  bool frequencyKey(QLineEdit* box, QKeyEvent* event);
  bool nameKey(QKeyEvent* event);
  void filterPastedName();
  void showSettings(const ChannelDialogSettings& s);
  void store();

  ChannelEditDialog* q;
  Document& document;
  Prompter& prompter;
  int channel;
  Language language;

  QLabel* channelNumber = nullptr;
  QLineEdit* rxBox = nullptr;
  QLineEdit* txBox = nullptr;
  QLineEdit* nameBox = nullptr;
  ChannelSettingsPanel panel;
  LeaveValidation leave;
  QCheckBox* scanCheck = nullptr;
  QCheckBox* txStopCheck = nullptr;
  QPushButton* okButton = nullptr;
  QPushButton* cancelButton = nullptr;
  // Besides the panel's controls, what an empty channel keeps disabled until its first receive
  // frequency.
  QList<QWidget*> editing;

  // The boxes' texts after their last accepted check, and the raster of the receive frequency.
  QString lastRxText;
  // An empty lastRxText marks a channel that has had no receive frequency yet, and an empty
  // lastTxText lets the receive frequency be copied to the transmit box. Both are compared with
  // the boxes in store to find text not yet checked.
  QString lastTxText;
  // Keeps this starting value for an empty channel until its first receive frequency is checked.
  int raster = kRaster5k;
  // Set while a check runs, including while its warning is shown, so that a check started in the
  // meantime returns at once instead of running inside the first.
  bool validating = false;
};

namespace {

QString FreqText(Freq f) { return QString::fromStdString(FormatMHz(f)); }

}  // namespace

ChannelEditDialog::ChannelEditDialog(Document& document, Prompter& prompter, int channel,
                                     Language language, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      d_(std::make_unique<Private>(this, document, prompter,
                                   channel >= 1 && channel <= kChannelCount ? channel : 1,
                                   language)) {
  setObjectName(QLatin1String(objname::kChannelEditDialog));
  setModal(true);
  setWindowIcon(MakeIcon(ToolIcon::Application));
  // build creates the controls that show fills, so the order is fixed.
  d_->build();
  d_->show();
}

ChannelEditDialog::~ChannelEditDialog() = default;

int ChannelEditDialog::channel() const { return d_->channel; }

QGroupBox* ChannelEditDialog::Private::buildNameFrame() {
  auto* nameFrame =
      new QGroupBox(UiText(TextId::Channel, language) + UiText(TextId::Name, language), q);
  nameFrame->setObjectName(QLatin1String(objname::kChannelEditNameFrame));
  auto* nameLayout = new QVBoxLayout(nameFrame);
  nameBox = new QLineEdit(nameFrame);
  nameBox->setObjectName(QLatin1String(objname::kChannelEditName));
  // Dropped and input method text would not arrive as key presses and so would pass by nameKey;
  // both are turned off.
  nameBox->setAcceptDrops(false);
  nameBox->setAttribute(Qt::WA_InputMethodEnabled, false);
  nameBox->setMinimumWidth(nameBox->fontMetrics().horizontalAdvance(QStringLiteral("WWWWW")) +
                           nameBox->fontMetrics().averageCharWidth() * 3);
  nameBox->installEventFilter(q);
  nameLayout->addWidget(nameBox);
  nameLayout->addStretch();
  editing << nameBox;
  // textEdited is not emitted for setText, so the correction made in filterPastedName does not
  // call it again.
  QObject::connect(nameBox, &QLineEdit::textEdited, q, [this] { filterPastedName(); });
  return nameFrame;
}

void ChannelEditDialog::Private::build() {
  q->setWindowTitle(WithoutMnemonic(UiText(TextId::ButtonChannelEdit, language)));

  auto* channelFrame = new QGroupBox(UiText(TextId::Channel, language), q);
  channelFrame->setObjectName(QLatin1String(objname::kChannelEditFrame));
  auto* frequencies = new QGridLayout(channelFrame);
  channelNumber = new QLabel(channelFrame);
  channelNumber->setObjectName(QLatin1String(objname::kChannelEditNumber));
  QFont bold = channelNumber->font();
  bold.setBold(true);
  channelNumber->setFont(bold);
  channelNumber->setText(UiText(TextId::Channel, language) + QLatin1Char(' ') +
                         QString::number(channel));
  frequencies->addWidget(channelNumber, 0, 0, 1, 4);

  rxBox = new QLineEdit(channelFrame);
  rxBox->setObjectName(QLatin1String(objname::kChannelEditReceive));
  txBox = new QLineEdit(channelFrame);
  txBox->setObjectName(QLatin1String(objname::kChannelEditTransmit));
  // Both boxes get the dialog as event filter for their key rules and are registered with leave
  // for their check.
  for (QLineEdit* box : {rxBox, txBox}) {
    SetUpFrequencyBox(box);
    box->installEventFilter(q);
    leave.check(box);
  }
  panel.addLabel(frequencies, TextId::RxFreq, rxBox, 1, 0);
  panel.addLabel(frequencies, TextId::TxFreq, txBox, 1, 2);
  // The receive box is left out on purpose: it must stay enabled on an empty channel, since a
  // frequency typed there is what enables the rest.
  editing << txBox;

  QGroupBox* nameFrame = buildNameFrame();

  auto* settings = new QGridLayout;
  panel.addToneRow(settings, 0);
  panel.addPowerRow(settings, 1);
  panel.addOptionRow(settings, 2);

  auto* checks = new QGridLayout;
  // With a span of 1, VOX takes column 0 and BCL column 1, which leaves columns 2 and 3 for the
  // two boxes below. Those are made by the panel too, so they are among its controls and
  // enableEditing reaches them.
  panel.addVoxBclRow(checks, 0, 1);
  scanCheck = panel.addCheck(checks, objname::kChannelEditScan, TextId::ScanAdd, 0, 2);
  txStopCheck = panel.addCheck(checks, objname::kChannelEditTxStop, TextId::TxStop, 0, 3);
  settings->addLayout(checks, 3, 0, 1, 4);
  frequencies->addLayout(settings, 2, 0, 1, 4);

  OkCancelRow row{UiText(TextId::Ok, language), UiText(TextId::Cancel, language)};
  row.designSize = false;
  row.okName = objname::kChannelEditOk;
  row.cancelName = objname::kChannelEditCancel;
  const OkCancelButtons buttons = NewOkCancelRow(q, row);
  okButton = buttons.ok;
  cancelButton = buttons.cancel;
  // A click on Cancel leaves the box being typed in unchecked: nothing of it is kept anyway.
  cancelButton->setFocusPolicy(Qt::TabFocus);
  QObject::connect(buttons.box, &QDialogButtonBox::accepted, q, &QDialog::accept);
  QObject::connect(buttons.box, &QDialogButtonBox::rejected, q, &QDialog::reject);

  auto* top = new QHBoxLayout;
  top->addWidget(channelFrame, 1);
  top->addWidget(nameFrame);
  auto* layout = new QVBoxLayout(q);
  layout->addLayout(top);
  layout->addWidget(buttons.box);
  // The dialog keeps the size its layout asks for and cannot be resized by the user.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Must follow the creation of every control listed. The loop links neighbours, so the 15 entries
  // give 14 links; a new control has to be put in here at its place.
  QWidget* order[] = {rxBox,           txBox,         nameBox,          panel.decode,
                      panel.encode,    panel.txPower, panel.wideNarrow, panel.option,
                      panel.beatShift, panel.vox,     panel.bcl,        scanCheck,
                      txStopCheck,     okButton,      cancelButton};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i)
    QWidget::setTabOrder(order[i], order[i + 1]);

  InstallDialogHelp(q, HelpContext::ChannelEditDialog, language, prompter);
}

void ChannelEditDialog::Private::show() {
  const RadioImage& image = document.image();
  const ChannelRowTexts row = ChannelRow(image, channel, language);
  rxBox->setText(QString::fromStdString(row[0]));
  txBox->setText(QString::fromStdString(row[1]));
  // The receive text alone decides whether the channel counts as empty.
  if (rxBox->text().isEmpty()) {
    // An empty channel: nothing chosen, nothing to edit until it has a receive frequency.
    panel.clearLists();
    enableEditing(false);
  } else {
    showSettings(ReadChannelDialogSettings(image, channel));
    raster = ChannelDialogRaster(Channel(image, channel).rxFreq());
    nameBox->setText(QString::fromLatin1(ChannelName(image, channel)));
  }
  // Taken after the boxes are filled, so an untouched form shows no change in store and its
  // frequencies are not checked again.
  lastRxText = rxBox->text();
  lastTxText = txBox->text();
  rxBox->setFocus();
}

void ChannelEditDialog::Private::enableEditing(bool enabled) {
  for (QWidget* control : editing) control->setEnabled(enabled);
  for (QWidget* control : panel.controls()) control->setEnabled(enabled);
}

void ChannelEditDialog::Private::setDefaults() { showSettings(ChannelDialogSettings{}); }

void ChannelEditDialog::Private::showSettings(const ChannelDialogSettings& s) {
  panel.show(s.record);
  txStopCheck->setChecked(s.record.txStop);
  scanCheck->setChecked(s.scanned);
}

// Checks the receive frequency, writes it back in its standard form and brings the rest of the
// form into line. An empty box is left alone, so clearing it changes neither the raster nor the
// transmit box.
void ChannelEditDialog::Private::validateReceive() {
  if (validating || rxBox->text().isEmpty()) return;
  validating = true;
  const DialogFrequency rx =
      ChannelDialogReceive(rxBox->text().toStdString(), document.bandLimits());
  if (rx.outOfRange) WarnUser(prompter, q, UiText(TextId::FrequencyOutOfRange, language));
  // The raster has to be set before the transmit check, which uses it. The flag is lowered around
  // that call because validateTransmit would otherwise return without doing anything.
  raster = ChannelDialogRaster(rx.value);
  validating = false;
  validateTransmit();
  validating = true;
  const QString rxText = FreqText(rx.value);
  rxBox->setText(rxText);
  // Looks at the last accepted text, not at the box: if the user has cleared the transmit box of a
  // channel that had a frequency, it stays empty. On a new channel both are empty, so typing a
  // receive frequency puts the same one in both boxes.
  if (lastTxText.isEmpty()) {
    txBox->setText(rxText);
    lastTxText = rxText;
  }
  if (lastRxText.isEmpty()) {
    // The channel's first frequency: everything becomes editable, with a new channel's settings.
    enableEditing(true);
    setDefaults();
    // The focus moves once control is back in the event loop, after the focus change that may have
    // started this check. With txBox as context the call is dropped if the box is destroyed first.
    QTimer::singleShot(0, txBox, [box = txBox] { box->setFocus(Qt::OtherFocusReason); });
  }
  lastRxText = rxText;
  validating = false;
}

// Checks the transmit frequency against the band limits and the current raster. An empty box is
// accepted as it is, and store then leaves the transmit frequency unset.
void ChannelEditDialog::Private::validateTransmit() {
  if (validating || txBox->text().isEmpty()) return;
  validating = true;
  const DialogFrequency tx =
      ChannelDialogTransmit(txBox->text().toStdString(), document.bandLimits(), raster);
  if (tx.outOfRange) WarnUser(prompter, q, UiText(TextId::FrequencyOutOfRange, language));
  // The raster stays the receive frequency's: a transmit frequency on both rasters (a multiple of
  // 25 kHz) must not put a 6.25 kHz channel on the 5 kHz raster.
  txBox->setText(FreqText(tx.value));
  lastTxText = txBox->text();
  validating = false;
}

// Returning true swallows the key, false lets the box or the dialog handle it. Kinds not listed
// are swallowed.
bool ChannelEditDialog::Private::frequencyKey(QLineEdit* box, QKeyEvent* event) {
  switch (ClassifyFrequencyKey(event)) {
    case FrequencyKey::Enter:
      FocusNext(box);
      return true;
    case FrequencyKey::Character:
    case FrequencyKey::Navigation:
    case FrequencyKey::Function:
    case FrequencyKey::Escape:  // the dialog's Cancel
      return false;
    case FrequencyKey::Editing:
      // Delete works; Backspace does not (typing over the selection replaces the text).
      return event->key() == Qt::Key_Backspace;
    default:
      return true;
  }
}

// Returns true when the key has been dealt with here. Printable characters never reach the box
// itself: the accepted ones are inserted by this method and the others disappear.
bool ChannelEditDialog::Private::nameKey(QKeyEvent* event) {
  if (IsEnterKey(event)) {
    FocusNext(nameBox);
    return true;
  }
  if (event->key() == Qt::Key_Backspace) return false;
  const QString text = event->text();
  // Keys that type nothing (caret movement, Delete, Tab, F1, Escape) and the shortcuts are the
  // box's and the dialog's business.
  if (text.isEmpty() || !text.at(0).isPrint() ||
      (HeldModifiers(event) & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
    return false;
  // A name that is already full, or a channel without a receive frequency, takes no more
  // characters.
  if (nameBox->text().size() >= kChannelNameLength || rxBox->text().isEmpty()) return true;
  // Counted in UTF-32, so a character that needs two UTF-16 units is still one; a key that yields
  // several characters is ignored.
  const std::u32string typed = text.toStdU32String();
  if (typed.size() != 1) return true;
  if (const auto accepted = ChannelNameCharacter(typed.front()))
    nameBox->insert(QString(QLatin1Char(*accepted)));
  return true;
}

// The text is set only when the filter changed it, because setText moves the caret to the end and
// clears the undo history.
void ChannelEditDialog::Private::filterPastedName() {
  const QString text = nameBox->text();
  const QString filtered = QString::fromLatin1(FilterChannelName(text.toStdU32String()));
  if (filtered != text) nameBox->setText(filtered);
}

void ChannelEditDialog::Private::store() {
  // A box changed by a shortcut (Alt+O) has not lost its focus yet: it is checked first.
  if (rxBox->text() != lastRxText) validateReceive();
  // The receive box comes first because its check may change the raster. That check has already
  // run this one, so the call here mostly serves a change to the transmit box alone.
  if (txBox->text() != lastTxText) validateTransmit();

  ChannelDialogEntry entry;
  // With an empty receive box neither frequency is filled in, and the entry goes to
  // StoreChannelDialog with its default ones, whatever the transmit box holds.
  if (!rxBox->text().isEmpty()) {
    entry.rx = BoxFrequency(rxBox);
    // An empty transmit box means no shift rather than a shift as large as the receive frequency.
    if (!txBox->text().isEmpty()) entry.tx = BoxFrequency(txBox);
  }
  entry.raster = raster;
  ChannelDialogSettings& s = entry.settings;
  panel.read(s.record);
  s.record.txStop = txStopCheck->isChecked();
  s.scanned = scanCheck->isChecked();
  entry.name = nameBox->text().toLatin1().toStdString();
  StoreChannelDialog(document.image(), channel, entry);
}

// Key presses in the three text boxes end here and do not reach leave. Other events, and those of
// the panel's lists and check boxes, which also have this dialog as their filter, go to leave
// first and then to the base class.
bool ChannelEditDialog::eventFilter(QObject* watched, QEvent* event) {
  // The frequency and name boxes have key rules of their own.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == d_->rxBox || watched == d_->txBox)
      return d_->frequencyKey(static_cast<QLineEdit*>(watched), key);
    if (watched == d_->nameBox) return d_->nameKey(key);
  }
  return d_->leave.filter(watched, event) || QDialog::eventFilter(watched, event);
}

// Overridden because accept and reject both end in done, so each way of closing by them passes the
// leave check. store is handed over before QDialog::done, while the dialog is still open.
void ChannelEditDialog::done(int result) {
  d_->leave.done(result, [this] { d_->store(); });
  QDialog::done(result);
}

}  // namespace zr518
