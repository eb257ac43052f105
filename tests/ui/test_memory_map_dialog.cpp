// SPDX-License-Identifier: GPL-3.0-or-later
// The memory map editor with real keys and clicks, checked on the image bytes; and both service
// windows opened from the main window (the hidden gesture, the --service entry).
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <cmath>

#include "dialog_fixture.h"
#include "model/band_setup.h"
#include "ui/common/object_names.h"
#include "ui/dialogs/deviation_dialog.h"
#include "ui/dialogs/memory_map_dialog.h"
#include "ui/grid/channel_grid.h"
#include "ui/main/edit_history.h"

namespace zr518::testing {
namespace {

// Edits the image as a table of hex bytes, 256 rows of 16, with real keys and clicks, and checks
// when an edit reaches the document. A test prepares the image, calls open, types into the grid or
// into the line edit that serves its cells, and ends with OK or Cancel. Cells hold the edits while
// the window is open; the image is compared after it closes. The second half reaches this window
// and the deviation window from the main window, where a modal loop blocks the test until a queued
// callback closes the dialog.
class MemoryMapTest : public DialogTest {
 protected:
  // A second call in the same test replaces the earlier dialog, so grid is looked up again each
  // time and the old pointer is no longer valid.
  void open() {
    dialog = std::make_unique<MemoryMapDialog>(document, prompter, Language::English);
    Show(*dialog);
    grid = Child<QTableWidget>(*dialog, "msgMemory");
  }
  QLineEdit* editor() const { return Child<QLineEdit>(*dialog, "txtMemory"); }
  // The digits on display, not the byte in the image. Row and column form the address as row * 16
  // + column.
  QString cell(int row, int column) const { return grid->item(row, column)->text(); }
  QString address() const { return Child<QLabel>(*dialog, "lblAddr")->text(); }
  void ok() { Child<QPushButton>(*dialog, "cmdOK")->click(); }
  void go(int row, int column) {
    grid->setCurrentCell(row, column);
    grid->setFocus();
  }

