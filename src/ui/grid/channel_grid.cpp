// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/grid/channel_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <cmath>
#include <optional>

#include "edit/list_operations.h"
#include "model/channel_table.h"
#include "ui/common/frequency_keys.h"
#include "ui/common/help_context.h"
#include "ui/common/object_names.h"
#include "ui/common/prompter.h"
#include "ui/common/twips.h"
#include "ui/common/window_texts.h"
#include "ui/grid/cell_editor_delegate.h"
#include "ui/grid/channel_grid_private.h"
#include "ui/grid/channel_table_model.h"

namespace zr518 {

namespace {

// Design width of the grid in twips; the columns share it less the room of the scroll bar.
constexpr int kDesignWidthTwips = 8415;
constexpr int kDesignRowHeightTwips = 240;
constexpr int kFrequencyTextLimit = 9;

}  // namespace

ChannelGrid::ChannelGrid(Document& document, Prompter& prompter, Language language, QWidget* parent)
    : QTableView(parent), d_(std::make_unique<Private>(this, prompter)) {
  setObjectName(objname::kChannelGrid);
  d_->document = &document;
  d_->model = new ChannelTableModel(document, language, this);
  setModel(d_->model);
  d_->delegate = new CellEditorDelegate(this);
  d_->delegate->setEventHook(
      [this](QWidget* editor, QEvent* event) { return d_->editorEvent(editor, event); });
  setItemDelegate(d_->delegate);

  // Shift and Ctrl with a click or the arrows select whole rows for the block commands.
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  // Editors open by the grid's own rules (click, Enter, a typed digit), never by Qt's triggers.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);
  setWordWrap(false);
  setContextMenuPolicy(Qt::PreventContextMenu);
  verticalHeader()->hide();
  QHeaderView* header = horizontalHeader();
  header->setSectionsClickable(false);
  header->setHighlightSections(false);
  // The owner may widen a column; the window remembers the widths.
  header->setSectionResizeMode(QHeaderView::Interactive);
  header->setDefaultAlignment(Qt::AlignCenter);
  header->viewport()->installEventFilter(d_.get());
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(
      std::max(TwipsToPixels(kDesignRowHeightTwips, this), fontMetrics().height() + 4));

  // One thirteenth of the usable width for the number column, two for each data column,
  // rounded half to even as the original layout did (620 and 1241 twips).
  const double usable = kDesignWidthTwips - 350;
  setColumnWidth(kColChannel, TwipsToPixels(std::nearbyint(usable / 13.0), this));
  for (int c = kColRx; c <= kColScan; ++c)
    setColumnWidth(c, TwipsToPixels(std::nearbyint(usable / 13.0 * 2.0), this));
  // The columns of View > All Columns: the name and offset as wide as a frequency, the short
  // words a little narrower; hidden until the owner asks for them.
  for (int c = kColName; c < kGridColumns; ++c) {
    const double share = c == kColName || c == kColOffset ? 2.0 : 1.5;
    setColumnWidth(c, TwipsToPixels(std::nearbyint(usable / 13.0 * share), this));
    setColumnHidden(c, true);
  }

  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) {
            if (!current.isValid()) return;
            d_->currentRow = ChannelTableModel::channelOf(current);
            d_->currentColumn = current.column();
            SetHelpContext(this, helpContext());
          });
  connect(d_->model, &ChannelTableModel::frequencyOutOfRange, this,
          [this] { d_->warn(UiText(TextId::FrequencyOutOfRange, d_->model->language())); });
  connect(d_->model, &ChannelTableModel::imageEdited, this, &ChannelGrid::imageEdited);
  // No editor may float over a cell that has moved away.
  for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
    connect(bar, &QScrollBar::valueChanged, this, [this] {
      if (d_->editor && !d_->opening && !d_->closing) commitPendingEdit();
    });
  }
  // Paste is offered whenever the clipboard holds something to paste.
  if (QClipboard* clipboard = QGuiApplication::clipboard()) {
    connect(clipboard, &QClipboard::dataChanged, this, [this] { d_->announcePaste(); });
  }
  d_->clipboardOffered = canPaste();
  setCurrentCell(1, kColRx);
}

ChannelGrid::~ChannelGrid() {
  // The children outlive the private part (an open editor, the model, the scroll bars): none of
  // them may reach it while they are destroyed.
  d_->delegate->setEventHook({});
  for (QObject* sender :
       {static_cast<QObject*>(selectionModel()), static_cast<QObject*>(d_->model),
        static_cast<QObject*>(verticalScrollBar()), static_cast<QObject*>(horizontalScrollBar())})
    sender->disconnect(this);
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->disconnect(this);
}

ChannelTableModel* ChannelGrid::channelModel() const { return d_->model; }

