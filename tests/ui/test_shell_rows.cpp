// SPDX-License-Identifier: GPL-3.0-or-later
// Rows at once in the main window: rows selected with real clicks and keys, the Edit menu's block
// commands each one undo step on the image bytes, the rows' right-click menu, and the clipboard
// as a spreadsheet speaks it (tab, ',' and ';' text in the channel CSV layout, a malformed
// paste).
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QTest>
#include <algorithm>

#include "edit/list_operations.h"
#include "model/channel_table.h"
#include "shell_fixture.h"
#include "storage/channel_csv.h"
#include "ui/common/object_names.h"
#include "ui/grid/channel_grid.h"
#include "ui/grid/channel_table_model.h"
#include "ui/main/edit_history.h"

namespace zr518::testing {
namespace {

constexpr Freq kMHz = 100000;

class RowsShellTest : public ActiveShellTest {
 protected:
  RadioImage& image() { return document.image(); }

  // Channels 1..count in use at 150 - n MHz (so the list runs downwards), named "CHn", even
  // ones scanned; then the document counts as saved, with nothing to undo.
  void putChannels(int count) {
    for (int n = 1; n <= count; ++n) {
      ChannelRecord rec = Channel(image(), n);
      for (int i = 0; i < 16; ++i) rec.setByte(i, i >= 14 ? 0xFF : 0x00);
      rec.setRxFreq((150 - n) * kMHz);
      rec.setDecode({ToneType::None, 0xFF});
      rec.setEncode({ToneType::None, 0xFF});
      rec.setTxPower(TxPower::High);
      SetChannelInUse(image(), n, true);
      SetChannelScanned(image(), n, n % 2 == 0);
      SetChannelName(image(), n, "CH" + std::to_string(n));
    }
    for (int n = count + 1; n <= kChannelCount; ++n) ClearChannel(image(), n);
    window->refreshFromImage();
    document.takeSnapshot();
    window->history()->clear();
  }
  QPoint cellCenter(int channel, int column) {
    const QModelIndex index = grid()->channelModel()->cell(channel, column);
    grid()->scrollTo(index);
    return grid()->visualRect(index).center();
  }
  void click(int channel, Qt::KeyboardModifiers modifiers, int column) {
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, modifiers, cellCenter(channel, column));
  }
  void setClipboardText(const QString& text) { QGuiApplication::clipboard()->setText(text); }
};

TEST_F(RowsShellTest, ShiftAndCtrlSelectRowsAndAPlainClickStillOpensTheEditor) {
  putChannels(6);
  click(2, Qt::NoModifier, kColRx);
  EXPECT_NE(grid()->activeEditor(), nullptr) << "a plain click opens the editor";
  QTest::keyClick(grid()->activeEditor(), Qt::Key_Escape);
  click(4, Qt::ShiftModifier, kColRx);
  EXPECT_EQ(grid()->activeEditor(), nullptr) << "Shift+click selects, it does not edit";
  EXPECT_EQ(grid()->selectedChannels(), (std::vector<int>{2, 3, 4}));
  click(6, Qt::ControlModifier, kColTx);
  EXPECT_EQ(grid()->activeEditor(), nullptr);
  EXPECT_EQ(grid()->selectedChannels(), (std::vector<int>{2, 3, 4, 6}));
  click(3, Qt::ControlModifier, kColDecode);
  EXPECT_EQ(grid()->selectedChannels(), (std::vector<int>{2, 4, 6}));
  // A plain click selects that row alone (and opens its editor, as always).
  click(5, Qt::NoModifier, kColDecode);
  EXPECT_EQ(grid()->selectedChannels(), (std::vector<int>{5}));
  ASSERT_NE(grid()->activeEditor(), nullptr);
  QTest::keyClick(grid()->activeEditor(), Qt::Key_Escape);
  press(Qt::Key_Down, Qt::ShiftModifier);
  press(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(grid()->selectedChannels(), (std::vector<int>{5, 6, 7}));
  press(Qt::Key_Up);
  EXPECT_EQ(grid()->selectedChannels(), (std::vector<int>{6}));
}

// Each block command through its Edit menu entry on rows 2..4 (channels 1..6 in use): what it
// makes of channels 1..8 (the channel each now holds, 0 for empty), then one Undo gives back the
// very bytes and one Redo the result again.
TEST_F(RowsShellTest, EachBlockCommandIsOneUndoStep) {
  struct Case {
    const char* action;
    int pasteAt;  // Paste: the row pasted at, after a Copy of rows 2..4
    std::array<int, 8> holds;
  };
  // clang-format off
  const Case cases[] = {
    {objname::kEditClear,           0, {1, 0, 0, 0, 5, 6, 0, 0}},
    {objname::kEditDelete,          0, {1, 5, 6, 0, 0, 0, 0, 0}},
    {objname::kEditInsert,          0, {1, 0, 0, 0, 2, 3, 4, 5}},
    {objname::kEditMoveUp,          0, {2, 3, 4, 1, 5, 6, 0, 0}},
    {objname::kEditMoveDown,        0, {1, 5, 2, 3, 4, 6, 0, 0}},
    {objname::kEditSortByFrequency, 0, {1, 4, 3, 2, 5, 6, 0, 0}},
    {objname::kEditCut,             0, {1, 0, 0, 0, 5, 6, 0, 0}},
    {objname::kEditPaste,           6, {1, 2, 3, 4, 5, 2, 3, 4}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    putChannels(6);
    const RadioImage before = image();
    grid()->selectChannels(2, 4);
    if (c.pasteAt != 0) {
      trigger(objname::kEditCopy);
      grid()->selectChannels(c.pasteAt, c.pasteAt);
    }
    trigger(c.action);
    for (int n = 1; n <= 8; ++n) {
      const int from = c.holds[static_cast<std::size_t>(n - 1)];
      if (from == 0) {
        EXPECT_FALSE(IsChannelInUse(image(), n)) << "channel " << n;
      } else {
        EXPECT_EQ(image().row(n), before.row(from)) << "channel " << n;
        EXPECT_EQ(ChannelName(image(), n), ChannelName(before, from)) << "channel " << n;
      }
    }
    const RadioImage after = image();
    EXPECT_TRUE(document.isModified());
    trigger(objname::kEditUndo);
    EXPECT_TRUE(image() == before);
    EXPECT_FALSE(document.isModified());
    trigger(objname::kEditRedo);
    EXPECT_TRUE(image() == after);
  }
}

TEST_F(RowsShellTest, SortWithOneRowSelectedSortsTheWholeListEmptiesLast) {
  putChannels(3);
  Channel(image(), 10).setRxFreq(140 * kMHz);  // an empty channel with a frequency left over
  SetChannelName(image(), 3, "AAA");
  const RadioImage before = image();
  grid()->setCurrentCell(7, kColRx);
  trigger(objname::kEditSortByFrequency);
  const std::pair<int, int> moved[] = {{1, 3}, {2, 2}, {3, 1}};
  for (const auto& [n, from] : moved) EXPECT_EQ(image().row(n), before.row(from)) << n;
  EXPECT_EQ(ChannelName(image(), 1), "AAA");
  trigger(objname::kEditSortByName);  // AAA, CH1, CH2
  EXPECT_EQ(ChannelName(image(), 1), "AAA");
  EXPECT_EQ(ChannelName(image(), 2), "CH1");
  EXPECT_EQ(ChannelName(image(), 3), "CH2");
  for (int n = 4; n <= kChannelCount; ++n) EXPECT_FALSE(IsChannelInUse(image(), n)) << n;
}

TEST_F(RowsShellTest, PasteRefusesToRunPastTheLastChannel) {
  putChannels(3);
  grid()->selectChannels(1, 3);
  press(Qt::Key_C, Qt::ControlModifier);
  const RadioImage before = image();
  grid()->selectChannels(127, 127);
  prompter.answers = {QMessageBox::Ok};
  press(Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(prompter.prompts.size(), 1u);
  EXPECT_EQ(prompter.prompts[0].text,
            "Paste needs channels 127 to 129, but the last channel is 128. Nothing was pasted.");
  EXPECT_TRUE(image() == before);
  // Two rows further up it fits: 126..128.
  grid()->selectChannels(126, 126);
  press(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(image().row(128), before.row(3));
}

TEST_F(RowsShellTest, CopyPutsTabSeparatedRowsWithTheHeaderAndTheRecordsOnTheClipboard) {
  putChannels(4);
  grid()->selectChannels(2, 3);
  press(Qt::Key_C, Qt::ControlModifier);
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  const QStringList lines = data->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], QString::fromLatin1(kChannelCsvHeader.data()).replace(',', '\t'));
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("2\tCH2\t148.000000\t")));
  EXPECT_TRUE(lines[2].startsWith(QStringLiteral("3\tCH3\t147.000000\t")));
  EXPECT_TRUE(data->formats().contains(QStringLiteral("application/x-zr518-channels")));
}

// Text as a spreadsheet or a text editor gives it, in each separator: the rows land from the
// row selected down (keeping their distances), after the same summary as an import.
TEST_F(RowsShellTest, SpreadsheetTextPastesInEachSeparatorAfterTheSummary) {
  putChannels(4);
  RadioImage source = image();
  Channel(source, 3).setRxFreq(14612500);  // on the 6.25 kHz raster
  Channel(source, 3).setRaster(kRaster6k25);
  const int copied[] = {2, 3};
  for (const char separator : {'\t', ',', ';'}) {
    SCOPED_TRACE(separator == '\t' ? "tab" : std::string(1, separator));
    putChannels(4);
    setClipboardText(QString::fromStdString(WriteChannelList(source, copied, separator)));
    grid()->selectChannels(20, 20);
    prompter.prompts.clear();
    prompter.answers = {QMessageBox::Yes};
    press(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(prompter.prompts.size(), 1u);
    EXPECT_EQ(prompter.prompts[0].text,
              "Clipboard: 2 of the 2 channels listed will change.\n\nPaste the channels now?");
    EXPECT_EQ(image().row(20), source.row(2));
    EXPECT_EQ(image().row(21), source.row(3));
    EXPECT_EQ(ChannelName(image(), 21), "CH3");
    EXPECT_EQ(IsChannelScanned(image(), 20), IsChannelScanned(source, 2));
    EXPECT_EQ(window->statusBar()->currentMessage(), "Imported 2 channels");
    trigger(objname::kEditUndo);
    EXPECT_FALSE(document.isModified());
  }
}

TEST_F(RowsShellTest, AMalformedPasteChangesNothingAndNamesTheLine) {
  putChannels(2);
  const RadioImage before = image();
  // Line 3 holds a frequency that is not one.
  setClipboardText(
      QStringLiteral("Location\tName\tFrequency\n1\tA\t146.52\n2\tB\t146.9x\n3\tC\t147.0\n"));
  grid()->selectChannels(10, 10);
  prompter.answers = {QMessageBox::Ok};
  press(Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(prompter.prompts.size(), 1u);
  EXPECT_EQ(prompter.prompts[0].text,
            "Nothing was pasted: the text on the clipboard is not a channel list.\n\n"
            "line 3, Frequency '146.9x': not a frequency in MHz");
  EXPECT_TRUE(image() == before);
  EXPECT_FALSE(find(objname::kEditUndo)->isEnabled());
  // Words copied from anywhere else are no channel list either.
  setClipboardText(QStringLiteral("hello"));
  prompter.answers = {QMessageBox::Ok};
  press(Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(prompter.prompts.size(), 2u);
  EXPECT_TRUE(prompter.prompts[1].text.startsWith(QStringLiteral("Nothing was pasted")));
  EXPECT_TRUE(image() == before);
  // Good rows that would run past channel 128.
  setClipboardText(QStringLiteral("Location;Frequency\n1;146.52\n3;147.0\n"));
  grid()->selectChannels(127, 127);
  prompter.answers = {QMessageBox::Ok};
  press(Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(prompter.prompts.size(), 3u);
  EXPECT_EQ(prompter.prompts[2].text,
            "Paste needs channels 127 to 129, but the last channel is 128. Nothing was pasted.");
  EXPECT_TRUE(image() == before);
}

TEST_F(RowsShellTest, TheRowsRightClickMenuHoldsTheBlockCommands) {
  putChannels(3);
  auto* menu = find<QMenu>(objname::kRowMenu);
  ASSERT_NE(menu, nullptr);
  QStringList names;
  for (const QAction* action : menu->actions()) {
    if (!action->isSeparator()) names << action->objectName();
  }
  EXPECT_EQ(names,
            (QStringList{objname::kEditCut, objname::kEditCopy, objname::kEditPaste,
                         objname::kEditClear, objname::kEditDelete, objname::kEditInsert,
                         objname::kEditSelectAll, objname::kEditMoveUp, objname::kEditMoveDown,
                         objname::kEditSortByFrequency, objname::kEditSortByName}));
  // A right click on a row opens it; the selection stays for the command.
  grid()->selectChannels(1, 2);
  QTest::mouseClick(grid()->viewport(), Qt::RightButton, Qt::NoModifier, cellCenter(2, kColRx));
  EXPECT_TRUE(menu->isVisible());
  EXPECT_EQ(grid()->selectedChannels(), (std::vector<int>{1, 2}));
  menu->hide();
  // Paste is offered once there is something to paste.
  EXPECT_FALSE(find(objname::kEditPaste)->isEnabled());
  setClipboardText(QStringLiteral("Location,Frequency\n1,146.52\n"));
  EXPECT_TRUE(find(objname::kEditPaste)->isEnabled());
}

// The keys of each scheme on the image bytes and the selection: a key of the standard scheme
// gives exactly the bytes of its menu entry, and the classic scheme leaves those keys alone.
TEST_F(RowsShellTest, EachSchemeKeepsItsOwnKeys) {
  struct Case {
    const char* name;
    InputScheme scheme;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* sameAs;  // the menu entry whose bytes the key gives, nullptr: nothing changes
  };
  using enum InputScheme;
  // clang-format off
  const Case cases[] = {
    {"Ctrl+X cuts",            Standard, Qt::Key_X,      Qt::ControlModifier, objname::kEditCut},
    {"Delete clears",          Standard, Qt::Key_Delete, Qt::NoModifier,      objname::kEditClear},
    {"Shift+Delete cuts",      Standard, Qt::Key_Delete, Qt::ShiftModifier,   objname::kEditCut},
    {"Shift+Delete cuts too",  Classic,  Qt::Key_Delete, Qt::ShiftModifier,   objname::kEditCut},
    {"Delete is not a key",    Classic,  Qt::Key_Delete, Qt::NoModifier,      nullptr},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window->setInputScheme(c.scheme);
    putChannels(6);
    const RadioImage before = image();
    RadioImage expected = before;
    if (c.sameAs != nullptr) {
      grid()->selectChannels(2, 3);
      trigger(c.sameAs);
      expected = image();
      trigger(objname::kEditUndo);
      ASSERT_EQ(image(), before);
    }
    grid()->setFocus();
    grid()->selectChannels(2, 3);
    press(c.key, c.modifiers);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(image(), expected);
  }
  // Ctrl+X is Exit in the classic keys only; Ctrl+A selects every channel in both.
  for (const InputScheme scheme : {Classic, Standard}) {
    window->setInputScheme(scheme);
    EXPECT_EQ(find(objname::kFileExit)->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_X)),
              scheme == Classic);
    EXPECT_EQ(find(objname::kEditCut)->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_X)),
              scheme == Standard);
    grid()->setFocus();
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(grid()->selectedChannels().size(), static_cast<std::size_t>(kChannelCount));
  }
}

TEST_F(RowsShellTest, UndoAndRedoSelectTheChannelsTheyChange) {
  putChannels(9);
  grid()->selectChannels(std::vector<int>{4, 5, 8});
  trigger(objname::kEditClear);
  for (const char* command : {objname::kEditUndo, objname::kEditRedo}) {
    SCOPED_TRACE(command);
    grid()->setCurrentCell(1, kColRx);
    trigger(command);
    EXPECT_EQ(grid()->selectedChannels(), (std::vector<int>{4, 5, 8}));
    EXPECT_EQ(grid()->currentIndex().row(), 3);  // channel 4
  }
}

TEST_F(RowsShellTest, StandardClicksSelectAndADoubleClickOrF2Edits) {
  window->setInputScheme(InputScheme::Standard);
  putChannels(6);
  click(2, Qt::NoModifier, kColRx);
  EXPECT_EQ(grid()->activeEditor(), nullptr) << "a click selects, it does not edit";
  EXPECT_EQ(grid()->selectedChannels(), (std::vector<int>{2}));
  // The channel number selects its row; Shift extends from there, Ctrl adds or takes away.
  click(3, Qt::NoModifier, kColChannel);
  click(5, Qt::ShiftModifier, kColChannel);
  EXPECT_EQ(grid()->selectedChannels(), (std::vector<int>{3, 4, 5}));
  click(4, Qt::ControlModifier, kColChannel);
  EXPECT_EQ(grid()->selectedChannels(), (std::vector<int>{3, 5}));
  EXPECT_EQ(grid()->activeEditor(), nullptr);
  // A double click edits the cell; Enter stores it and goes down the column.
  QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, Qt::NoModifier, cellCenter(2, kColRx));
  QCoreApplication::processEvents();
  auto* editor = qobject_cast<QLineEdit*>(grid()->activeEditor());
  ASSERT_NE(editor, nullptr);
  ASSERT_EQ(grid()->currentIndex().row(), 1);
  editor->setText(QStringLiteral("145.5"));
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(Channel(image(), 2).rxFreq(), 14550000);
  EXPECT_EQ(grid()->currentIndex().row(), 2);  // channel 3
  EXPECT_EQ(grid()->currentIndex().column(), kColRx);
  // F2 edits the current cell; Tab stores it and goes right.
  press(Qt::Key_F2);
  editor = qobject_cast<QLineEdit*>(grid()->activeEditor());
  ASSERT_NE(editor, nullptr);
  editor->setText(QStringLiteral("146.5"));
  QTest::keyClick(editor, Qt::Key_Tab);
  EXPECT_EQ(Channel(image(), 3).rxFreq(), 14650000);
  EXPECT_EQ(grid()->currentIndex().row(), 2);
  EXPECT_EQ(grid()->currentIndex().column(), kColRx + 1);
}

