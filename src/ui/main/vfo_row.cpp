#include "ui/main/vfo_row.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <array>

#include "model/channel_table.h"
#include "ui/common/frequency_keys.h"
#include "ui/common/object_names.h"
#include "ui/common/tone_popup.h"
#include "ui/common/window_texts.h"
#include "ui/grid/cell_editors.h"

namespace zr518 {

namespace {

constexpr int kReceiveBox = 0;
constexpr int kOffsetBox = 1;
// Longest text each box takes by typing.
constexpr int kBoxLimit[2] = {9, 8};
constexpr int kBoxHelp[2] = {7001, 7003};

// Enter moves on like Tab does.
void FocusNext(QWidget* widget) {
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &tab);
}

constexpr std::array<TextId, 6> kLabelIds = {TextId::RxFreq, TextId::Step,   TextId::OffsetFreq,
                                             TextId::Duplex, TextId::Decode, TextId::Encode};

}  // namespace

class VfoRow::Private : public QObject {
 public:
  Private(VfoRow* row, Document& document, Language language)
      : q(row), document(&document), language(language) {}

  bool eventFilter(QObject* watched, QEvent* event) override;
  void showRecord();
  void validateBox(int index);
  void storeStep();
  void storeDuplex();
  void storeTone(bool decode);
  void warnOutOfRange();
  void fillToneList(QComboBox* list);
  void relabel();
  int raster() const { return RasterForStep(std::max(0, cboVfoStep->currentIndex())); }
  RadioImage& image() { return document->image(); }

  VfoRow* q;
  Document* document;
  Language language;
  std::function<void(const QString&)> warn;
  std::array<QLabel*, 6> lblVFO{};
  std::array<QLineEdit*, 2> txtVfoFreq{};
  QComboBox* cboVfoStep = nullptr;
  QComboBox* cboVfoDuplex = nullptr;
  QComboBox* cboVfoDeCode = nullptr;
  QComboBox* cboVfoEncode = nullptr;
  QPushButton* command1 = nullptr;
  bool validating = false;
  bool refreshing = false;
};

