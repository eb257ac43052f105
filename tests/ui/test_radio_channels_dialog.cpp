// SPDX-License-Identifier: GPL-3.0-or-later
// The broadcast channels dialog: the grid's floating editor driven by keys and the mouse, the
// table and current channel checked in the image.
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "dialog_fixture.h"
#include "ui/dialogs/radio_channels_dialog.h"

namespace zr518::testing {
namespace {

// The tests work a grid of 25 channels whose frequencies are typed into one line editor laid over
// the current cell, plus a list for the current channel. Enter, a digit or a click opens the
// editor; Enter or leaving it puts the text into the cell, and OK writes the cells to the image,
// where stored() reads them back. Rows count from 0 while the channels shown count from 1. After
// each open() the cached widget pointers refer to the new dialog.
class RadioChannelsTest : public DialogTest {
 protected:
  RadioChannelsDialog& open(Language language = Language::English) {
    dialog = std::make_unique<RadioChannelsDialog>(document, prompter, language);
    Show(*dialog);
    // The dialog owns these widgets; the pointers are dangling once it is replaced, so they are
    // fetched anew here.
    grid = Child<QTableWidget>(*dialog, "MSRadioGrid");
    editor = Child<QLineEdit>(*dialog, "txtRadio");
    channel = Child<QComboBox>(*dialog, "cboRadioCh");
    return *dialog;
  }
  QString cell(int row) const { return grid->item(row, 1)->text(); }
  // Types text into channel row + 1 through the editor Enter opens, and Enter again.
  void enter(int row, const char* text) {
    grid->setFocus();
    grid->setCurrentCell(row, 1);
    QTest::keyClick(grid, Qt::Key_Return);
    // Ends this helper alone when it fails; the calling test goes on.
    ASSERT_TRUE(editor->isVisible());
    // The editor opens with the old text selected, so the typed text replaces it.
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
  }
  std::array<std::uint8_t, 4> stored(int row) const {
    std::array<std::uint8_t, 4> bytes{};
    // Four bytes per channel: row 2 starts at 0x9A0 + 8 = 0x9A8.
    for (std::size_t i = 0; i < 4; ++i) bytes[i] = document.image().byte(0x9A0 + 4 * row + i);
    return bytes;
  }
  void ok() { Child<QPushButton>(*dialog, "cmdOK")->click(); }

  std::unique_ptr<RadioChannelsDialog> dialog;
  QTableWidget* grid = nullptr;
  QLineEdit* editor = nullptr;
  QComboBox* channel = nullptr;
};

TEST_F(RadioChannelsTest, ADigitOnACellOpensTheEditorWithThatDigit) {
  open();
  EXPECT_EQ(grid->rowCount(), 25);
  EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "RadioCH");
  EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "Frequency(MHz)");
  EXPECT_EQ(grid->item(24, 0)->text(), "25");
  EXPECT_FALSE(editor->isVisible());
  grid->setFocus();
  grid->setCurrentCell(2, 1);
  QTest::keyClick(grid, Qt::Key_9);
  ASSERT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->text(), "9");
  // The digit that opened the editor must not be selected, or the next key would replace it
  // instead of following it.
  EXPECT_EQ(editor->cursorPosition(), 1);
  EXPECT_FALSE(editor->hasSelectedText());
  EXPECT_EQ(dialog->editedChannel(), 2);
  // Over the cell, 50 twips in from its left edge.
  const QRect rect = grid->visualRect(grid->model()->index(2, 1));
  EXPECT_EQ(editor->geometry().top(), rect.top());
  EXPECT_GT(editor->geometry().left(), rect.left());
  EXPECT_EQ(editor->geometry().right(), rect.right());
  QTest::keyClicks(editor, "a-7,.5");  // only digits, the point and Backspace are taken
  EXPECT_EQ(editor->text(), "97.5");
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(cell(2), "97.50000");
  // With the focus back on the grid, keys can go on to another cell.
  EXPECT_EQ(QApplication::focusWidget(), grid);
}

