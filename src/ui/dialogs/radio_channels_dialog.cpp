// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/radio_channels_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/common/cell_value_editor.h"
#include "ui/common/frequency_keys.h"
#include "ui/common/icons.h"
#include "ui/common/object_names.h"
#include "ui/common/twips.h"
#include "ui/common/window_texts.h"
#include "ui/dialogs/dialog_support.h"

namespace zr518 {
namespace {

// Edits a working copy of the broadcast channels that the constructor reads from the document's
// image. A key typed in the grid opens the floating cell editor, whose commit goes through
// takeFrequency into channels_, and showChannel then redraws the cell from there. The document
// stays untouched until OK runs store, which closes any open edit, picks up the current channel
// from the combo box and writes the whole set back. Cancel or Escape simply drops the copy.
constexpr HelpContext kHelpContext = HelpContext::BroadcastRadio;
constexpr int kNumberColumn = 0;
constexpr int kFrequencyColumn = 1;
// Fewer rows than there are channels: the grid's fixed height is computed from this, and the rest
// is reached with the scroll bar.
constexpr int kVisibleRows = 10;

// A frequency of 0 marks an empty channel and shows as a blank cell. takeFrequency is the
// counterpart: text that yields no frequency is stored as 0.
QString CellText(Freq f) { return f == 0 ? QString() : QString::fromStdString(FormatMHz(f)); }

}  // namespace

RadioChannelsDialog::RadioChannelsDialog(Document& document, Prompter& prompter, Language language,
                                         QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      document_(document),
      prompter_(prompter),
      language_(language),
      channels_(ReadBroadcastChannels(document.image())) {
  auto text = [this](TextId id) { return UiText(id, language_); };
  setObjectName(QString::fromLatin1(objname::kRadioDialog));
  setModal(true);
  setWindowTitle(text(TextId::Radio));
  setWindowIcon(MakeIcon(ToolIcon::Application));

  auto* frame = new QGroupBox(text(TextId::Radio) + text(TextId::Channel), this);
  frame->setObjectName(QString::fromLatin1(objname::kRadioFrame));
  currentChannel_ = new QComboBox(frame);
  currentChannel_->setObjectName(QString::fromLatin1(objname::kRadioChannel));
  for (int c = 1; c <= kBroadcastChannelCount; ++c)
    currentChannel_->addItem(text(TextId::ChannelShort) + QString::number(c));
  // The stored current channel counts from 0 like the combo box index, while the captions added
  // above count from 1: index 0 is the item ending in 1. store takes the index back unchanged.
  currentChannel_->setCurrentIndex(channels_.current);
  currentChannel_->installEventFilter(this);
  auto* channelLabel = new QLabel(text(TextId::Channel), frame);
  channelLabel->setBuddy(currentChannel_);
  auto* frameLayout = new QHBoxLayout(frame);
  frameLayout->addWidget(channelLabel);
  frameLayout->addWidget(currentChannel_);
  frameLayout->addStretch();

  grid_ = new QTableWidget(kBroadcastChannelCount, 2, this);
  grid_->setObjectName(QString::fromLatin1(objname::kRadioGrid));
  grid_->setHorizontalHeaderLabels(
      {text(TextId::Radio) + text(TextId::ChannelShort), text(TextId::Frequency) + "(MHz)"});
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->horizontalHeader()->setHighlightSections(false);
  // The header item exists only once setHorizontalHeaderLabels has run; before that
  // horizontalHeaderItem returns null.
  grid_->horizontalHeaderItem(kFrequencyColumn)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The design widths, or wider where a header text would not fit (the English one in a large
  // font).
  QHeaderView* header = grid_->horizontalHeader();
  grid_->setColumnWidth(
      kNumberColumn, std::max(TwipsToPixels(1000, this), header->sectionSizeHint(kNumberColumn)));
  grid_->setColumnWidth(kFrequencyColumn, std::max(TwipsToPixels(1430, this),
                                                   header->sectionSizeHint(kFrequencyColumn)));
  // The table's own editing stays off because CellValueEditor does all the editing in this grid.
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Tab must leave the grid for the OK button, as the tab order below lays down, instead of
  // walking from cell to cell.
  grid_->setTabKeyNavigation(false);
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  for (int c = 0; c < kBroadcastChannelCount; ++c) {
    // The number column is a header: it never becomes current.
    auto* number = new QTableWidgetItem(QString::number(c + 1));
    number->setFlags(Qt::NoItemFlags);
    number->setTextAlignment(Qt::AlignCenter);
    // An item without flags is drawn as disabled, so the active button colours are set explicitly
    // to make the column look like a header.
    number->setForeground(palette().brush(QPalette::Active, QPalette::ButtonText));
    number->setBackground(palette().brush(QPalette::Active, QPalette::Button));
    grid_->setItem(c, kNumberColumn, number);
    auto* frequency = new QTableWidgetItem;
    frequency->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    frequency->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid_->setItem(c, kFrequencyColumn, frequency);
    // Needs the frequency item already placed in the grid, since showChannel fetches it by row and
    // column.
    showChannel(c);
  }
  grid_->setCurrentCell(0, kFrequencyColumn);
  // Moves the selection on when the number column becomes current. The nested setCurrentCell
  // raises the signal again, but with the frequency column, so it stops after one step. Row -1
  // means no current cell and is left alone.
  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
    if (row >= 0 && column == kNumberColumn) grid_->setCurrentCell(row, kFrequencyColumn);
  });
  // The scroll bar's width is counted in because its policy is always on; otherwise it would cover
  // part of the frequency column.
  const int gridWidth = grid_->frameWidth() * 2 + grid_->columnWidth(kNumberColumn) +
                        grid_->columnWidth(kFrequencyColumn) +
                        grid_->verticalScrollBar()->sizeHint().width();
  const int gridHeight = grid_->frameWidth() * 2 + grid_->horizontalHeader()->sizeHint().height() +
                         kVisibleRows * grid_->verticalHeader()->defaultSectionSize();
  grid_->setFixedSize(gridWidth, gridHeight);

  // Comes after the grid is filled, since the editor attaches to it, and before the tab order,
  // which needs the editor's box.
  buildCellEditor();
  // Enter in the grid opens the cell editor; it never presses a button for the grid.
  const OkCancelButtons buttons =
      NewOkCancelRow(this, {text(TextId::Ok), text(TextId::Cancel), EnterKey::StaysInControls});
  // OK goes to store, not straight to accept, so that an open edit and the working copy are
  // written before the dialog closes.
  connect(buttons.box, &QDialogButtonBox::accepted, this, [this] { store(); });
  connect(buttons.box, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->addWidget(grid_, 0, Qt::AlignHCenter);
  layout->addWidget(buttons.box);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Enter in the editor sends a Tab: it leads back to the grid, which closes the editor.
  QWidget::setTabOrder(currentChannel_, cellEditor_->box());
  QWidget::setTabOrder(cellEditor_->box(), grid_);
  QWidget::setTabOrder(grid_, buttons.ok);
  QWidget::setTabOrder(buttons.ok, buttons.cancel);
  InstallDialogHelp(this, kHelpContext, language_, prompter_);
  grid_->setFocus();
}

void RadioChannelsDialog::buildCellEditor() {
  CellValueEditor::Rules rules;
  rules.boxName = objname::kRadioCellEditor;
  rules.alignment = Qt::AlignLeft | Qt::AlignVCenter;
  rules.leftInset = TwipsToPixels(50, this);
  rules.editable = [](const QModelIndex& cell) { return cell.column() == kFrequencyColumn; };
  // The text returned here is what the editor opens with, and an empty string keeps it closed.
  // Typing 8 on a cell starts an edit holding "8", replacing the old value, while a letter or a
  // lone point does nothing.
  rules.openingText = [](const QKeyEvent* key) {
    // The point alone would only make a cell that stores nothing: it opens nothing.
    const QString typed = FrequencyKeyCharacter(key);
    return ClassifyFrequencyKey(key) == FrequencyKey::Character && typed != QStringLiteral(".")
               ? typed
               : QString();
  };
  rules.boxKey = [](QLineEdit* box, const QKeyEvent* key) {
    return ConsumeFrequencyKey(box, key, box->maxLength());
  };
  // The grid row is the channel index, as the constructor makes one row per channel in order.
  rules.commit = [this](const QModelIndex& cell, const QString& typed) {
    takeFrequency(cell.row(), typed);
  };
  // Escape is the dialog's Cancel even while a cell is edited.
  rules.escapeEndsEdit = false;
  rules.tabReturnsToGrid = true;
  cellEditor_ = new CellValueEditor(std::move(rules), this);
  cellEditor_->attach(grid_);
}

// Draws from channels_, not from what was typed, so after an edit the cell shows the stored value
// as FormatMHz writes it, including a clamped one.
void RadioChannelsDialog::showChannel(int channel) {
  grid_->item(channel, kFrequencyColumn)
      ->setText(CellText(channels_.freq[static_cast<std::size_t>(channel)]));
}

int RadioChannelsDialog::editedChannel() const {
  return cellEditor_->editing() ? cellEditor_->editedCell().row() : -1;
}

// Ends an edit: text that parses gives its frequency, clamped if it was out of range, and text
// that does not parse empties the channel. The result goes into the working copy only.
void RadioChannelsDialog::takeFrequency(int channel, const QString& typed) {
  const QByteArray text = typed.toLatin1();
  Freq f = 0;
  if (const auto entry =
          BroadcastFrequencyFromText(std::string_view(text.constData(), text.size()))) {
    // Clamping is not a refusal: the user is told, and the adjusted frequency is stored all the
    // same.
    if (entry->clamped) WarnUser(prompter_, this, UiText(TextId::FrequencyOutOfRange, language_));
    f = entry->freq;
  }
  channels_.freq[static_cast<std::size_t>(channel)] = f;
  showChannel(channel);
}

void RadioChannelsDialog::store() {
  // Must come first: a cell still being edited reaches channels_ only through this commit, and the
  // write below would otherwise save its old value. The commit may bring up the out-of-range
  // warning.
  cellEditor_->commitEdit();
  channels_.current = currentChannel_->currentIndex();
  WriteBroadcastChannels(document_.image(), channels_);
  accept();
}

// Enter in the channel combo box moves the focus on. Returning true swallows the key, so it does
// not travel up to the dialog, where it could press a default button.
bool RadioChannelsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == currentChannel_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      FocusNext(currentChannel_);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace zr518
