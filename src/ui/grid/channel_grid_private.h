// SPDX-License-Identifier: GPL-3.0-or-later
// The inside of the channel grid, shared by its files: the editors (channel_grid.cpp) and the
// operations on rows (channel_grid_rows.cpp).
#pragma once

#include <QByteArray>
#include <QPersistentModelIndex>
#include <QPointer>

#include "edit/list_operations.h"
#include "ui/grid/cell_editor_delegate.h"
#include "ui/grid/channel_grid.h"
#include "ui/grid/channel_table_model.h"

class QKeyEvent;
class QMouseEvent;

namespace zr518 {

// Where the current cell goes after Enter in an editor.
enum class AfterEdit { Stay, MoveOn, MoveRight };

class ChannelGrid::Private : public QObject {
 public:
  Private(ChannelGrid* grid, Prompter& prompter) : q(grid), prompter(&prompter) {}
  bool standard() const { return scheme == InputScheme::Standard; }
  bool runStandardKey(const QKeyEvent* event);
  void selectRowByClick(const QMouseEvent* event, int row);
  InputScheme scheme = InputScheme::Classic;
  int anchorRow = -1;  // where a Shift+click on a channel number extends the selection from

  bool editorEvent(QWidget* watched, QEvent* event);
  bool eventFilter(QObject* watched, QEvent* event) override;
  void finishEdit(bool commit, AfterEdit after);
  void moveAfterEnter(int column);
  void applyRedirectRule();
  bool runListShortcut(const QKeyEvent* event);
  bool runBlockKey(const QKeyEvent* event);
  bool isMemoryMapGesture(const QMouseEvent* event, QPoint gridPos) const;
  void setPasteAvailable(bool available);
  void announcePaste();
  void moveCurrent(int row, int column);
  void warn(const QString& text);
  bool ask(const QString& text);
  QString cellText(int column) const { return model->cellText(currentRow, column); }
  RadioImage& image() { return document->image(); }

  ChannelGrid* q;
  Prompter* prompter;
  Document* document = nullptr;
  ChannelTableModel* model = nullptr;
  CellEditorDelegate* delegate = nullptr;
  int currentRow = 0;
  int currentColumn = 0;
  bool allColumns = false;

  QPointer<QWidget> editor;
  QPersistentModelIndex editorIndex;
  bool opening = false;
  bool closing = false;

  ChannelBlock pasteBuffer;
  bool pasteAvailable = false;
  // What the last Copy put on the clipboard in the program's own form: that copy is pasted from
  // pasteBuffer, so New and Open can make it unavailable as the clipboard cannot.
  QByteArray copiedRecords;
  bool clipboardOffered = false;  // the clipboard held something to paste at the last look
};

}  // namespace zr518