VfoRow::VfoRow(Document& document, Language language, QWidget* parent)
    : QGroupBox(parent), d_(std::make_unique<Private>(this, document, language)) {
  setObjectName(objname::kVfoRow);
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(6, 2, 6, 4);
  layout->setHorizontalSpacing(6);
  layout->setVerticalSpacing(1);

  for (int i = 0; i < 6; ++i) {
    d_->lblVFO[i] = new QLabel(this);
    d_->lblVFO[i]->setObjectName(objname::kVfoLabelPrefix + QString::number(i));
    layout->addWidget(d_->lblVFO[i], 0, i);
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
    box->setProperty("helpContext", kBoxHelp[i]);
    box->installEventFilter(d_.get());
    // Room for a whole "000.00000" in any language, whatever the labels above take.
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("000.00000")) +
                         box->fontMetrics().averageCharWidth() * 2);
    d_->txtVfoFreq[i] = box;
  }
  // The receive frequency is set in the VFO dialog; here it is shown and confirmed only.
  d_->txtVfoFreq[kReceiveBox]->setReadOnly(true);

  d_->cboVfoStep = new QComboBox(this);
  d_->cboVfoStep->setObjectName(objname::kVfoStep);
  for (std::string_view step : kStepList)
    d_->cboVfoStep->addItem(QString::fromLatin1(step.data(), static_cast<qsizetype>(step.size())));
  d_->cboVfoStep->setProperty("helpContext", 7002);

  d_->cboVfoDuplex = new QComboBox(this);
  d_->cboVfoDuplex->setObjectName(objname::kVfoDuplex);
  for (int i = 0; i < 3; ++i) d_->cboVfoDuplex->addItem(QString());
  d_->cboVfoDuplex->setProperty("helpContext", 7004);

  d_->cboVfoDeCode = new QComboBox(this);
  d_->cboVfoDeCode->setObjectName(objname::kVfoDecode);
  d_->cboVfoDeCode->setProperty("helpContext", 7005);
  d_->cboVfoEncode = new QComboBox(this);
  d_->cboVfoEncode->setObjectName(objname::kVfoEncode);
  d_->fillToneList(d_->cboVfoDeCode);
  d_->fillToneList(d_->cboVfoEncode);

  for (QComboBox* list : {d_->cboVfoStep, d_->cboVfoDuplex, d_->cboVfoDeCode, d_->cboVfoEncode}) {
    list->setContextMenuPolicy(Qt::PreventContextMenu);
    list->installEventFilter(d_.get());
  }

  layout->addWidget(d_->txtVfoFreq[kReceiveBox], 1, 0);
  layout->addWidget(d_->cboVfoStep, 1, 1);
  layout->addWidget(d_->txtVfoFreq[kOffsetBox], 1, 2);
  layout->addWidget(d_->cboVfoDuplex, 1, 3);
  layout->addWidget(d_->cboVfoDeCode, 1, 4);
  layout->addWidget(d_->cboVfoEncode, 1, 5);

  // The VFO dialog does not exist yet: the button stays disabled rather than doing nothing.
  d_->command1 = new QPushButton(this);
  d_->command1->setObjectName(objname::kVfoMoreButton);
  d_->command1->setEnabled(false);
  layout->addWidget(d_->command1, 1, 6);
  connect(d_->command1, &QPushButton::clicked, this, [this] {
    commitPendingEdit();
    Q_EMIT moreRequested();
  });

  setTabOrder(d_->txtVfoFreq[kReceiveBox], d_->cboVfoStep);
  setTabOrder(d_->cboVfoStep, d_->txtVfoFreq[kOffsetBox]);
  setTabOrder(d_->txtVfoFreq[kOffsetBox], d_->cboVfoDuplex);
  setTabOrder(d_->cboVfoDuplex, d_->cboVfoDeCode);
  setTabOrder(d_->cboVfoDeCode, d_->cboVfoEncode);
  setTabOrder(d_->cboVfoEncode, d_->command1);

  connect(d_->cboVfoStep, &QComboBox::currentIndexChanged, this, [this] { d_->storeStep(); });
  connect(d_->cboVfoDuplex, &QComboBox::currentIndexChanged, this, [this] { d_->storeDuplex(); });
  connect(d_->cboVfoDeCode, &QComboBox::currentIndexChanged, this, [this] { d_->storeTone(true); });
  connect(d_->cboVfoEncode, &QComboBox::currentIndexChanged, this,
          [this] { d_->storeTone(false); });

  d_->relabel();
  // Shown only: checking and storing waits for the first refresh, when the window can warn.
  d_->showRecord();
}

VfoRow::~VfoRow() {
  // The lists outlive the private part their handlers use.
  for (QComboBox* list : {d_->cboVfoStep, d_->cboVfoDuplex, d_->cboVfoDeCode, d_->cboVfoEncode})
    list->disconnect(this);
}

void VfoRow::setLanguage(Language language) {
  d_->language = language;
  d_->relabel();
}

void VfoRow::setWarningHandler(std::function<void(const QString&)> warn) {
  d_->warn = std::move(warn);
}

void VfoRow::setMoreEnabled(bool enabled) { d_->command1->setEnabled(enabled); }

void VfoRow::Private::showRecord() {
  const RadioImage& image = document->image();
  const ConstChannelRecord vfo = Vfo(image);
  refreshing = true;
  txtVfoFreq[kReceiveBox]->setText(QString::fromStdString(FormatMHz(vfo.rxFreq())));
  txtVfoFreq[kOffsetBox]->setText(QString::fromStdString(FormatMHz(vfo.offsetFreq())));
  cboVfoStep->setCurrentIndex(VfoStep(image));
  cboVfoDuplex->setCurrentIndex(VfoDuplex(image));
  cboVfoDeCode->setCurrentIndex(ToneIndex(vfo.decode()));
  cboVfoEncode->setCurrentIndex(ToneIndex(vfo.encode()));
  refreshing = false;
}

void VfoRow::refreshFromImage() {
  d_->showRecord();
  // Whatever the record held, both frequencies leave here clamped to the band and on the raster
  // of the step shown, and are stored so.
  d_->validateBox(kReceiveBox);
  d_->validateBox(kOffsetBox);
}

