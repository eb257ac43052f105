// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/vfo_row.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <array>

#include "edit/vfo_row_rules.h"
#include "model/channel_table.h"
#include "ui/common/frequency_keys.h"
#include "ui/common/help_context.h"
#include "ui/common/object_names.h"
#include "ui/common/prompter.h"
#include "ui/common/tone_popup.h"
#include "ui/common/window_texts.h"

namespace zr518 {

namespace {

// Keeps a row of widgets and the VFO record of the document's image in step. A choice in a list
// goes through its connection to a store function, while a frequency goes through the event filter
// to validateBox, which stores the text and puts the corrected value back in the box. In the other
// direction showRecord fills the widgets from the record. Two flags keep these paths apart:
// refreshing stops a fill from being stored again, and validating stops one validation from
// starting inside another.
constexpr int kReceiveBox = 0;
constexpr int kOffsetBox = 1;
// Longest text each box takes by typing.
constexpr int kBoxLimit[2] = {9, 8};
constexpr HelpContext kBoxHelp[2] = {HelpContext::VfoReceiveFrequency, HelpContext::VfoOffset};

// Enter moves on like Tab does.
void FocusNext(QWidget* widget) {
  // sendEvent delivers at once and takes no ownership, so the event can live on the stack. The Tab
  // passes through the row's event filter again before the widget sees it.
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &tab);
}

// The order is that of the grid columns: entry i labels the control in column i.
constexpr std::array<TextId, 6> kLabelIds = {TextId::RxFreq, TextId::Step,   TextId::OffsetFreq,
                                             TextId::Duplex, TextId::Decode, TextId::Encode};

}  // namespace

// A QObject so that it can be installed as the event filter of the controls. It has no signals of
// its own and emits those of the row through q.
class VfoRow::Private : public QObject {
 public:
  Private(VfoRow* row, Document& document, Prompter& prompter, Language language)
      : q(row), document(&document), prompter(&prompter), language(language) {}

  bool eventFilter(QObject* watched, QEvent* event) override;
  void showRecord();
  void validateBox(int index);
  void storeStep();
  void storeDuplex();
  void storeTone(bool decode);
  void warnOutOfRange();
  void relabel();
  RadioImage& image() { return document->image(); }

  VfoRow* q;
  Document* document;
  Prompter* prompter;
  Language language;
  std::array<QLabel*, 6> captions{};
  std::array<QLineEdit*, 2> frequencyBoxes{};
  QComboBox* stepList = nullptr;
  QComboBox* duplexList = nullptr;
  QComboBox* decodeList = nullptr;
  QComboBox* encodeList = nullptr;
  QPushButton* moreButton = nullptr;
  // One flag serves both boxes. It is held until the corrected text is back in the box, so an
  // event that arrives during the warning cannot store a half-finished value.
  bool validating = false;
  // setCurrentIndex fires the same signal as a choice by the user; while this is set the store
  // functions return without touching the image.
  bool refreshing = false;
};

