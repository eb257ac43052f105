// SPDX-License-Identifier: GPL-3.0-or-later
// The channel grid's operations on whole rows: the selection of rows, copy and paste through the
// clipboard, clear, delete, insert, move and sort. The rules themselves are
// edit/list_operations.h; here they meet the selection, the clipboard and the messages.
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QMimeData>
#include <algorithm>
#include <numeric>

#include "model/channel_table.h"
#include "model/text_ids.h"
#include "storage/channel_csv.h"
#include "ui/common/window_texts.h"
#include "ui/grid/channel_grid_private.h"

namespace zr518 {

namespace {

// The program's own form on the clipboard: the rows exactly, for pasting back.
constexpr char kChannelBlockMime[] = "application/x-zr518-channels";

// The length is passed on explicitly, so zero bytes inside the encoded block don't cut it short.
QByteArray Bytes(const std::string& bytes) {
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// What Paste would find on the clipboard besides the program's own last copy.
enum class ClipboardHolds { Nothing, OwnCopy, OtherBlock, Text };

// Sorts the clipboard into four cases, the rows' own format first. copyChannel puts both that
// format and plain text on the clipboard, so testing for text first would send the grid's own copy
// down the route for text from other programs. Text of nothing but white space counts as Nothing.
ClipboardHolds LookAtClipboard(const QByteArray& ownCopy) {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard != nullptr ? clipboard->mimeData() : nullptr;
  if (data == nullptr) return ClipboardHolds::Nothing;
  const QString mime = QString::fromLatin1(kChannelBlockMime);
  if (data->hasFormat(mime)) {
    // Only equal bytes make it OwnCopy; a block with other contents, such as one copied later by
    // another instance, is OtherBlock and gets decoded.
    return data->data(mime) == ownCopy ? ClipboardHolds::OwnCopy : ClipboardHolds::OtherBlock;
  }
  if (data->hasText() && !data->text().trimmed().isEmpty()) return ClipboardHolds::Text;
  return ClipboardHolds::Nothing;
}

}  // namespace

// Returns the channels ascending and without duplicates, which callers rely on when they take
// front() and back() as the range to repaint. The result is empty only when no row is selected and
// currentRow is still 0.
std::vector<int> ChannelGrid::selectedChannels() const {
  std::vector<int> channels;
  for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
    const int channel = ChannelTableModel::channelOf(index);
    if (IsValidChannel(channel)) channels.push_back(channel);
  }
  // selectedIndexes() gives one index per cell, so a selected row brings its channel once per
  // selected column. Sorting comes first because std::unique drops only neighbouring duplicates.
  std::sort(channels.begin(), channels.end());
  channels.erase(std::unique(channels.begin(), channels.end()), channels.end());
  if (channels.empty() && IsValidChannel(d_->currentRow)) channels.push_back(d_->currentRow);
  return channels;
}

void ChannelGrid::selectChannels(int first, int last) {
  first = std::clamp(first, 1, kChannelCount);
  // last is held at first or above: 120..140 becomes 120..128, and 5..3 becomes row 5 alone.
  last = std::clamp(last, first, kChannelCount);
  // currentColumn may still be 0, the number column, whose cells are disabled and can't be
  // current.
  const int column = std::max(d_->currentColumn, static_cast<int>(kColRx));
  d_->moveCurrent(first, column);
  const QItemSelection rows(d_->model->cell(first, 0),
                            d_->model->cell(last, d_->model->columnCount() - 1));
  selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
}

void ChannelGrid::selectChannels(const std::vector<int>& channels) {
  if (channels.empty()) return;
  // Places the current cell and selects one row; the select() below then replaces that selection
  // with the full set. Each channel is a range of its own, so gaps between channels stay
  // unselected.
  selectChannels(channels.front(), channels.front());
  QItemSelection rows;
  for (const int n : channels) {
    rows.select(d_->model->cell(n, 0), d_->model->cell(n, d_->model->columnCount() - 1));
  }
  selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
  scrollTo(d_->model->cell(channels.front(), kColRx));
}

// The current cell moved by the program (after Enter, a paste, a refresh) selects its row alone,
// whatever keys are held: Ctrl still down from Ctrl+V must not make it a toggle.
QItemSelectionModel::SelectionFlags ChannelGrid::selectionCommand(const QModelIndex& index,
                                                                  const QEvent* event) const {
  if (event == nullptr) return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
  return QTableView::selectionCommand(index, event);
}

// The current cell moves; the rows selected stay selected.
void ChannelGrid::Private::moveCurrent(int row, int column) {
  q->selectionModel()->setCurrentIndex(model->cell(row, column), QItemSelectionModel::NoUpdate);
}

void ChannelGrid::showChannels(int from, int to, bool edited) {
  d_->model->refreshChannels(std::max(from, 1), std::min(to, kChannelCount));
  if (edited) Q_EMIT imageEdited();
}

// --- Paste availability ---

void ChannelGrid::Private::setPasteAvailable(bool available) {
  // The flag speaks only for the grid's own copy. With foreign text on the clipboard, setting it
  // to false leaves canPaste() true, and no signal goes out.
  pasteAvailable = available;
  announcePaste();
}

void ChannelGrid::Private::announcePaste() {
  const bool now = q->canPaste();
  if (now == clipboardOffered) return;
  // Stored before the signal, so a slot that leads back here compares with the new value and
  // doesn't announce it twice.
  clipboardOffered = now;
  Q_EMIT q->pasteAvailableChanged(now);
}

bool ChannelGrid::canPaste() const {
  switch (LookAtClipboard(d_->copiedRecords)) {
    case ClipboardHolds::OtherBlock:
    case ClipboardHolds::Text:
      return true;
    case ClipboardHolds::OwnCopy:
    case ClipboardHolds::Nothing:
      break;
  }
  // With the clipboard empty or holding the last copy, the flag decides, so rows copied earlier
  // can still be pasted from pasteBuffer after the clipboard has been emptied.
  return d_->pasteAvailable;
}

// copiedRecords is kept on purpose: the old copy on the clipboard is then still recognised as
// OwnCopy and refused through the flag. Without those bytes it would count as OtherBlock and stay
// available.
void ChannelGrid::resetPaste() { d_->setPasteAvailable(false); }

// --- The operations ---

void ChannelGrid::copyChannel() {
  const int row = d_->currentRow;
  const std::vector<int> channels = selectedChannels();
  commitPendingEdit();
  // Runs after commitPendingEdit, so a value still open in the editor is part of the copy.
  ChannelBlock block = CopyChannels(d_->image(), channels);
  if (block.empty()) return;  // only empty channels: nothing to copy, silently
  // Set before the clipboard changes, and from the same bytes, so that any look at the new
  // contents finds OwnCopy.
  d_->copiedRecords = Bytes(EncodeChannelBlock(block));
  d_->pasteBuffer = std::move(block);
  if (QClipboard* clipboard = QGuiApplication::clipboard()) {
    auto* data = new QMimeData;
    // A spreadsheet takes the tab-separated rows with the header of the channel CSV layout.
    data->setText(QString::fromStdString(WriteChannelList(d_->image(), channels, '\t')));
    data->setData(QString::fromLatin1(kChannelBlockMime), d_->copiedRecords);
    // The clipboard takes ownership of data, so it isn't deleted here.
    clipboard->setMimeData(data);
  }
  d_->moveCurrent(row, kColRx);
  setFocus();
  d_->setPasteAvailable(true);
}

void ChannelGrid::cutChannels() {
  const int row = d_->currentRow;
  commitPendingEdit();
  // With only empty channels selected, copyChannel would return silently but clearChannel would
  // still run and report an edit, so the cut ends here.
  if (CopyChannels(d_->image(), selectedChannels()).empty()) return;
  copyChannel();
  // Clears the rows just copied: copyChannel moves the current cell without touching the
  // selection, so selectedChannels() gives the same list again.
  clearChannel();
  d_->moveCurrent(row, kColRx);
}

void ChannelGrid::pasteChannel() {
  const std::vector<int> channels = selectedChannels();
  commitPendingEdit();
  if (channels.empty()) return;
  // From the first row selected down, as a spreadsheet pastes.
  const int first = channels.front();
  ChannelBlock block;
  switch (LookAtClipboard(d_->copiedRecords)) {
    case ClipboardHolds::Text:
      // Nothing is written to the image on this path; reading the text as channels is left to the
      // receiver of the signal.
      Q_EMIT channelTextPasted(QGuiApplication::clipboard()->mimeData()->text(), first);
      return;
    case ClipboardHolds::OtherBlock: {
      const QByteArray bytes =
          QGuiApplication::clipboard()->mimeData()->data(QString::fromLatin1(kChannelBlockMime));
      std::optional<ChannelBlock> decoded = DecodeChannelBlock(
          std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
      // Bytes that don't decode end the paste without a message and without a change.
      if (!decoded) return;
      block = std::move(*decoded);
      break;
    }
    case ClipboardHolds::OwnCopy:
    case ClipboardHolds::Nothing:
      if (!d_->pasteAvailable) return;
      // A copy, not a move, so the same rows can be pasted again.
      block = d_->pasteBuffer;
      break;
  }
  if (block.empty()) return;
  // Three rows pasted at channel 127 give last = 129; if PasteChannels refuses the block, the
  // warning names both numbers.
  const int last = first + static_cast<int>(block.size()) - 1;
  if (!PasteChannels(d_->image(), first, block)) {
    d_->warn(UiText(TextId::PastePastLastChannel, language()).arg(first).arg(last));
    return;
  }
  showChannels(first, last, true);
  if (last == first) {
    setCurrentCell(first, kColRx);
  } else {
    // selectChannels takes its column from currentColumn, so this has to be set first for the
    // current cell to land in kColRx.
    d_->currentColumn = kColRx;
    selectChannels(first, last);
  }
  setFocus();
}

void ChannelGrid::clearChannel() {
  const std::vector<int> channels = selectedChannels();
  commitPendingEdit();
  if (channels.empty()) return;
  ClearChannels(d_->image(), channels);
  showChannels(channels.front(), channels.back(), true);
}

void ChannelGrid::deleteChannel() {
  commitPendingEdit();
  const std::vector<int> channels = selectedChannels();
  if (channels.empty()) return;
  DeleteChannels(d_->image(), channels);
  // Repainted down to the last channel, since a deletion isn't confined to the rows selected.
  showChannels(channels.front(), kChannelCount, true);
}

void ChannelGrid::insertChannel() {
  commitPendingEdit();
  const std::vector<int> channels = selectedChannels();
  if (channels.empty()) return;
  const int count = static_cast<int>(channels.size());
  if (InsertLosesChannels(d_->image(), count)) {
    const QString question = UiText(TextId::ChannelOverflow, language()) + QLatin1Char('\n') +
                             UiText(TextId::LastChannelWillBeDeleted, language());
    // Asked before InsertChannels runs, so a refusal inserts nothing.
    if (!d_->ask(question)) return;
  }
  // As many rows go in as are selected, all at the first of them: with 5 and 9 selected, two are
  // inserted at channel 5.
  InsertChannels(d_->image(), channels.front(), count);
  showChannels(channels.front(), kChannelCount, true);
}

void ChannelGrid::moveChannels(int step) {
  const std::vector<int> channels = selectedChannels();
  const int row = d_->currentRow;
  const int column = d_->currentColumn;
  commitPendingEdit();
  if (!MoveChannels(d_->image(), channels, step)) return;
  // The range also covers the neighbour the rows move past: for channels 5..7, step -1 repaints
  // 4..7 and step +1 repaints 5..8.
  showChannels(channels.front() + std::min(step, 0), channels.back() + std::max(step, 0), true);
  // The selection travels with the channels.
  QItemSelection moved;
  for (const int n : channels) {
    moved.select(d_->model->cell(n + step, 0),
                 d_->model->cell(n + step, d_->model->columnCount() - 1));
  }
  // The current cell moves without changing the selection; the select() after it then replaces the
  // old rows with the moved ones.
  d_->moveCurrent(row + step, std::max(column, static_cast<int>(kColRx)));
  selectionModel()->select(moved, QItemSelectionModel::ClearAndSelect);
  scrollTo(currentIndex());
}

void ChannelGrid::sortChannels(ChannelSortKey key) {
  std::vector<int> channels = selectedChannels();
  commitPendingEdit();
  // One row selected: the whole list.
  if (channels.size() <= 1) {
    // Every element is overwritten by iota, so the list becomes 1..128 whatever single channel it
    // held.
    channels.resize(kChannelCount);
    std::iota(channels.begin(), channels.end(), 1);
  }
  SortChannels(d_->image(), channels, key);
  // Channels in gaps of the selection are repainted too, but only the listed ones are handed to
  // SortChannels.
  showChannels(channels.front(), channels.back(), true);
}

}  // namespace zr518
