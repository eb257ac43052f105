/*
 * Shows the channel table in a Qt table view and keeps the cursor position as a channel number and
 * a column. The constructor creates the model, fixes row and column sizes from a layout measured
 * in twips, and connects to the selection model. From then on the currentChanged handler is what
 * stores the position in Private, where currentRow(), currentColumn() and helpContext() read it.
 * setCurrentCell() only moves Qt's current index and leaves the storing to that handler.
 */
#include "ui/main/channel_grid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <cmath>

#include "model/channel_table.h"
#include "ui/main/channel_table_model.h"

namespace zr518 {

namespace {

// Design width of the grid in twips; the columns share it less the room of the scroll bar.
constexpr int kDesignWidthTwips = 8415;
constexpr int kDesignRowHeightTwips = 240;

// A twip is 1/1440 inch, so at 96 dpi 15 twips make one pixel: a 240 twip row becomes 16 pixels.
int Pixels(double twips, const QWidget* widget) {
  return static_cast<int>(std::lround(twips * widget->logicalDpiX() / 1440.0));
}

}  // namespace

class ChannelGrid::Private {
 public:
  ChannelGrid* q;
  Document* document;
  ChannelTableModel* model;
  // A channel number counted from 1, not a model row; 0 lasts only until the constructor selects
  // the first cell.
  int currentRow = 0;
  int currentColumn = 0;
};

ChannelGrid::ChannelGrid(Document& document, Language language, QWidget* parent)
    : QTableView(parent), d_(std::make_unique<Private>()) {
  setObjectName(QStringLiteral("msgMemChannel"));
  d_->q = this;
  d_->document = &document;
  d_->model = new ChannelTableModel(document, language, this);
  setModel(d_->model);

  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);
  setWordWrap(false);
  verticalHeader()->hide();
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(
      std::max(Pixels(kDesignRowHeightTwips, this), fontMetrics().height() + 4));

  // One thirteenth of the usable width for the number column, two for each data column,
  // rounded half to even as the original layout did.
  const double usable = kDesignWidthTwips - 350;
  // usable is 8065, so the number column gets 620 twips and a data column 1241; at 96 dpi that is
  // 41 and 83 pixels.
  setColumnWidth(kColChannel, Pixels(std::nearbyint(usable / 13.0), this));
  for (int c = kColRx; c <= kColScan; ++c)
    setColumnWidth(c, Pixels(std::nearbyint(usable / 13.0 * 2.0), this));

  // Has to come after setModel(), which gives the view a new selection model, and before the first
  // setCurrentCell(), whose position would otherwise not be recorded.
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) {
            if (!current.isValid()) return;
            d_->currentRow = ChannelTableModel::channelOf(current);
            d_->currentColumn = current.column();
          });
  setCurrentCell(1, kColRx);
}

ChannelGrid::~ChannelGrid() = default;

ChannelTableModel* ChannelGrid::channelModel() const { return d_->model; }

void ChannelGrid::setLanguage(Language language) { d_->model->setLanguage(language); }

Language ChannelGrid::language() const { return d_->model->language(); }

void ChannelGrid::refreshFromImage() {
  d_->model->refreshAll();
  setCurrentCell(1, kColRx);
}

void ChannelGrid::commitPendingEdit() {}

bool ChannelGrid::isEditing() const { return false; }

int ChannelGrid::currentRow() const { return d_->currentRow; }

int ChannelGrid::currentColumn() const { return d_->currentColumn; }

// Out-of-range input moves to the nearest allowed cell instead of failing: row 0 becomes channel
// 1, and column 0 becomes RX.
void ChannelGrid::setCurrentCell(int row, int column) {
  row = std::clamp(row, 1, kChannelCount);
  column = std::clamp(column, static_cast<int>(kColRx), static_cast<int>(kColScan));
  setCurrentIndex(d_->model->cell(row, column));
}

// RX (column 1) gives 7007 and Scan (column 6) gives 7012; the number column shares the topic of
// RX.
int ChannelGrid::helpContext() const {
  if (d_->currentColumn < kColRx) return 7007;
  return 7006 + d_->currentColumn;
}

void ChannelGrid::copyChannel() {}
void ChannelGrid::pasteChannel() {}
void ChannelGrid::clearChannel() {}
void ChannelGrid::deleteChannel() {}
void ChannelGrid::insertChannel() {}
bool ChannelGrid::canPaste() const { return false; }
void ChannelGrid::resetPaste() {}

}  // namespace zr518