VfoRow::VfoRow(Document& document, Prompter& prompter, Language language, QWidget* parent)
    : QGroupBox(parent), d_(std::make_unique<Private>(this, document, prompter, language)) {
  setObjectName(objname::kVfoRow);
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(6, 2, 6, 4);
  layout->setHorizontalSpacing(6);
  layout->setVerticalSpacing(1);

  for (int i = 0; i < 6; ++i) {
    d_->captions[i] = new QLabel(this);
    d_->captions[i]->setObjectName(objname::kVfoLabelPrefix + QString::number(i));
    layout->addWidget(d_->captions[i], 0, i);
  }
  for (int i = 0; i < 2; ++i) {
    auto* box = new QLineEdit(this);
    box->setObjectName(i == kReceiveBox ? objname::kVfoReceiveFrequency : objname::kVfoOffset);
    box->setMaxLength(kBoxLimit[i]);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // No edit menu, no drag and drop: only typed digits reach the value.
    box->setContextMenuPolicy(Qt::PreventContextMenu);
    box->setDragEnabled(false);
    box->setAcceptDrops(false);
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    SetHelpContext(box, kBoxHelp[i]);
    box->installEventFilter(d_.get());
    // Room for a whole "000.00000" in any language, whatever the labels above take.
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("000.00000")) +
                         box->fontMetrics().averageCharWidth() * 2);
    d_->frequencyBoxes[i] = box;
  }
  // The receive frequency is set in the VFO dialog; here it is shown and confirmed only.
  d_->frequencyBoxes[kReceiveBox]->setReadOnly(true);

  d_->stepList = new QComboBox(this);
  d_->stepList->setObjectName(objname::kVfoStep);
  for (std::string_view step : kStepList)
    d_->stepList->addItem(QString::fromLatin1(step.data(), static_cast<qsizetype>(step.size())));
  SetHelpContext(d_->stepList, HelpContext::VfoStep);

  d_->duplexList = new QComboBox(this);
  d_->duplexList->setObjectName(objname::kVfoDuplex);
  // The items only hold the places; relabel fills in the texts. Their positions must match the
  // values of Duplex, since the index is cast to and from it.
  for (int i = 0; i < 3; ++i) d_->duplexList->addItem(QString());
  SetHelpContext(d_->duplexList, HelpContext::VfoDuplex);

  d_->decodeList = new QComboBox(this);
  d_->decodeList->setObjectName(objname::kVfoDecode);
  SetHelpContext(d_->decodeList, HelpContext::VfoDecode);
  d_->encodeList = new QComboBox(this);
  d_->encodeList->setObjectName(objname::kVfoEncode);
  FillToneList(d_->decodeList, language);
  FillToneList(d_->encodeList, language);

  for (QComboBox* list : {d_->stepList, d_->duplexList, d_->decodeList, d_->encodeList}) {
    list->setContextMenuPolicy(Qt::PreventContextMenu);
    list->installEventFilter(d_.get());
  }

  layout->addWidget(d_->frequencyBoxes[kReceiveBox], 1, 0);
  layout->addWidget(d_->stepList, 1, 1);
  layout->addWidget(d_->frequencyBoxes[kOffsetBox], 1, 2);
  layout->addWidget(d_->duplexList, 1, 3);
  layout->addWidget(d_->decodeList, 1, 4);
  layout->addWidget(d_->encodeList, 1, 5);

  // The VFO dialog does not exist yet: the button stays disabled rather than doing nothing.
  d_->moreButton = new QPushButton(this);
  d_->moreButton->setObjectName(objname::kVfoMoreButton);
  layout->addWidget(d_->moreButton, 1, 6);
  connect(d_->moreButton, &QPushButton::clicked, this, [this] {
    // A click need not have taken the focus from a frequency box, so an open edit is stored first
    // and whoever handles moreRequested finds the record up to date.
    commitPendingEdit();
    Q_EMIT moreRequested();
  });

  // Both frequency boxes were created before the lists, so creation order would tab from receive
  // straight to offset. Each call puts its second widget right after its first, which is why the
  // chain is built from left to right.
  setTabOrder(d_->frequencyBoxes[kReceiveBox], d_->stepList);
  setTabOrder(d_->stepList, d_->frequencyBoxes[kOffsetBox]);
  setTabOrder(d_->frequencyBoxes[kOffsetBox], d_->duplexList);
  setTabOrder(d_->duplexList, d_->decodeList);
  setTabOrder(d_->decodeList, d_->encodeList);
  setTabOrder(d_->encodeList, d_->moreButton);

  // Connected only after the lists are filled: the first item added to an empty list makes it
  // current and fires this signal, which would store a step or tone nobody chose.
  connect(d_->stepList, &QComboBox::currentIndexChanged, this, [this] { d_->storeStep(); });
  connect(d_->duplexList, &QComboBox::currentIndexChanged, this, [this] { d_->storeDuplex(); });
  connect(d_->decodeList, &QComboBox::currentIndexChanged, this, [this] { d_->storeTone(true); });
  connect(d_->encodeList, &QComboBox::currentIndexChanged, this, [this] { d_->storeTone(false); });

  d_->relabel();
  // Shown only: checking and storing waits for the first refresh, when the window can warn.
  d_->showRecord();
}

