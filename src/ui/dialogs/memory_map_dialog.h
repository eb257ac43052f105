// SPDX-License-Identifier: GPL-3.0-or-later
// The memory map editor frmMemoryMap, a service window: all 4096 bytes of the image as 256 rows
// of 16 hexadecimal cells, any of them edited in place; OK writes every byte back, Cancel none.
// Its texts are fixed English ones.
#pragma once

#include <QDialog>
#include <QString>

#include "model/document.h"
#include "model/text_table.h"

class QLabel;
class QTableWidget;

namespace zr518 {

class CellValueEditor;
class Prompter;

class MemoryMapDialog : public QDialog {
  Q_OBJECT

 public:
  // language: of the manual page F1 opens (the window's own texts are English in both).
  MemoryMapDialog(Document& document, Prompter& prompter, Language language,
                  QWidget* parent = nullptr);

  // The byte editor is open over a cell.
  bool editing() const;

 private:
  // The byte editor: two hex digits, Enter on to the next cell, scrolling cancels.
  void buildByteEditor();
  void store();

  Document& document_;
  QTableWidget* grid_ = nullptr;
  CellValueEditor* byteEditor_ = nullptr;
  QLabel* addressLabel_ = nullptr;
};

}  // namespace zr518