TEST_F(RowsShellTest, StandardKeysPasteChannelsIntoTheNextDocumentAndTheChoiceIsKept) {
  for (const InputScheme scheme : {InputScheme::Classic, InputScheme::Standard}) {
    SCOPED_TRACE(scheme == InputScheme::Classic ? "classic" : "standard");
    trigger(scheme == InputScheme::Classic ? objname::kViewClassicKeys
                                           : objname::kViewStandardKeys);
    EXPECT_EQ(StoredSetting(QStringLiteral("KeyboardAndMouse")).toInt(),
              scheme == InputScheme::Standard ? 1 : 0);
    EXPECT_TRUE(find(scheme == InputScheme::Classic ? objname::kViewClassicKeys
                                                    : objname::kViewStandardKeys)
                    ->isChecked());
    putChannels(3);
    QGuiApplication::clipboard()->clear();
    grid()->selectChannels(2, 2);
    trigger(objname::kEditCopy);
    prompter.answers = {QMessageBox::Ok};  // "All data will be cleared."
    trigger(objname::kFileNew);
    EXPECT_EQ(find(objname::kEditPaste)->isEnabled(), scheme == InputScheme::Standard);
    if (scheme == InputScheme::Standard) {
      grid()->selectChannels(5, 5);
      trigger(objname::kEditPaste);
      EXPECT_EQ(Channel(image(), 5).rxFreq(), 148 * kMHz);
    }
  }
}

}  // namespace
}  // namespace zr518::testing
