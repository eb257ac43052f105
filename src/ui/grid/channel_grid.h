// SPDX-License-Identifier: GPL-3.0-or-later
// The memory channel grid: a view of the 128 channel records of the document, with the in-place
// editors and the channel list operations (copy, paste, clear, delete, insert, move, sort) on
// the current row or on the rows selected with Shift and Ctrl.
#pragma once

#include <QTableView>
#include <memory>
#include <vector>

#include "edit/list_operations.h"
#include "model/document.h"
#include "model/text_table.h"
#include "ui/common/help_context.h"
#include "ui/common/input_scheme.h"

namespace zr518 {

class ChannelTableModel;
class Prompter;

class ChannelGrid : public QTableView {
  Q_OBJECT

 public:
  // Object name objname::kChannelGrid (object_names.h). The out-of-range warning and Insert's
  // question go through the prompter; the document and the prompter outlive the grid.
  ChannelGrid(Document& document, Prompter& prompter, Language language, QWidget* parent = nullptr);
  ~ChannelGrid() override;

  ChannelTableModel* channelModel() const;

  // Relabels the header and re-reads every row from the image in the language.
  void setLanguage(Language language);
  Language language() const;
  // Re-reads every row from the image; the current cell becomes row 1, column 1.
  void refreshFromImage();

  // Validates and stores the open in-place editor, if any, and gives the grid the focus.
  void commitPendingEdit();
  bool isEditing() const;

  int currentRow() const;     // CurrentRow: channel 1..128, 0 before the first change
  int currentColumn() const;  // CurrentCol: a GridColumn (grid_columns.h)
  void setCurrentCell(int row, int column);
  // View > All Columns: the columns beyond Scan shown (name, duplex, offset, W/N, option, BCL,
  // VOX, TX stop) or hidden; hidden at first.
  void setAllColumns(bool shown);
  // How keys and clicks work on the grid (see input_scheme.h).
  void setInputScheme(InputScheme scheme);
  InputScheme inputScheme() const;
  bool allColumns() const;
  // Help context of the current column.
  HelpContext helpContext() const;

  // The channels of the selected rows in ascending order; the current row when none is
  // selected.
  std::vector<int> selectedChannels() const;
  // Selects the rows first..last, the current cell going to first in the current column.
  void selectChannels(int first, int last);
  // Selects these channels' rows (in order), the current cell going to the first of them.
  void selectChannels(const std::vector<int>& channels);

  // Channel list operations on the selected rows (on the current row when only it is
  // selected), each one step for undo. Copy also puts the rows on the clipboard, as text a
  // spreadsheet takes and in the program's own form; Paste fills from the first selected row
  // down. Text from elsewhere on the clipboard is handed on by channelTextPasted.
  void copyChannel();
  void cutChannels();
  void pasteChannel();
  void clearChannel();
  void deleteChannel();
  void insertChannel();
  void moveChannels(int step);  // -1 up, +1 down
  void sortChannels(ChannelSortKey key);
  bool canPaste() const;
  void resetPaste();  // New and Open make Paste unavailable until the next Copy

  // Repaints one channel's row after someone else (the channel dialog) wrote its record.
  void refreshChannel(int channel);
  // Opens the editor of the current cell (after the redirect rule has been applied by the
  // caller); returns it, or nullptr for the number column.
  QWidget* openCellEditor();
  // The in-place editor now open (txtMemChannel, cboQtDqt or cboPowerScan), or nullptr.
  QWidget* activeEditor() const;

 Q_SIGNALS:
  void pasteAvailableChanged(bool available);
  // Right button released over the text editor: show the MemCH Edit menu at globalPos.
  void channelMenuRequested(const QPoint& globalPos);
  // Right button released over the rows: show the menu of the block commands at globalPos.
  void rowMenuRequested(const QPoint& globalPos);
  // Paste found text from another program on the clipboard: channels for the rows from
  // firstChannel down, to be read as a channel list.
  void channelTextPasted(const QString& text, int firstChannel);
  // Right button released with Shift+Ctrl+Alt inside the hidden area of the header.
  void memoryMapRequested();
  // The image was changed by an edit or a list operation.
  void imageEdited();

 protected:
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event) const override;

 private:
  // The rows from..to show the image again; edited says whether to report an undo step.
  void showChannels(int from, int to, bool edited);
  class Private;
  std::unique_ptr<Private> d_;
};

}  // namespace zr518
