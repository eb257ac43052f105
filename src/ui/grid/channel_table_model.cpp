// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/grid/channel_table_model.h"

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>

#include "edit/channel_fields.h"
#include "edit/channel_rules.h"
#include "model/channel_table.h"
#include "ui/common/window_texts.h"

namespace zr518 {

namespace {

// Presents the channel records as a flat table, one row per channel, without keeping cell values
// of its own. Each read builds its text from the document's image in the current language, so
// after a change to the image it is enough to emit dataChanged for the rows concerned, and the
// views ask again. Edits come in through setData, which picks the rule for the column, refreshes
// the row and reports whether the image really changed. The header texts here are indexed by
// column number, so their order must follow the grid columns.
constexpr TextId kHeaderIds[kGridColumns] = {
    TextId::ChannelShort, TextId::RxFreq, TextId::TxFreq, TextId::Decode, TextId::Encode,
    TextId::TxPower,      TextId::Scan,   TextId::Name,   TextId::Duplex, TextId::OffsetFreq,
    TextId::WideNarrow,   TextId::Option, TextId::Bcl,    TextId::Vox,    TextId::TxStop};

// Frequencies and tones read best right-aligned, the short words centred.
Qt::Alignment ColumnAlignment(int column) {
  switch (column) {
    case kColRx:
    case kColTx:
    case kColDecode:
    case kColEncode:
    case kColOffset:
      return Qt::AlignRight | Qt::AlignVCenter;
    case kColName:
      return Qt::AlignLeft | Qt::AlignVCenter;
    default:
      return Qt::AlignCenter;
  }
}

}  // namespace

// Only a pointer to the document is kept, so the document must outlive the model.
ChannelTableModel::ChannelTableModel(Document& document, Language language, QObject* parent)
    : QAbstractTableModel(parent), document_(&document), language_(language) {}

void ChannelTableModel::setLanguage(Language language) {
  // Changed before the signals go out, because views answer them by reading the texts again. The
  // rows follow the header since cell texts depend on the language too.
  language_ = language;
  Q_EMIT headerDataChanged(Qt::Horizontal, 0, kGridColumns - 1);
  refreshAll();
}

void ChannelTableModel::refreshAll() { refreshChannels(1, kChannelCount); }

void ChannelTableModel::refreshChannel(int channel) { refreshChannels(channel, channel); }

void ChannelTableModel::refreshChannels(int first, int last) {
  first = std::max(first, 1);
  last = std::min(last, kChannelCount);
  // Channel 0, the grid's value before the first change, gives the range 1..0 after clamping and
  // so emits nothing.
  if (first > last) return;
  Q_EMIT dataChanged(cell(first, 0), cell(last, kGridColumns - 1));
}

QString ChannelTableModel::cellText(int channel, int column) const {
  if (channel < 1 || channel > kChannelCount || column < kColRx || column >= kGridColumns)
    return QString();
  if (IsExtraColumn(column)) {
    return QString::fromStdString(
        ChannelFieldText(document_->image(), channel, FieldOfColumn(column), language_));
  }
  // The row texts start at kColRx, without the channel number, so column 1 is entry 0. The columns
  // beyond Scan aren't among them and are answered above.
  const ChannelRowTexts row = ChannelRow(document_->image(), channel, language_);
  return QString::fromStdString(row[static_cast<std::size_t>(column - 1)]);
}

int ChannelTableModel::rowCount(const QModelIndex& parent) const {
  // A table has no child rows, so Qt expects 0 for any valid parent.
  return parent.isValid() ? 0 : kChannelCount;
}

int ChannelTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kGridColumns;
}

QVariant ChannelTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= kChannelCount || index.column() >= kGridColumns)
    return QVariant();
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      if (column == kColChannel) return QString::number(channelOf(index));
      // Display and edit roles share one text, so an editor starts from what the cell shows.
      return cellText(channelOf(index), column);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(ColumnAlignment(column));
    case Qt::BackgroundRole:
      // The channel number column is a fixed label column: painted like the header.
      if (column == kColChannel) return QGuiApplication::palette().brush(QPalette::Button);
      return QVariant();
    case Qt::ForegroundRole:
      if (column == kColChannel) return QGuiApplication::palette().brush(QPalette::ButtonText);
      return QVariant();
    default:
      return QVariant();
  }
}

QVariant ChannelTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal) {
    if (section < 0 || section >= kGridColumns) return QVariant();
    if (role == Qt::DisplayRole) return FromUtf8(Text(kHeaderIds[section], language_));
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return QVariant();
  }
  // The vertical header counts from 1, as the channels do: section 0 is channel 1.
  if (role == Qt::DisplayRole) return QString::number(section + 1);
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
  return QVariant();
}

Qt::ItemFlags ChannelTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // The number column can never become current: the view's navigation skips disabled cells.
  if (index.column() == kColChannel) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

// Stores one edited cell. False means that nothing was tried: another role, the number column, or
// an unused channel in a column other than the two frequencies. True doesn't promise a change, as
// it is also returned for a value out of range or equal to the old one.
bool ChannelTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid() || index.column() == kColChannel) return false;
  const int channel = channelOf(index);
  const int column = index.column();
  RadioImage& image = document_->image();
  // A full copy of the image, compared at the end, so that confirming an editor without a change
  // doesn't report an edit.
  const RadioImage before = image;
  const ChannelField field = FieldOfColumn(column);
  bool outOfRange = false;
  // Tested before the in-use check, because a frequency is the one thing an unused channel
  // accepts.
  if (column == kColRx || column == kColTx) {
    outOfRange = ApplyChannelFrequencyText(image, document_->bandLimits(), channel, field,
                                           value.toString().toStdString());
  } else if (!IsChannelInUse(image, channel)) {
    return false;
  } else if (column == kColName || column == kColOffset) {
    // Name and offset arrive as typed text, while the other columns beyond Scan deliver the number
    // of a choice. This branch therefore has to come before the IsExtraColumn test.
    outOfRange = ApplyChannelFieldText(image, document_->bandLimits(), channel, field,
                                       value.toString().toStdString());
  } else if (IsExtraColumn(column)) {
    outOfRange =
        ApplyChannelFieldChoice(image, document_->bandLimits(), channel, field, value.toInt());
  } else if (column == kColDecode || column == kColEncode) {
    // A tone comes either as text, looked up in the current language, or directly as a number.
    // Text that isn't found is handed on as -1.
    int tone = -1;
    if (value.typeId() == QMetaType::QString)
      tone = FindTone(value.toString().toStdString(), language_).value_or(-1);
    else
      tone = value.toInt();
    ApplyChannelTone(image, channel, field, tone);
  } else if (column == kColPower) {
    // The word is compared in the model's language; any text other than the one for High sets Low.
    // Scan below works the same way with Yes.
    const bool high = value.toString() == FromUtf8(Text(TextId::High, language_));
    ApplyChannelPower(image, channel, high ? TxPower::High : TxPower::Low);
  } else {
    ApplyChannelScan(image, channel, value.toString() == FromUtf8(Text(TextId::Yes, language_)));
  }
  if (outOfRange) Q_EMIT frequencyOutOfRange();
  // Runs for out-of-range input as well, so the cell goes back to showing what the image holds
  // rather than what was typed.
  refreshChannel(channel);
  if (!(before == image)) Q_EMIT imageEdited();
  return true;
}

}  // namespace zr518