void VfoRow::commitPendingEdit() {
  for (int i = 0; i < 2; ++i)
    if (d_->txtVfoFreq[i]->hasFocus()) d_->validateBox(i);
}

int VfoRow::helpContext() const {
  for (QWidget* w = QApplication::focusWidget(); w && w != this; w = w->parentWidget()) {
    const QVariant context = w->property("helpContext");
    if (context.isValid()) return context.toInt();
  }
  return 0;
}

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
  const int index = watched == txtVfoFreq[kReceiveBox]  ? kReceiveBox
                    : watched == txtVfoFreq[kOffsetBox] ? kOffsetBox
                                                        : -1;
  if (index < 0) return false;
  QLineEdit* box = txtVfoFreq[index];
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (ClassifyFrequencyKey(key) == FrequencyKey::Enter) {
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

void VfoRow::Private::validateBox(int index) {
  if (validating) return;
  validating = true;
  QLineEdit* box = txtVfoFreq[index];
  const std::string text = box->text().toStdString();
  const CorrectedFreq corrected = index == kReceiveBox
                                      ? CorrectVfoReceive(text, document->bandLimits(), raster())
                                      : CorrectVfoOffset(text, document->maxOffset(), raster());
  if (corrected.outOfRange) warnOutOfRange();
  box->setText(QString::fromStdString(FormatMHz(corrected.value)));
  ChannelRecord vfo = Vfo(image());
  const RadioImage before = image();
  if (index == kReceiveBox)
    vfo.setRxFreq(corrected.value);
  else
    vfo.setOffsetFreq(corrected.value);
  validating = false;
  if (!(before == image())) Q_EMIT q->imageEdited();
}

void VfoRow::Private::storeStep() {
  if (refreshing) return;
  const int step = cboVfoStep->currentIndex();
  if (step < 0) return;
  Vfo(image()).setLowNibble13(step);
  Q_EMIT q->imageEdited();
  validateBox(kReceiveBox);
  validateBox(kOffsetBox);
}

void VfoRow::Private::storeDuplex() {
  if (refreshing) return;
  const int duplex = cboVfoDuplex->currentIndex();
  if (duplex < 0) return;
  Vfo(image()).setDuplex(duplex);
  Q_EMIT q->imageEdited();
}

void VfoRow::Private::storeTone(bool decode) {
  if (refreshing) return;
  QComboBox* list = decode ? cboVfoDeCode : cboVfoEncode;
  const TonePair pair = ToneFromIndex(list->currentIndex());
  ChannelRecord vfo = Vfo(image());
  if (decode)
    vfo.setDecode(pair);
  else
    vfo.setEncode(pair);
  Q_EMIT q->imageEdited();
}

void VfoRow::Private::warnOutOfRange() {
  const QString text = UiText(TextId::FrequencyOutOfRange, language);
  if (warn) {
    warn(text);
    return;
  }
  QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kProductName.data(), 5), text,
                  QMessageBox::Ok, q);
  box.exec();
}

void VfoRow::Private::fillToneList(QComboBox* list) {
  // One addItems call: item by item, two 265-entry lists cost a noticeable part of start-up.
  QStringList items;
  items.reserve(kToneCount);
  for (const std::string& tone : ToneList(language)) items.append(QString::fromStdString(tone));
  list->addItems(items);
  UseScrollingPopup(list);
}

void VfoRow::Private::relabel() {
  q->setTitle(UiText(TextId::Vfo, language));
  for (int i = 0; i < 6; ++i) lblVFO[i]->setText(UiText(kLabelIds[i], language));
  cboVfoDuplex->setItemText(0, UiText(TextId::DuplexOff, language));
  cboVfoDuplex->setItemText(1, UiText(TextId::Plus, language));
  cboVfoDuplex->setItemText(2, UiText(TextId::Minus, language));
  cboVfoDeCode->setItemText(0, UiText(TextId::None, language));
  cboVfoEncode->setItemText(0, UiText(TextId::None, language));
  command1->setText(UiText(TextId::ButtonMore, language));
}

}  // namespace zr518