void ChannelGrid::setLanguage(Language language) {
  commitPendingEdit();
  d_->model->setLanguage(language);
}

Language ChannelGrid::language() const { return d_->model->language(); }

void ChannelGrid::refreshFromImage() {
  // The image has been replaced: an edit still open belongs to the old one.
  if (d_->editor) d_->finishEdit(false, AfterEdit::Stay);
  d_->model->refreshAll();
  setCurrentCell(1, kColRx);
}

void ChannelGrid::refreshChannel(int channel) { d_->model->refreshChannel(channel); }

void ChannelGrid::commitPendingEdit() {
  if (!d_->editor) return;
  d_->finishEdit(true, AfterEdit::Stay);
  setFocus();
}

bool ChannelGrid::isEditing() const { return !d_->editor.isNull(); }

QWidget* ChannelGrid::activeEditor() const { return d_->editor; }

int ChannelGrid::currentRow() const { return d_->currentRow; }

int ChannelGrid::currentColumn() const { return d_->currentColumn; }

void ChannelGrid::setCurrentCell(int row, int column) {
  row = std::clamp(row, 1, kChannelCount);
  column = std::clamp(column, static_cast<int>(kColRx),
                      d_->allColumns ? kGridColumns - 1 : static_cast<int>(kColScan));
  setCurrentIndex(d_->model->cell(row, column));
}

void ChannelGrid::setAllColumns(bool shown) {
  commitPendingEdit();
  d_->allColumns = shown;
  for (int c = kColName; c < kGridColumns; ++c) setColumnHidden(c, !shown);
  // The current cell never stays in a column that is gone.
  if (!shown && IsExtraColumn(d_->currentColumn)) setCurrentCell(d_->currentRow, kColRx);
}

bool ChannelGrid::allColumns() const { return d_->allColumns; }

HelpContext ChannelGrid::helpContext() const { return GridColumnHelp(d_->currentColumn); }

QWidget* ChannelGrid::openCellEditor() {
  if (d_->editor) commitPendingEdit();
  const QModelIndex index = currentIndex();
  if (!index.isValid() || index.column() == kColChannel) return nullptr;
  d_->opening = true;
  scrollTo(index);
  edit(index);
  d_->opening = false;
  d_->editor = indexWidget(index);
  d_->editorIndex = index;
  // Escape needs no saved text: the cell shows the image, which only a validation changes.
  if (auto* text = qobject_cast<QLineEdit*>(d_->editor.data())) text->selectAll();
  if (d_->editor) d_->editor->setFocus(Qt::OtherFocusReason);
  return d_->editor;
}

// Qt closes an open editor itself when the current cell is moved by code (after storing it
// through the delegate); the grid must then forget it as well.
void ChannelGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  if (editor == d_->editor) {
    d_->editor = nullptr;
    d_->editorIndex = QPersistentModelIndex();
  }
  QTableView::closeEditor(editor, hint);
}

// --- Keys and mouse on the grid ---

void ChannelGrid::keyPressEvent(QKeyEvent* event) {
  if (d_->editor) {
    // A key an open editor left alone (a list's Left/Right, F1): not the grid's to act on.
    event->ignore();
    return;
  }
  if (IsListShortcut(event)) {
    d_->runListShortcut(event);
    return;
  }
  if (d_->runBlockKey(event)) return;
  if (d_->standard() && d_->runStandardKey(event)) return;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      d_->applyRedirectRule();
      openCellEditor();
      return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      QTableView::keyPressEvent(event);
      return;
    default:
      break;
  }
  const QString typed = FrequencyKeyCharacter(event);
  if (!typed.isEmpty()) {
    // A digit or the point starts typing a frequency, the RX one on an empty row.
    if (d_->currentColumn == kColTx && d_->cellText(kColRx).isEmpty())
      setCurrentCell(d_->currentRow, kColRx);
    if (d_->currentColumn == kColRx || d_->currentColumn == kColTx) {
      if (auto* text = qobject_cast<QLineEdit*>(openCellEditor())) {
        text->setText(typed);
        text->setCursorPosition(static_cast<int>(typed.size()));
      }
    }
    return;
  }
  event->ignore();
}

void ChannelGrid::mouseReleaseEvent(QMouseEvent* event) {
  QTableView::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && d_->standard()) {
    // A click selects; a click on the channel number selects the whole row (Shift extends the
    // selection, Ctrl adds to it). Editing is a double click, F2 or Enter.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && index.column() == kColChannel) d_->selectRowByClick(event, index.row());
  } else if (event->button() == Qt::LeftButton) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // Only a plain click on a data cell opens an editor (the press has made it current); with
    // Shift or Ctrl it selects rows.
    if (!index.isValid() || index.column() == kColChannel || index != currentIndex()) return;
    if ((event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) != 0) return;
    d_->applyRedirectRule();
    openCellEditor();
  } else if (event->button() == Qt::RightButton) {
    if (d_->isMemoryMapGesture(event, viewport()->mapTo(this, event->position().toPoint()))) {
      Q_EMIT memoryMapRequested();
    } else if (indexAt(event->position().toPoint()).isValid()) {
      Q_EMIT rowMenuRequested(event->globalPosition().toPoint());
    }
  }
}

void ChannelGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  if (!d_->standard() || event->button() != Qt::LeftButton || !index.isValid() ||
      index.column() == kColChannel) {
    QTableView::mouseDoubleClickEvent(event);
    return;
  }
  setCurrentCell(index.row() + 1, index.column());
  d_->applyRedirectRule();
  openCellEditor();
}

void ChannelGrid::setInputScheme(InputScheme scheme) { d_->scheme = scheme; }
InputScheme ChannelGrid::inputScheme() const { return d_->scheme; }

// Keys of the Standard scheme on a grid without an open editor: Ctrl+X cuts the rows, Delete
// clears them, F2 edits the cell.
bool ChannelGrid::Private::runStandardKey(const QKeyEvent* event) {
  const auto held = event->modifiers() & ~Qt::KeypadModifier;
  if (held == Qt::ControlModifier && event->key() == Qt::Key_X) {
    q->cutChannels();
    return true;
  }
  if (held == Qt::NoModifier && event->key() == Qt::Key_Delete) {
    q->clearChannel();
    return true;
  }
  if (held == Qt::NoModifier && event->key() == Qt::Key_F2) {
    applyRedirectRule();
    q->openCellEditor();
    return true;
  }
  return false;
}

void ChannelGrid::Private::selectRowByClick(const QMouseEvent* event, int row) {
  QItemSelectionModel* selection = q->selectionModel();
  const QModelIndex clicked = model->index(row, kColChannel);
  const auto held = event->modifiers();
  if ((held & Qt::ShiftModifier) != 0 && anchorRow >= 0) {
    const int first = std::min(anchorRow, row);
    const int last = std::max(anchorRow, row);
    selection->select(QItemSelection(model->index(first, 0), model->index(last, 0)),
                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  } else {
    anchorRow = row;
    selection->select(clicked,
                      ((held & Qt::ControlModifier) != 0 ? QItemSelectionModel::Toggle
                                                         : QItemSelectionModel::ClearAndSelect) |
                          QItemSelectionModel::Rows);
  }
  selection->setCurrentIndex(
      model->index(row, currentColumn == kColChannel ? kColRx : currentColumn),
      QItemSelectionModel::NoUpdate);
}

// The header row is a widget of its own: the hidden gesture lies on it.
bool ChannelGrid::Private::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease && watched == q->horizontalHeader()->viewport()) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint gridPos = q->horizontalHeader()->viewport()->mapTo(q, mouse->position().toPoint());
    if (mouse->button() == Qt::RightButton && isMemoryMapGesture(mouse, gridPos)) {
      Q_EMIT q->memoryMapRequested();
      return true;
    }
  }
  return false;
}

