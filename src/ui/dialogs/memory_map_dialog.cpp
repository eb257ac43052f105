// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/memory_map_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "edit/memory_map.h"
#include "ui/common/cell_value_editor.h"
#include "ui/common/frequency_keys.h"
#include "ui/common/icons.h"
#include "ui/common/object_names.h"
#include "ui/common/twips.h"
#include "ui/common/typed_box.h"
#include "ui/dialogs/dialog_support.h"

namespace zr518 {
namespace {

// Shows the bytes of an image as hexadecimal texts in a grid, lets the user edit cells in place
// and turns the grid back into bytes on OK. The grid items are the working copy: the constructor
// fills them from MemoryMapTextsOf, the byte editor's commit rule rewrites one item at a time, and
// store() gathers them all for ApplyMemoryMap. Until then the image stays as it was, so Cancel has
// nothing to undo. The editor takes its behaviour from the rules set in buildByteEditor(), which
// attaches to grid_ and so has to run after the grid is made.
constexpr int kVisibleRows = 16;

QString FromStd(const std::string& text) { return QString::fromLatin1(text.c_str()); }

// The hex digit a key types on the grid or in the editor: 0-9 (keypad too), A-F, a-f.
char HexCharacter(const QKeyEvent* key) {
  // A held Ctrl, Alt or Meta makes the key a shortcut, not a digit. Shift is not in the mask, so a
  // capital A still counts.
  if (HeldModifiers(key) & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return 0;
  const QString text = key->text();
  // The range is tested before the narrowing to char. Without it U+0141 would be cut to 0x41 and
  // pass for the digit A.
  if (text.size() != 1 || text.at(0).unicode() >= 0x80) return 0;
  const char c = static_cast<char>(text.at(0).unicode());
  // Asked as for an empty box with no selection, so that the character alone decides. It is
  // returned as typed; callers ask ByteEditorCharacter again for the form to insert.
  return ByteEditorCharacter(c, 0, false).has_value() ? c : 0;
}

// A key in the byte editor: editing and caret keys are the box's; a hex digit is typed while
// the byte has room for it; everything else is refused.
bool ByteBoxKey(QLineEdit* box, const QKeyEvent* key) {
  // False leaves the key to the line edit, true below swallows it, including a digit for which
  // there is no room.
  if (IsCaretOrDeleteKey(key) || key->key() == Qt::Key_Shift) return false;
  const char c = HexCharacter(key);
  // The selection matters as well as the length, because insert() replaces selected text: a full
  // box with a digit selected can still take one.
  const auto accepted = c == 0
                            ? std::nullopt
                            : ByteEditorCharacter(c, static_cast<std::size_t>(box->text().size()),
                                                  box->hasSelectedText());
  if (accepted) box->insert(QString(QLatin1Char(*accepted)));
  return true;
}

}  // namespace

MemoryMapDialog::MemoryMapDialog(Document& document, Prompter& prompter, Language language,
                                 QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), document_(document) {
  setObjectName(QString::fromLatin1(objname::kMemoryMapDialog));
  setModal(true);
  setWindowTitle(QStringLiteral("Memory Map"));
  setWindowIcon(MakeIcon(ToolIcon::Application));

  grid_ = new QTableWidget(kMemoryMapRows, kMemoryMapColumns, this);
  grid_->setObjectName(QString::fromLatin1(objname::kMemoryMapGrid));
  // Qt's own item editor stays shut although the items are flagged editable; editing goes through
  // byteEditor_ alone.
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setTabKeyNavigation(false);
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Kept visible so that the fixed grid width worked out below, which includes the bar, holds.
  grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  grid_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  QStringList columns;
  for (int c = 0; c < kMemoryMapColumns; ++c) columns << FromStd(MemoryMapColumnHeading(c));
  QStringList rows;
  for (int r = 0; r < kMemoryMapRows; ++r) rows << FromStd(MemoryMapRowHeading(r));
  grid_->setHorizontalHeaderLabels(columns);
  grid_->setVerticalHeaderLabels(rows);
  for (QHeaderView* header : {grid_->horizontalHeader(), grid_->verticalHeader()}) {
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignCenter);
    // Lifts the style's minimum section size, which could otherwise make a column wider than the
    // width set below.
    header->setMinimumSectionSize(1);
  }
  const MemoryMapTexts texts = MemoryMapTextsOf(document_.image());
  for (int r = 0; r < kMemoryMapRows; ++r) {
    for (int c = 0; c < kMemoryMapColumns; ++c) {
      // The texts lie row by row: with 16 columns, row 2, column 3 is text 2 * 16 + 3 = 35.
      // store() has to use the same formula, or bytes would change places.
      auto* item = new QTableWidgetItem(FromStd(
          texts[(static_cast<std::size_t>(r) * kMemoryMapColumns) + static_cast<std::size_t>(c)]));
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
      item->setTextAlignment(Qt::AlignCenter);
      grid_->setItem(r, c, item);
    }
  }
  // A data column holds two digits with room to spare; the heading column is twice as wide.
  const int column = std::max(grid_->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 8,
                              TwipsToPixels(450, this));
  grid_->verticalHeader()->setFixedWidth(2 * column);
  for (int c = 0; c < kMemoryMapColumns; ++c) grid_->setColumnWidth(c, column);
  const int rowHeight = grid_->verticalHeader()->defaultSectionSize();
  grid_->horizontalHeader()->setFixedHeight(rowHeight);
  // The width is the frame on both sides, the double-width heading column, the data columns and
  // the scroll bar: with 16 columns of 30 pixels, 60 + 480 plus frame and bar. The height is 16
  // rows and the heading row, 17 row heights plus the frame.
  grid_->setFixedSize(2 * grid_->frameWidth() + 2 * column + kMemoryMapColumns * column +
                          grid_->verticalScrollBar()->sizeHint().width(),
                      2 * grid_->frameWidth() + (kVisibleRows + 1) * rowHeight);
  buildByteEditor();