TEST_F(RadioChannelsTest, TypedFrequenciesAreKeptInRangeOnTheRasterWithAWarning) {
  // The bytes are BCD digits with the lowest pair first: 100.12500 MHz is 10012500, stored as 00
  // 25 01 10. Rounding 100.123 to 100.12500 gives no warning; going past an end does: 107.98 and
  // 108 fall back to 107.975, and 65 rises to 70. A lone point is handled like a value below the
  // range.
  struct Case {
    const char* typed;
    const char* shown;
    bool warned;
    std::array<std::uint8_t, 4> bytes;
  };
  // clang-format off
  const Case cases[] = {
    {"87.5",    "87.50000",  false, {0x00, 0x00, 0x75, 0x08}},
    {"100.123", "100.12500", false, {0x00, 0x25, 0x01, 0x10}},
    {"107.975", "107.97500", false, {0x00, 0x75, 0x79, 0x10}},
    {"107.98",  "107.97500", true,  {0x00, 0x75, 0x79, 0x10}},
    {"108",     "107.97500", true,  {0x00, 0x75, 0x79, 0x10}},
    {"65",      "70.00000",  true,  {0x00, 0x00, 0x00, 0x07}},
    {".",       "70.00000",  true,  {0x00, 0x00, 0x00, 0x07}},
  };
  // clang-format on
  open();
  int row = 0;
  for (const Case& c : cases) {
    // Prompts add up over the cases, so each case is judged by the difference.
    const std::size_t before = prompter.prompts.size();
    if (c.warned) prompter.answers = {QMessageBox::Ok};
    enter(row, c.typed);
    EXPECT_EQ(cell(row), c.shown) << c.typed;
    EXPECT_EQ(prompter.prompts.size() - before, c.warned ? 1u : 0u) << c.typed;
    if (c.warned) {
      EXPECT_EQ(asked().back(), "Frequency is out of range.");
    }
    ++row;
  }
  ok();
  for (int r = 0; r < row; ++r) EXPECT_EQ(stored(r), cases[r].bytes) << cases[r].typed;
  // After the seven cases row stands on the first untouched channel, which must still be marked
  // empty with four 0xFF bytes.
  EXPECT_EQ(stored(row), (std::array<std::uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST_F(RadioChannelsTest, AnEmptiedCellEmptiesItsChannel) {
  WriteBcdFreq(document.image(), 0x9A0 + 4, 8750000);
  open();
  EXPECT_EQ(cell(1), "87.50000");
  grid->setFocus();
  grid->setCurrentCell(1, 1);
  QTest::keyClick(grid, Qt::Key_Return);
  // Everything is selected on opening, so a single Backspace clears the cell.
  EXPECT_EQ(editor->selectedText(), "87.50000");
  QTest::keyClick(editor, Qt::Key_Backspace);
  QTest::keyClick(editor, Qt::Key_Return);
  // Empty text is not read as a frequency below the range: the cell stays empty instead of
  // becoming 70.00000.
  EXPECT_EQ(cell(1), "");
  ok();
  EXPECT_EQ(stored(1), (std::array<std::uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST_F(RadioChannelsTest, AnUnsetTableOpensEmptyAndStaysUnset) {
  // Not a valid channel index, so the list falls back to CH1 and OK stores its index 0. That byte
  // is the one permitted difference: the empty cells must go back exactly as they were.
  document.image().setByte(0xC98, 0xFF);
  RadioImage expected = document.image();
  expected.setByte(0xC98, 0);
  open();
  EXPECT_EQ(channel->currentText(), "CH1");
  for (int r = 0; r < 25; ++r) EXPECT_EQ(cell(r), "") << r;
  ok();
  EXPECT_EQ(document.image(), expected);
}

TEST_F(RadioChannelsTest, AClickOpensTheEditorAndOkStoresTheCurrentChannel) {
  open();
  const QRect rect = grid->visualRect(grid->model()->index(4, 1));
  // Item views receive mouse events on their viewport, and visualRect gives viewport coordinates.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
  ASSERT_TRUE(editor->isVisible());
  EXPECT_EQ(dialog->editedChannel(), 4);
  QTest::keyClicks(editor, "88");
  // The number column never becomes current.
  grid->setCurrentCell(6, 0);
  EXPECT_EQ(grid->currentColumn(), 1);
  channel->setFocus();  // leaving the editor stores its text
  // The text belongs to row 4, where the editor was opened, although the grid has been sent to row
  // 6 since.
  EXPECT_EQ(cell(4), "88.00000");
  QTest::keyClick(channel, Qt::Key_End);
  EXPECT_EQ(channel->currentText(), "CH25");
  ok();
  // CH25 is stored counting from zero.
  EXPECT_EQ(document.image().byte(0xC98), 24);
  EXPECT_EQ(stored(4), (std::array<std::uint8_t, 4>{0x00, 0x00, 0x80, 0x08}));
}

TEST_F(RadioChannelsTest, CancelAndEscapeLeaveTheTableAsItWas) {
  const RadioImage before = document.image();
  open();
  enter(0, "90");
  // Changes the current channel as well, so Cancel has both a cell and the list to discard.
  QTest::keyClick(channel, Qt::Key_Down);
  Child<QPushButton>(*dialog, "cmdCancel")->click();
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_EQ(document.image(), before);

  open();
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_1);
  // Escape in the editor closes the whole dialog and drops the half-typed 1 without storing it.
  QTest::keyClick(editor, Qt::Key_Escape);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(document.image(), before);
}

TEST_F(RadioChannelsTest, BothLanguagesShowEveryTextInFull) {
  for (const Language language : {Language::English, Language::Chinese}) {
    open(language);
    ExpectNothingClipped(*dialog);
    // The size hint is the width a title needs, so a section at least that wide shows it uncut.
    QHeaderView* header = grid->horizontalHeader();
    for (int column = 0; column < 2; ++column)
      EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column));
  }
  EXPECT_EQ(dialog->windowTitle(), "收音机");
  EXPECT_EQ(channel->itemText(0), "信道1");
  EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "频率(MHz)");
}

}  // namespace
}  // namespace zr518::testing