// Members are destroyed before the base class deletes the child widgets. The connections use the
// row as their context, so they would still be live in between.
VfoRow::~VfoRow() {
  // The lists outlive the private part their handlers use.
  for (QComboBox* list : {d_->stepList, d_->duplexList, d_->decodeList, d_->encodeList})
    list->disconnect(this);
}

// Only texts change here. The chosen entries keep their indexes, so nothing is stored.
void VfoRow::setLanguage(Language language) {
  d_->language = language;
  d_->relabel();
}

// Copies the record into the widgets and never writes to the image. Both flag assignments must
// enclose the list changes, or showing a record would store it again and report an edit.
void VfoRow::Private::showRecord() {
  const RadioImage& image = document->image();
  const ConstChannelRecord vfo = Vfo(image);
  refreshing = true;
  frequencyBoxes[kReceiveBox]->setText(QString::fromStdString(FormatMHz(vfo.rxFreq())));
  frequencyBoxes[kOffsetBox]->setText(QString::fromStdString(FormatMHz(vfo.offsetFreq())));
  stepList->setCurrentIndex(VfoStep(image));
  duplexList->setCurrentIndex(static_cast<int>(VfoDuplex(image)));
  decodeList->setCurrentIndex(ToneIndex(vfo.decode()));
  encodeList->setCurrentIndex(ToneIndex(vfo.encode()));
  refreshing = false;
}

// Works on the image first and shows the result afterwards, so the corrected values are already on
// display when a warning opens. Receive and offset are reported separately, which can mean two
// warnings. The copy taken at the start decides whether imageEdited is sent: a record that was
// already in order causes no signal.
void VfoRow::refreshFromImage() {
  // Whatever the record held, both frequencies leave here clamped to the band and on the raster
  // of the step shown, and are stored so.
  const RadioImage before = d_->image();
  const VfoNormalised normalised =
      NormaliseVfo(d_->image(), d_->document->bandLimits(), d_->document->maxOffset());
  d_->showRecord();
  if (normalised.receiveOutOfRange) d_->warnOutOfRange();
  if (normalised.offsetOutOfRange) d_->warnOutOfRange();
  if (!(before == d_->image())) Q_EMIT imageEdited();
}

// The lists need no part in this, since they store at the moment of choice.
void VfoRow::commitPendingEdit() {
  for (int i = 0; i < 2; ++i)
    if (d_->frequencyBoxes[i]->hasFocus()) d_->validateBox(i);
}

// Climbs from the focused widget through its parents until one carries a context, so an inner part
// of a control answers with the context of that control.
HelpContext VfoRow::helpContext() const {
  for (QWidget* w = QApplication::focusWidget(); w && w != this; w = w->parentWidget()) {
    const HelpContext context = HelpContextOf(w);
    if (context != HelpContext::None) return context;
  }
  return HelpContext::None;
}

// Returning true keeps an event from the control, false lets it through. The lists give up only
// Enter and Return; the boxes have their keys, focus changes and mouse buttons checked here.
bool VfoRow::Private::eventFilter(QObject* watched, QEvent* event) {
  auto* list = qobject_cast<QComboBox*>(watched);
  if (list) {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        FocusNext(list);
        return true;
      }
    }
    return false;
  }
  const int index = watched == frequencyBoxes[kReceiveBox]  ? kReceiveBox
                    : watched == frequencyBoxes[kOffsetBox] ? kOffsetBox
                                                            : -1;
  if (index < 0) return false;
  QLineEdit* box = frequencyBoxes[index];
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (ClassifyFrequencyKey(key) == FrequencyKey::Enter) {
        // Validated before the focus moves, so the value is stored even if no other control takes
        // the focus. The focus loss that follows validates once more, but then on the corrected
        // text.
        validateBox(index);
        FocusNext(box);
        return true;
      }
      return ConsumeFrequencyKey(box, key, kBoxLimit[index]);
    }
    case QEvent::FocusIn:
      // Select after the mouse press has placed the caret.
      QTimer::singleShot(0, box, [box] { box->selectAll(); });
      return false;
    case QEvent::FocusOut: {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      // A menu or another window taking the focus is not the user leaving the box.
      if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
        validateBox(index);
      return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
      // Only the left button acts on the boxes; the others show no menu at all.
      return static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton;
    default:
      return false;
  }
}

