// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/cell_value_editor.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableWidget>

#include "ui/common/typed_box.h"

namespace zr518 {
namespace {}  // namespace

CellValueEditor::CellValueEditor(Rules rules, QWidget* owner)
    : QStyledItemDelegate(owner), rules_(std::move(rules)) {
  box_ = new QLineEdit(owner);
  boxObject_ = box_;
  box_->setObjectName(QString::fromLatin1(rules_.boxName));
  box_->setFrame(false);
  box_->setAlignment(rules_.alignment);
  // Characters arrive as key presses only, through the grid's rule.
  MakeTypedOnly(box_);
  box_->hide();
}

void CellValueEditor::attach(QTableWidget* grid) {
  grids_.append({grid, grid, grid->viewport()});
  grid->setItemDelegate(this);
  grid->installEventFilter(this);
  grid->viewport()->installEventFilter(this);
}

void CellValueEditor::open(QTableWidget* grid, const QModelIndex& index, const QString& typed) {
  if (!index.isValid() || !rules_.editable(index)) return;
  grid->scrollTo(index);
  opening_ = true;
  grid->edit(index);
  opening_ = false;
  if (grid->indexWidget(index) != box_) return;
  grid_ = grid;
  edited_ = index;
  // The view opens the box with the cell's text selected; a typed key replaces it.
  if (!typed.isEmpty()) {
    box_->setText(typed);
    box_->end(false);
  }
  // The view puts its editor after itself in the Tab order.
  if (rules_.tabReturnsToGrid) QWidget::setTabOrder(box_, grid);
}

void CellValueEditor::commitEdit() {
  if (editing()) end(true);
}

void CellValueEditor::cancelEdit() {
  if (editing()) end(false);
}

void CellValueEditor::end(bool commit) {
  QTableWidget* grid = grid_;
  if (grid == nullptr) return;
  // Told to the edit's own grid only: the others (the deviation window has nine) share this
  // delegate and would take the box for a stranger.
  if (commit) {
    QMetaObject::invokeMethod(grid, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, box_));
  }
  QMetaObject::invokeMethod(
      grid, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, box_),
      Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
}

QWidget* CellValueEditor::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                       const QModelIndex&) const {
  if (box_->parentWidget() != parent) box_->setParent(parent);
  return box_;
}

void CellValueEditor::setEditorData(QWidget*, const QModelIndex& index) const {
  // Only on opening: the view calls again whenever the cell changes, and the text being typed
  // stays.
  if (!opening_) return;
  box_->setText(index.data(Qt::DisplayRole).toString());
  box_->selectAll();
}

void CellValueEditor::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex& index) const {
  rules_.commit(index, box_->text());
}

void CellValueEditor::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                           const QModelIndex&) const {
  editor->setGeometry(option.rect.adjusted(rules_.leftInset, 0, 0, 0));
}

void CellValueEditor::destroyEditor(QWidget*, const QModelIndex&) const {
  grid_ = nullptr;
  edited_ = QPersistentModelIndex();
}

bool CellValueEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == boxObject_) return boxEvent(event);
  // Only the two events that matter are looked at: the filters also see the grids' last events
  // while they are being destroyed, when no member of theirs may be called.
  const bool key = event->type() == QEvent::KeyPress;
  const bool click = event->type() == QEvent::MouseButtonRelease &&
                     static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
  if (!key && !click) return false;
  for (const AttachedGrid& attached : grids_) {
    if (key && watched == attached.gridObject)
      return gridKey(attached.grid, static_cast<QKeyEvent*>(event));
    if (click && watched == attached.viewport) {
      QTableWidget* grid = attached.grid;
      const QModelIndex at = grid->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
      if (at.isValid() && rules_.editable(at)) {
        grid->setCurrentIndex(at);
        open(grid, at, {});
      }
      return false;
    }
  }
  return false;
}

bool CellValueEditor::gridKey(QTableWidget* grid, const QKeyEvent* key) {
  const QModelIndex current = grid->currentIndex();
  if (IsEnterKey(key)) {
    open(grid, current, {});
    return true;
  }
  const QString typed = rules_.openingText(key);
  if (typed.isEmpty()) return false;
  open(grid, current, typed);
  return true;
}

bool CellValueEditor::boxEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (IsEnterKey(key)) {
        if (!editing()) return true;
        QTableWidget* grid = grid_;
        const QModelIndex cell = edited_;
        end(true);
        if (grid == nullptr) return true;
        grid->setFocus();
        const QModelIndex next =
            rules_.cellAfterEnter ? rules_.cellAfterEnter(cell) : QModelIndex();
        if (next.isValid()) {
          grid->setCurrentIndex(next);
          grid->scrollTo(next);
        }
        return true;
      }
      if (key->key() == Qt::Key_Escape) {
        if (!rules_.escapeEndsEdit) return false;  // the window's
        cancelEdit();
        return true;
      }
      return rules_.boxKey(box_, key);
    }
    case QEvent::FocusOut: {
      // A menu or another window (our own message box among them) is not the user leaving.
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) commitEdit();
      return false;
    }
    default:
      return false;
  }
}

}  // namespace zr518
