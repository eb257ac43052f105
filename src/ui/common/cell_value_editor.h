// SPDX-License-Identifier: GPL-3.0-or-later
// The in-place value editor of the service grids (memory map, deviation, broadcast channels): one
// line box kept for the window's life, opened over a cell by Enter, a typed character or a click,
// and closed by Enter (the text into the cell, then on to the grid's next cell), Escape (the cell
// keeps what it had) or the focus going elsewhere (the text into the cell). Each grid brings its
// own character rule and its own way of taking the text.
#pragma once

#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <functional>

class QKeyEvent;

namespace zr518 {

class CellValueEditor : public QStyledItemDelegate {
  Q_OBJECT

 public:
  struct Rules {
    const char* boxName = "";
    Qt::Alignment alignment = Qt::AlignCenter;
    int leftInset = 0;  // pixels between the cell's left edge and the box
    // Whether the cell takes an edit now.
    std::function<bool(const QModelIndex&)> editable;
    // The text a key on the grid opens the editor with; empty: the key opens nothing. Enter
    // opens the editor on the cell's own text.
    std::function<QString(const QKeyEvent*)> openingText;
    // A key in the open box other than Enter and Escape: true when the rule took it (typed it
    // into the box or refused it), false to leave it to the box (editing and caret keys).
    std::function<bool(QLineEdit*, const QKeyEvent*)> boxKey;
    // The box's text goes into the cell.
    std::function<void(const QModelIndex&, const QString&)> commit;
    // The cell Enter moves on to after the commit; none: the cell stays current.
    std::function<QModelIndex(const QModelIndex&)> cellAfterEnter;
    // Escape in the box ends the edit; otherwise it is left to the window (its Cancel).
    bool escapeEndsEdit = true;
    // Tab from the box goes back to the grid rather than on to the control after it.
    bool tabReturnsToGrid = false;
  };

  CellValueEditor(Rules rules, QWidget* owner);

  // The grid's cells are edited here: its keys and clicks open the box.
  void attach(QTableWidget* grid);

  QLineEdit* box() const { return box_; }
  bool editing() const { return edited_.isValid(); }
  QModelIndex editedCell() const { return edited_; }
  // Ends an open edit as the focus leaving it would: the text into the cell.
  void commitEdit();
  // Ends an open edit; the cell keeps what it had.
  void cancelEdit();

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;
  // The box outlives every edit: it is only hidden.
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void open(QTableWidget* grid, const QModelIndex& index, const QString& typed);
  bool boxEvent(QEvent* event);
  bool gridKey(QTableWidget* grid, const QKeyEvent* key);
  void end(bool commit);

  Rules rules_;
  // Plain pointers: the filter compares them with objects that may be half destroyed.
  QLineEdit* box_ = nullptr;
  const QObject* boxObject_ = nullptr;
  struct AttachedGrid {
    QTableWidget* grid;
    const QObject* gridObject;
    const QObject* viewport;
  };
  QList<AttachedGrid> grids_;
  // The open edit; the view ends it on its own too (a current cell moved by the program).
  mutable QPointer<QTableWidget> grid_;
  mutable QPersistentModelIndex edited_;
  bool opening_ = false;
};

}  // namespace zr518