// Stores the text of one box by the rule for that box: receive is held to the band limits, offset
// to the largest offset. The box is rewritten even when the text was accepted, so it shows the
// stored value in its usual form. imageEdited goes out last, with the flag cleared and the box
// final, and only if the image differs from the copy made before.
void VfoRow::Private::validateBox(int index) {
  if (validating) return;
  validating = true;
  QLineEdit* box = frequencyBoxes[index];
  const std::string text = box->text().toStdString();
  const RadioImage before = image();
  const CorrectedFreq corrected = index == kReceiveBox
                                      ? StoreVfoReceiveText(image(), document->bandLimits(), text)
                                      : StoreVfoOffsetText(image(), document->maxOffset(), text);
  if (corrected.outOfRange) warnOutOfRange();
  box->setText(QString::fromStdString(FormatMHz(corrected.value)));
  validating = false;
  if (!(before == image())) Q_EMIT q->imageEdited();
}

// The step must be in the image before the boxes are validated: the functions that store their
// texts are given no step and can find it only there. One choice can send imageEdited up to three
// times, once for the step and once for each frequency that changes.
void VfoRow::Private::storeStep() {
  if (refreshing) return;
  const int step = stepList->currentIndex();
  // Index -1 means that no entry is current, so there is nothing to store.
  if (step < 0) return;
  StoreVfoStep(image(), step);
  Q_EMIT q->imageEdited();
  validateBox(kReceiveBox);
  validateBox(kOffsetBox);
}

void VfoRow::Private::storeDuplex() {
  if (refreshing) return;
  const int duplex = duplexList->currentIndex();
  if (duplex < 0) return;
  StoreVfoDuplex(image(), static_cast<Duplex>(duplex));
  Q_EMIT q->imageEdited();
}

void VfoRow::Private::storeTone(bool decode) {
  if (refreshing) return;
  if (decode)
    StoreVfoDecode(image(), decodeList->currentIndex());
  else
    StoreVfoEncode(image(), encodeList->currentIndex());
  Q_EMIT q->imageEdited();
}

// Parented to the whole window rather than to the row. OK is the only button, so the answer is not
// looked at.
void VfoRow::Private::warnOutOfRange() {
  prompter->ask(q->window(), Prompt{QMessageBox::Warning, ProductName(),
                                    UiText(TextId::FrequencyOutOfRange, language), QMessageBox::Ok,
                                    QMessageBox::Ok});
}

// Needs the lists filled and the button created, so the constructor calls it late. In the tone
// lists only entry 0, the word for no tone, is replaced.
void VfoRow::Private::relabel() {
  q->setTitle(UiText(TextId::Vfo, language));
  for (int i = 0; i < 6; ++i) captions[i]->setText(UiText(kLabelIds[i], language));
  duplexList->setItemText(0, UiText(TextId::DuplexOff, language));
  duplexList->setItemText(1, UiText(TextId::Plus, language));
  duplexList->setItemText(2, UiText(TextId::Minus, language));
  decodeList->setItemText(0, UiText(TextId::None, language));
  encodeList->setItemText(0, UiText(TextId::None, language));
  moreButton->setText(UiText(TextId::ButtonMore, language));
}

}  // namespace zr518