  std::unique_ptr<MemoryMapDialog> dialog;
  QTableWidget* grid = nullptr;
};

TEST_F(MemoryMapTest, ShowsEveryByteWithItsHeadingsAndAddress) {
  // Address 0x1A5 belongs to row 0x1A, column 5, the cell read below.
  document.image().setByte(0x1A5, 0xC3);
  open();
  EXPECT_EQ(dialog->windowTitle(), "Memory Map");
  EXPECT_EQ(grid->rowCount(), 256);
  EXPECT_EQ(grid->columnCount(), 16);
  // A row heading gives the upper two digits of the address and a column heading the last one, so
  // FF_ with F is 0xFFF.
  EXPECT_EQ(grid->verticalHeaderItem(0)->text(), "00_");
  EXPECT_EQ(grid->verticalHeaderItem(255)->text(), "FF_");
  EXPECT_EQ(grid->horizontalHeaderItem(15)->text(), "F");
  EXPECT_EQ(cell(0x1A, 5), "C3");
  EXPECT_EQ(address(), "0000");
  EXPECT_EQ(grid->currentRow(), 0);
  EXPECT_EQ(grid->currentColumn(), 0);
  // An item view takes its mouse events on the viewport, and visualItemRect answers in the
  // viewport's coordinates.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                    grid->visualItemRect(grid->item(3, 7)).center());
  EXPECT_EQ(address(), "03_7");
  ASSERT_TRUE(editor()->isVisible());
  // The old digits come up selected, so the first key typed replaces them.
  EXPECT_EQ(editor()->selectedText(), cell(3, 7));
}

TEST_F(MemoryMapTest, TypedBytesAreStoredOnOk) {
  open();
  // 7 + Enter stores 0x07 and moves on.
  go(0x20, 0);
  QTest::keyClick(grid, Qt::Key_7);
  ASSERT_TRUE(editor()->isVisible());
  EXPECT_EQ(editor()->text(), "7");
  QTest::keyClick(editor(), Qt::Key_Return);
  EXPECT_FALSE(editor()->isVisible());
  EXPECT_EQ(cell(0x20, 0), "07");
  // Enter also steps one cell to the right. The steps below rely on this: they work through
  // columns 1, 2 and 3 without calling go again.
  EXPECT_EQ(grid->currentColumn(), 1);
  EXPECT_EQ(address(), "20_1");
  // An emptied editor stores FF.
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(editor()->selectedText(), cell(0x20, 1));
  // One Backspace is enough because the whole text is selected.
  QTest::keyClick(editor(), Qt::Key_Backspace);
  QTest::keyClick(editor(), Qt::Key_Return);
  EXPECT_EQ(cell(0x20, 1), "FF");
  // a and b give AB; a third hex key and other keys are refused.
  QTest::keyClick(grid, Qt::Key_A);
  // The A typed on the grid is already in the editor. The b completes the byte, c would be a third
  // digit and g is not a hex digit.
  TypeText(editor(), QStringLiteral("bcg"));
  EXPECT_EQ(editor()->text(), "AB");
  QTest::keyClick(editor(), Qt::Key_Return);
  EXPECT_EQ(cell(0x20, 2), "AB");
  // Escape gives the cell its old digits back.
  const QString old = cell(0x20, 3);
  QTest::keyClick(grid, Qt::Key_1);
  QTest::keyClick(editor(), Qt::Key_Escape);
  EXPECT_FALSE(editor()->isVisible());
  EXPECT_EQ(cell(0x20, 3), old);
  // While an edit is open, Escape ends just that edit and the dialog stays.
  EXPECT_TRUE(dialog->isVisible());

  const RadioImage before = document.image();
  ok();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(document.image().byte(0x200), 0x07);
  EXPECT_EQ(document.image().byte(0x201), 0xFF);
  EXPECT_EQ(document.image().byte(0x202), 0xAB);
  // Row 0x20, columns 0 to 2, are addresses 0x200 to 0x202. Everything else must be unchanged,
  // including 0x203, whose edit was cancelled.
  for (std::size_t a = 0; a < kImageSize; ++a) {
    if (a < 0x200 || a > 0x202) {
      ASSERT_EQ(document.image().byte(a), before.byte(a)) << a;
    }
  }
}

TEST_F(MemoryMapTest, EnterInTheLastColumnWrapsToTheNextRowButNotPastTheLast) {
  open();
  go(0xFE, 15);
  // The first Enter opens the editor, the second accepts the unchanged digits and moves on.
  QTest::keyClick(grid, Qt::Key_Return);
  QTest::keyClick(editor(), Qt::Key_Return);
  EXPECT_EQ(grid->currentRow(), 0xFF);
  EXPECT_EQ(grid->currentColumn(), 0);
  EXPECT_EQ(address(), "FF_0");
  go(0xFF, 15);
  QTest::keyClick(grid, Qt::Key_Return);
  QTest::keyClick(editor(), Qt::Key_Return);
  // FF_F is the last byte, so the current cell stays there.
  EXPECT_EQ(grid->currentRow(), 0xFF);
  EXPECT_EQ(grid->currentColumn(), 15);
}

TEST_F(MemoryMapTest, ScrollingCancelsAnOpenEdit) {
  open();
  const QString old = cell(0, 0);
  QTest::keyClick(grid, Qt::Key_5);
  ASSERT_TRUE(editor()->isVisible());
  grid->verticalScrollBar()->setValue(40);
  EXPECT_FALSE(editor()->isVisible());
  // The typed 5 is dropped, not stored.
  EXPECT_EQ(cell(0, 0), old);
}

TEST_F(MemoryMapTest, OkWithoutEditsKeepsEveryByteAndCancelKeepsEdits) {
  RadioImage& image = document.image();
  // 13 is odd, so the products modulo 256 run through all 256 values, for example a = 20 gives
  // 260, stored as 0x04. OK therefore has to bring back each possible byte from its two digits.
  for (std::size_t a = 0; a < kImageSize; ++a) image.setByte(a, static_cast<std::uint8_t>(a * 13));
  const RadioImage before = image;
  open();
  ok();
  EXPECT_EQ(image, before);

  open();
  // A fresh dialog starts at cell 0, 0, so no go is needed here.
  QTest::keyClick(grid, Qt::Key_E);
  QTest::keyClick(editor(), Qt::Key_Return);
  EXPECT_EQ(cell(0, 0), "0E");
  QTest::keyClick(grid, Qt::Key_Escape);  // no edit open: Escape is Cancel
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_EQ(image, before);
}

// The service windows from the main window.
class ServiceWindowsTest : public ShellTest {};

TEST_F(ServiceWindowsTest, TheGestureOpensTheMemoryMapModallyAndOkIsOneUndoStep) {
  MainWindow& main = start();
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  ChannelGrid* grid = main.grid();
  QWidget* header = grid->horizontalHeader()->viewport();
  // Offsets scaled by the screen's dots per inch over 1440: at 96 dpi, 3760 becomes 251 pixels and
  // 120 becomes 8.
  const QPoint gridPos(static_cast<int>(std::lround(3760 * grid->logicalDpiX() / 1440.0)),
                       static_cast<int>(std::lround(120 * grid->logicalDpiY() / 1440.0)));
  bool seen = false;
  // Queued before the click, because the click does not return while the modal window is open; the
  // timer fires inside that window's event loop. The callback must close the window or the test
  // would not go on.
  QTimer::singleShot(0, &main, [&] {
    auto* map = qobject_cast<MemoryMapDialog*>(QApplication::activeModalWidget());
    // A failed ASSERT leaves just this callback, not the test, which is why seen is checked after
    // the click.
    ASSERT_NE(map, nullptr);
    seen = true;
    auto* cells = map->findChild<QTableWidget*>(QStringLiteral("msgMemory"));
    cells->setCurrentCell(0x01, 0);  // channel 1's first frequency byte
    cells->setFocus();
    // The 4 opens the editor and becomes its first digit, the 2 completes 42.
    QTest::keyClick(cells, Qt::Key_4);
    auto* editor = map->findChild<QLineEdit*>(QStringLiteral("txtMemory"));
    QTest::keyClick(editor, Qt::Key_2);
    QTest::keyClick(editor, Qt::Key_Return);
    map->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
  });
  QTest::mouseClick(header, Qt::RightButton,
                    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier,
                    header->mapFrom(grid, gridPos));
  // mapFrom turns the grid position into the header viewport's coordinates, since the header
  // receives the click.
  EXPECT_TRUE(seen);
  EXPECT_EQ(document.image().byte(0x010), 0x42);
  EXPECT_TRUE(main.history()->canUndo());
  // A single undo has to take back what OK stored.
  main.undo();
  EXPECT_NE(document.image().byte(0x010), 0x42);
}

TEST_F(ServiceWindowsTest, TheDeviationEntryIsHiddenUnlessTheServiceSwitchShowsIt) {
  MainWindow& main = start();
  QAction* entry = find(objname::kEditDeviation);
  EXPECT_FALSE(entry->isVisible());
  main.setServiceMode(true);
  EXPECT_TRUE(entry->isVisible());
  EXPECT_EQ(entry->text(), "QT/DQT Deviation");
  bool seen = false;
  QTimer::singleShot(0, &main, [&] {
    auto* window = qobject_cast<DeviationDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(window, nullptr);
    seen = true;
    window->findChild<QPushButton*>(QStringLiteral("Command1_2"))->click();  // Close
  });
  // Returns once the callback queued above has clicked Close.
  entry->trigger();
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace zr518::testing