  addressLabel_ = new QLabel(
      QString::fromLatin1(kMemoryMapInitialAddress.data(), kMemoryMapInitialAddress.size()), this);
  addressLabel_->setObjectName(QString::fromLatin1(objname::kMemoryMapAddress));
  addressLabel_->setFrameShape(QFrame::Box);
  addressLabel_->setAlignment(Qt::AlignCenter);
  addressLabel_->setMinimumWidth(TwipsToPixels(1000, this));
  // The first cell is current from the start; the label names a cell once one is entered.
  grid_->setCurrentCell(0, 0);
  // Connected after setCurrentCell(0, 0), whose signal would otherwise overwrite the initial
  // address text at once. A row or column of -1 means that no cell is current.
  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
    if (row >= 0 && column >= 0) addressLabel_->setText(FromStd(MemoryMapAddressText(row, column)));
  });

  // The window's texts are English in both languages. Enter in the grid opens the byte editor;
  // it never presses a button.
  const OkCancelButtons buttons = NewOkCancelRow(
      this, {QStringLiteral("&OK"), QStringLiteral("&Cancel"), EnterKey::StaysInControls});
  connect(buttons.box, &QDialogButtonBox::accepted, this, [this] { store(); });
  connect(buttons.box, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(addressLabel_);
  bottom->addWidget(buttons.box, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_);
  layout->addLayout(bottom);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  InstallDialogHelp(this, HelpContext::MemoryMapWindow, language, prompter);
  grid_->setFocus();
}

void MemoryMapDialog::buildByteEditor() {
  CellValueEditor::Rules rules;
  rules.boxName = objname::kMemoryMapEditor;
  rules.editable = [](const QModelIndex&) { return true; };
  // Gives the first text for the editor, or an empty string for a key that is no hex digit. The
  // dereference has a value because HexCharacter returns a character only when this same call gave
  // one.
  rules.openingText = [](const QKeyEvent* key) {
    const char c = HexCharacter(key);
    return c == 0 ? QString() : QString(QLatin1Char(*ByteEditorCharacter(c, 0, false)));
  };
  rules.boxKey = [](QLineEdit* box, const QKeyEvent* key) { return ByteBoxKey(box, key); };
  rules.commit = [this](const QModelIndex& cell, const QString& text) {
    // Named, because the string_view below only points into these bytes and does not keep them
    // alive.
    const QByteArray typed = text.toLatin1();
    grid_->item(cell.row(), cell.column())
        ->setText(FromStd(NormaliseByteText(std::string_view(typed.constData(), typed.size()))));
  };
  rules.cellAfterEnter = [this](const QModelIndex& cell) {
    const MemoryMapCell next = CellAfterEnter({cell.row(), cell.column()});
    return grid_->model()->index(next.row, next.column);
  };
  byteEditor_ = new CellValueEditor(std::move(rules), this);
  byteEditor_->attach(grid_);
  // Scrolling away from an open edit cancels it.
  for (QScrollBar* bar : {grid_->verticalScrollBar(), grid_->horizontalScrollBar()}) {
    connect(bar, &QScrollBar::valueChanged, this, [this] { byteEditor_->cancelEdit(); });
  }
}

bool MemoryMapDialog::editing() const { return byteEditor_->editing(); }

void MemoryMapDialog::store() {
  // An editor still open when OK is pressed holds text its item does not have yet; it must be
  // committed before the loop reads the items, or the last byte typed would be lost.
  byteEditor_->commitEdit();
  MemoryMapTexts texts;
  for (int r = 0; r < kMemoryMapRows; ++r) {
    for (int c = 0; c < kMemoryMapColumns; ++c) {
      texts[(static_cast<std::size_t>(r) * kMemoryMapColumns) + static_cast<std::size_t>(c)] =
          grid_->item(r, c)->text().toStdString();
    }
  }
  ApplyMemoryMap(document_.image(), texts);
  accept();
}

}  // namespace zr518
