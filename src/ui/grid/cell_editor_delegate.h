// SPDX-License-Identifier: GPL-3.0-or-later
// The channel grid's in-place editors: the frequency text box txtMemChannel (RX, TX and Offset),
// the tone list cboQtDqt (Decode and Encode), the name box txtMemName and the lists cboPowerScan
// (TX Power, Scan and the other columns of View > All Columns), each created over its cell and
// written back through the table model.
#pragma once

#include <QStyledItemDelegate>
#include <functional>

namespace zr518 {

class CellEditorDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  // Every event of an open editor goes to the hook first; true consumes it. The grid decides
  // there when an edit is validated, cancelled or moves on (nothing is left to the default
  // Enter/Tab/focus handling of Qt's delegates).
  using EventHook = std::function<bool(QWidget* editor, QEvent* event)>;

  explicit CellEditorDelegate(QObject* parent = nullptr);
  void setEventHook(EventHook hook) { hook_ = std::move(hook); }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  EventHook hook_;
};

}  // namespace zr518
