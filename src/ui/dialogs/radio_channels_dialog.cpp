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
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/common/frequency_keys.h"
#include "ui/common/icons.h"
#include "ui/common/object_names.h"
#include "ui/common/twips.h"
#include "ui/common/window_texts.h"
#include "ui/dialogs/dialog_support.h"

namespace zr518 {
namespace {

constexpr HelpContext kHelpContext = HelpContext::BroadcastRadio;
constexpr int kNumberColumn = 0;
constexpr int kFrequencyColumn = 1;
constexpr int kVisibleRows = 10;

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
  grid_->horizontalHeaderItem(kFrequencyColumn)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The design widths, or wider where a header text would not fit (the English one in a large
  // font).
  QHeaderView* header = grid_->horizontalHeader();
  grid_->setColumnWidth(
      kNumberColumn, std::max(TwipsToPixels(1000, this), header->sectionSizeHint(kNumberColumn)));
  grid_->setColumnWidth(kFrequencyColumn, std::max(TwipsToPixels(1430, this),
                                                   header->sectionSizeHint(kFrequencyColumn)));
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setTabKeyNavigation(false);
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  for (int c = 0; c < kBroadcastChannelCount; ++c) {
    // The number column is a header: it never becomes current.
    auto* number = new QTableWidgetItem(QString::number(c + 1));
    number->setFlags(Qt::NoItemFlags);
    number->setTextAlignment(Qt::AlignCenter);
    number->setForeground(palette().brush(QPalette::Active, QPalette::ButtonText));
    number->setBackground(palette().brush(QPalette::Active, QPalette::Button));
    grid_->setItem(c, kNumberColumn, number);
    auto* frequency = new QTableWidgetItem;
    frequency->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    frequency->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid_->setItem(c, kFrequencyColumn, frequency);
    showChannel(c);
  }
  grid_->setCurrentCell(0, kFrequencyColumn);
  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
    if (row >= 0 && column == kNumberColumn) grid_->setCurrentCell(row, kFrequencyColumn);
  });
  const int gridWidth = grid_->frameWidth() * 2 + grid_->columnWidth(kNumberColumn) +
                        grid_->columnWidth(kFrequencyColumn) +
                        grid_->verticalScrollBar()->sizeHint().width();
  const int gridHeight = grid_->frameWidth() * 2 + grid_->horizontalHeader()->sizeHint().height() +
                         kVisibleRows * grid_->verticalHeader()->defaultSectionSize();
  grid_->setFixedSize(gridWidth, gridHeight);
  grid_->installEventFilter(this);
  grid_->viewport()->installEventFilter(this);

  cellEditor_ = new QLineEdit(grid_->viewport());
  cellEditor_->setObjectName(QString::fromLatin1(objname::kRadioCellEditor));
  cellEditor_->setFrame(false);
  cellEditor_->setContextMenuPolicy(Qt::NoContextMenu);
  cellEditor_->setAcceptDrops(false);
  cellEditor_->setAttribute(Qt::WA_InputMethodEnabled, false);
  cellEditor_->hide();
  cellEditor_->installEventFilter(this);
  connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeEditor(); });

  // Enter in the grid opens the cell editor; it never presses a button for the grid.
  const OkCancelButtons buttons =
      NewOkCancelRow(this, {text(TextId::Ok), text(TextId::Cancel), EnterKey::StaysInControls});
  connect(buttons.box, &QDialogButtonBox::accepted, this, [this] { store(); });
  connect(buttons.box, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->addWidget(grid_, 0, Qt::AlignHCenter);
  layout->addWidget(buttons.box);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Enter in the editor sends a Tab: it leads back to the grid, which closes the editor.
  QWidget::setTabOrder(currentChannel_, cellEditor_);
  QWidget::setTabOrder(cellEditor_, grid_);
  QWidget::setTabOrder(grid_, buttons.ok);
  QWidget::setTabOrder(buttons.ok, buttons.cancel);
  InstallDialogHelp(this, kHelpContext, language_, prompter_);
  grid_->setFocus();
}

void RadioChannelsDialog::showChannel(int channel) {
  grid_->item(channel, kFrequencyColumn)
      ->setText(CellText(channels_.freq[static_cast<std::size_t>(channel)]));
}

void RadioChannelsDialog::openEditor(const QString& typedDigit) {
  const QModelIndex current = grid_->currentIndex();
  if (!current.isValid() || current.column() != kFrequencyColumn) return;
  editedChannel_ = current.row();
  placeEditor();
  if (typedDigit.isEmpty()) {
    cellEditor_->setText(grid_->item(editedChannel_, kFrequencyColumn)->text());
    cellEditor_->selectAll();
  } else {
    cellEditor_->setText(typedDigit);
    cellEditor_->end(false);
  }
  cellEditor_->show();
  cellEditor_->setFocus();
}

void RadioChannelsDialog::placeEditor() {
  if (editedChannel_ < 0) return;
  const QRect cell = grid_->visualRect(grid_->model()->index(editedChannel_, kFrequencyColumn));
  const int inset = TwipsToPixels(50, this);
  cellEditor_->setGeometry(cell.x() + inset, cell.y(), cell.width() - inset, cell.height());
}

void RadioChannelsDialog::closeEditor() {
  if (closing_ || editedChannel_ < 0) return;
  closing_ = true;
  const QByteArray typed = cellEditor_->text().toLatin1();
  Freq f = 0;
  if (const auto entry =
          BroadcastFrequencyFromText(std::string_view(typed.constData(), typed.size()))) {
    if (entry->clamped) WarnUser(prompter_, this, UiText(TextId::FrequencyOutOfRange, language_));
    f = entry->freq;
  }
  channels_.freq[static_cast<std::size_t>(editedChannel_)] = f;
  showChannel(editedChannel_);
  editedChannel_ = -1;
  cellEditor_->clear();
  cellEditor_->hide();
  closing_ = false;
}

void RadioChannelsDialog::store() {
  closeEditor();
  channels_.current = currentChannel_->currentIndex();
  WriteBroadcastChannels(document_.image(), channels_);
  accept();
}

bool RadioChannelsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cellEditor_) {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      switch (ClassifyFrequencyKey(key)) {
        case FrequencyKey::Enter:
          FocusNext(cellEditor_);
          return true;
        case FrequencyKey::Character:
          cellEditor_->insert(FrequencyKeyCharacter(key));
          return true;
        case FrequencyKey::Editing:
        case FrequencyKey::Navigation:
        case FrequencyKey::Function:
        case FrequencyKey::Escape:
          return false;
        default:
          return true;  // refused
      }
    }
    if (event->type() == QEvent::FocusOut) {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) closeEditor();
    }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
      return static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
    return false;
  }
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const FrequencyKey kind = ClassifyFrequencyKey(key);
    if (kind == FrequencyKey::Enter) {
      openEditor();
      return true;
    }
    const QString typed = FrequencyKeyCharacter(key);
    if (kind == FrequencyKey::Character && typed != QStringLiteral(".")) {
      openEditor(typed);
      return true;
    }
    return false;
  }
  if (watched == grid_->viewport() && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    const QModelIndex at = grid_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    if (at.isValid() && at.column() == kFrequencyColumn) {
      grid_->setCurrentIndex(at);
      openEditor();
    }
    return false;
  }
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