// Right button released with exactly Shift+Ctrl+Alt at 3700 < x < 3850, 90 < y < 180 twips of
// the grid's own coordinates. The columns are laid out in the same twips, so the area falls in
// the middle of the header cell of column 3 (Decode) whatever the screen's DPI.
bool ChannelGrid::Private::isMemoryMapGesture(const QMouseEvent* event, QPoint gridPos) const {
  const auto held = event->modifiers() & ~Qt::KeypadModifier;
  if (held != (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return false;
  const double x = gridPos.x() * kTwipsPerInch / q->logicalDpiX();
  const double y = gridPos.y() * kTwipsPerInch / q->logicalDpiY();
  return x > 3700 && x < 3850 && y > 90 && y < 180;
}

void ChannelGrid::Private::applyRedirectRule() {
  const bool rxEmpty = cellText(kColRx).isEmpty();
  if (!rxEmpty) {
    if (cellText(kColTx).isEmpty() && currentColumn == kColEncode)
      q->setCurrentCell(currentRow, kColTx);
  } else if (currentColumn != kColRx) {
    // An empty channel is always started by typing its receive frequency.
    q->setCurrentCell(currentRow, kColRx);
  }
}

bool ChannelGrid::Private::runListShortcut(const QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_C:
      q->copyChannel();
      return true;
    case Qt::Key_V:
      q->pasteChannel();
      return true;
    case Qt::Key_D:
      q->deleteChannel();
      return true;
    case Qt::Key_I:
      q->insertChannel();
      return true;
    default:
      return false;
  }
}

// Keys of the block commands that the list shortcuts do not cover: Shift+Delete cuts (Ctrl+X is
// the window's Exit), Alt+Up and Alt+Down move the rows.
bool ChannelGrid::Private::runBlockKey(const QKeyEvent* event) {
  const auto held = event->modifiers() & ~Qt::KeypadModifier;
  if (held == Qt::ShiftModifier && event->key() == Qt::Key_Delete) {
    q->cutChannels();
    return true;
  }
  if (held == Qt::AltModifier && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
    q->moveChannels(event->key() == Qt::Key_Up ? -1 : 1);
    return true;
  }
  return false;
}

// --- The open editor ---

bool ChannelGrid::Private::editorEvent(QWidget* watched, QEvent* event) {
  if (watched != editor || closing) return false;
  auto* text = qobject_cast<QLineEdit*>(watched);
  switch (event->type()) {
    case QEvent::ShortcutOverride: {
      // The list shortcuts belong to the editor while it is open, not to any window shortcut.
      auto* key = static_cast<QKeyEvent*>(event);
      if (IsListShortcut(key)) {
        key->accept();
        return true;
      }
      return false;
    }
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (IsListShortcut(key)) return runListShortcut(key);
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        finishEdit(true, AfterEdit::MoveOn);
        return true;
      }
      if (standard() && key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier) {
        finishEdit(true, AfterEdit::MoveRight);
        return true;
      }
      if (key->key() == Qt::Key_Escape) {
        finishEdit(false, AfterEdit::Stay);
        return true;
      }
      // The lists and the name box keep their own keys (the name box filters what it gets).
      if (!text || editorIndex.column() == kColName) return false;
      return ConsumeFrequencyKey(text, key, kFrequencyTextLimit);
    }
    case QEvent::FocusOut: {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      // A menu, a message box or another window taking the focus is not the user leaving the
      // cell; neither is the focus moving inside the editor (a list's drop-down).
      if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) return false;
      for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (w == watched) return false;
      finishEdit(true, AfterEdit::Stay);
      return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      // Only the left button edits text; the others are kept for the channel menu.
      return text && static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton;
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (!text || mouse->button() == Qt::LeftButton) return false;
      Q_EMIT q->channelMenuRequested(mouse->globalPosition().toPoint());
      return true;
    }
    default:
      return false;
  }
}

// Validates (or drops) the open editor's value, closes the editor and, after Enter, moves the
// current cell on as the column's editor prescribes.
void ChannelGrid::Private::finishEdit(bool commit, AfterEdit after) {
  if (!editor || closing) return;
  closing = true;
  QPointer<QWidget> closingEditor = editor;
  const QModelIndex index = editorIndex;
  if (commit && index.isValid()) delegate->setModelData(closingEditor, model, index);
  editor = nullptr;
  editorIndex = QPersistentModelIndex();
  if (closingEditor) q->closeEditor(closingEditor, QAbstractItemDelegate::NoHint);
  closing = false;
  if (!commit) q->setFocus();
  if (after == AfterEdit::MoveOn && standard()) {
    // As a spreadsheet does: Enter goes down the column.
    q->setFocus();
    q->setCurrentCell(std::min(currentRow + 1, kChannelCount), index.column());
  } else if (after == AfterEdit::MoveOn) {
    q->setFocus();
    moveAfterEnter(index.column());
  } else if (after == AfterEdit::MoveRight) {
    q->setFocus();
    q->setCurrentCell(currentRow, std::min(index.column() + 1, model->columnCount() - 1));
  }
}

void ChannelGrid::Private::moveAfterEnter(int column) {
  switch (column) {
    case kColRx:
    case kColTx:
    case kColEncode:
    case kColPower:
    case kColName:
    case kColDuplex:
    case kColOffset:
    case kColBandwidth:
    case kColOption:
    case kColBcl:
    case kColVox:
      q->setCurrentCell(currentRow, column + 1);
      break;
    case kColDecode:
      q->setCurrentCell(currentRow, cellText(kColTx).isEmpty() ? kColPower : kColEncode);
      break;
    case kColScan:
      if (allColumns) {
        q->setCurrentCell(currentRow, kColName);
        break;
      }
      [[fallthrough]];
    case kColTxStop:
      if (currentRow < kChannelCount) {
        q->setCurrentCell(currentRow + 1, kColRx);
        q->scrollTo(q->currentIndex());
      }
      break;
    default:
      break;
  }
}

void ChannelGrid::Private::warn(const QString& text) {
  prompter->ask(q->window(), Prompt{QMessageBox::Warning, ProductName(), text, QMessageBox::Ok,
                                    QMessageBox::Ok});
}

bool ChannelGrid::Private::ask(const QString& text) {
  return prompter->ask(q->window(), Prompt{QMessageBox::Warning, ProductName(), text,
                                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No}) ==
         QMessageBox::Yes;
}

}  // namespace zr518
