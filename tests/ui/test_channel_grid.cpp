// SPDX-License-Identifier: GPL-3.0-or-later
// The channel grid's in-place editing driven by real mouse and key events, every result checked
// on the image bytes.
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <cmath>

#include "channel_grid_fixture.h"
#include "ui/common/object_names.h"

namespace zr518::testing {
namespace {

// Frequencies count units of 10 Hz, so 1 MHz is 100000 of them. A 5 kHz raster step is then 500
// units and a 6.25 kHz step is 625, the two increments used throughout these tests.
constexpr Freq kMHz = 100000;

// --- Typing frequencies ---

struct FrequencyCase {
  // Doubles as the suffix of the generated test name, so it has to be unique in the list and made
  // of letters, digits or underscores.
  const char* name;
  // The channel before: 0 = empty row, otherwise RX/TX in 10 Hz units and its raster.
  Freq rx;
  Freq tx;
  // Has no effect when rx is 0, because no channel is put in the row beforehand.
  bool raster625;
  int column;
  const char* typed;
  // Expected afterwards.
  const char* rxText;
  const char* txText;
  // Record bytes 4 to 7: the distance between RX and TX as packed decimal digits, lowest byte
  // first. {0x00, 0x90, 0x89, 0x02} reads backwards as 02899000, which is 28.99 MHz, the gap
  // between 173.995 and 145.005.
  std::array<std::uint8_t, 4> offsetBytes;
  // The top two bits of byte 12: 0 when TX equals RX, 1 when TX lies above it, 2 when TX lies
  // below it. The distance itself carries no sign.
  int duplex;
  // The low four bits of byte 13: 0 for 5 kHz, 1 for 6.25 kHz.
  int raster;
  bool warned;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FrequencyCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FrequencyCase& c, std::ostream* os) { *os << c.name; }

class FrequencyEntryTest : public GridFixture,
                           public ::testing::WithParamInterface<FrequencyCase> {};

// Seeds one row, types into one cell and then compares three views of the result: the cell texts,
// the raw record bytes and the warnings collected by the fixture.
TEST_P(FrequencyEntryTest, TypedTextLandsInTheRecord) {
  const FrequencyCase& c = GetParam();
  constexpr int kChannel = 12;
  if (c.rx) putChannel(kChannel, c.rx, c.tx, c.raster625);
  // Taken after the seeding, so the byte comparison at the end measures the typing alone.
  const Record before = record(kChannel);

  typeInto(kChannel, c.column, QString::fromLatin1(c.typed));

  EXPECT_EQ(grid->activeEditor(), nullptr);
  EXPECT_EQ(cell(kChannel, 1), c.rxText);
  EXPECT_EQ(cell(kChannel, 2), c.txText);
  const Record after = record(kChannel);
  // Decodes the frequency from the image itself, since a correct cell text would not prove that
  // the record was written.
  EXPECT_EQ(FormatMHz(Channel(image(), kChannel).rxFreq()), c.rxText);
  EXPECT_EQ(after[4], c.offsetBytes[0]);
  EXPECT_EQ(after[5], c.offsetBytes[1]);
  EXPECT_EQ(after[6], c.offsetBytes[2]);
  EXPECT_EQ(after[7], c.offsetBytes[3]);
  // The shift leaves just the duplex bits; the lower bits of byte 12 hold other settings, power
  // among them.
  EXPECT_EQ(after[12] >> 6, c.duplex);
  EXPECT_EQ(after[13] & 0x0F, c.raster);
  EXPECT_EQ(warnings.size(), c.warned ? 1 : 0);
  if (c.warned) {
    EXPECT_EQ(warnings.front(), "Frequency is out of range.");
    EXPECT_EQ(prompter.prompts.back().icon, QMessageBox::Warning);
    EXPECT_EQ(prompter.prompts.back().title, "ZR518");
  }
  // Holds for the rejected inputs as well: "." or "1.2.3" on an empty row still creates a channel,
  // at 136 MHz, with a warning.
  EXPECT_TRUE(IsChannelInUse(image(), kChannel));
  // Tones and spare bytes are never touched by frequency editing.
  for (int i : {8, 9, 10, 11, 14, 15}) EXPECT_EQ(after[i], before[i]) << "byte " << i;
}

const Freq k145 = 145 * kMHz;
// A typed RX goes to the nearest step of whichever raster comes closer. 145.006 is 10 units of 10
// Hz... from 145.005 by 100 units and from 145.00625 by 25, so 6.25 kHz wins. 145.0025 is 250
// units from its nearest step on both rasters, so 5 kHz wins and the half step rounds up to
// 145.005. A typed TX keeps the channel's raster instead: 145.0031 falls to 145.000 on 6.25 kHz
// but rises to 145.005 on 5 kHz.
INSTANTIATE_TEST_SUITE_P(
    Grid, FrequencyEntryTest,
    ::testing::Values(
        // New channels from an empty row: the raster choice and its tie.
        FrequencyCase{
            "whole", 0, 0, false, 1, "145", "145.00000", "145.00000", {0, 0, 0, 0}, 0, 0, false},
        FrequencyCase{"nearer5k",
                      0,
                      0,
                      false,
                      1,
                      "145.003",
                      "145.00500",
                      "145.00500",
                      {0, 0, 0, 0},
                      0,
                      0,
                      false},
        FrequencyCase{"nearer6k25",
                      0,
                      0,
                      false,
                      1,
                      "145.006",
                      "145.00625",
                      "145.00625",
                      {0, 0, 0, 0},
                      0,
                      1,
                      false},
        FrequencyCase{"tieKeeps5k",
                      0,
                      0,
                      false,
                      1,
                      "145.0025",
                      "145.00500",
                      "145.00500",
                      {0, 0, 0, 0},
                      0,
                      0,
                      false},
        FrequencyCase{"exact6k25",
                      0,
                      0,
                      false,
                      1,
                      "145.01875",
                      "145.01875",
                      "145.01875",
                      {0, 0, 0, 0},
                      0,
                      1,
                      false},
        // Clamping: the upper edge itself is inside, above it is the edge less 5 kHz.
        FrequencyCase{"upperEdge",
                      0,
                      0,
                      false,
                      1,
                      "174",
                      "174.00000",
                      "174.00000",
                      {0, 0, 0, 0},
                      0,
                      0,
                      false},
        FrequencyCase{"aboveEdge",
                      0,
                      0,
                      false,
                      1,
                      "174.001",
                      "173.99500",
                      "173.99500",
                      {0, 0, 0, 0},
                      0,
                      0,
                      true},
        FrequencyCase{
            "farAbove", 0, 0, false, 1, "180", "173.99500", "173.99500", {0, 0, 0, 0}, 0, 0, true},
        FrequencyCase{
            "below", 0, 0, false, 1, "99", "136.00000", "136.00000", {0, 0, 0, 0}, 0, 0, true},
        FrequencyCase{
            "noNumber", 0, 0, false, 1, ".", "136.00000", "136.00000", {0, 0, 0, 0}, 0, 0, true},
        FrequencyCase{"twoPoints",
                      0,
                      0,
                      false,
                      1,
                      "1.2.3",
                      "136.00000",
                      "136.00000",
                      {0, 0, 0, 0},
                      0,
                      0,
                      true},
        // Existing channels: the TX cell follows the raster and the shift is recomputed.
        FrequencyCase{"rxMovesAboveTx",
                      k145,
                      k145 + 60000,
                      false,
                      1,
                      "146.1",
                      "146.10000",
                      "145.60000",
                      {0x00, 0x00, 0x05, 0x00},
                      2,
                      0,
                      false},
        FrequencyCase{"txResnapped6k25",
                      k145,
                      k145 + 500,
                      false,
                      1,
                      "146.00625",
                      "146.00625",
                      "145.00625",
                      {0x00, 0x00, 0x10, 0x00},
                      2,
                      1,
                      false},
        FrequencyCase{"clampResnapsTxTo5k",
                      k145,
                      k145 + 625,
                      true,
                      1,
                      "180",
                      "173.99500",
                      "145.00500",
                      {0x00, 0x90, 0x89, 0x02},
                      2,
                      0,
                      true},
        FrequencyCase{"txOnRaster6k25",
                      k145,
                      k145,
                      true,
                      2,
                      "145.0031",
                      "145.00000",
                      "145.00000",
                      {0, 0, 0, 0},
                      0,
                      1,
                      false},
        FrequencyCase{"txOnRaster5k",
                      k145,
                      k145,
                      false,
                      2,
                      "145.0031",
                      "145.00000",
                      "145.00500",
                      {0x00, 0x05, 0x00, 0x00},
                      1,
                      0,
                      false},
        FrequencyCase{"txClamped",
                      k145,
                      k145,
                      false,
                      2,
                      "200",
                      "145.00000",
                      "173.99500",
                      {0x00, 0x95, 0x89, 0x02},
                      1,
                      0,
                      true},
        FrequencyCase{"txBelowRx",
                      k145,
                      k145,
                      false,
                      2,
                      "144.4",
                      "145.00000",
                      "144.40000",
                      {0x00, 0x00, 0x06, 0x00},
                      2,
                      0,
                      false},
        FrequencyCase{"emptyTxKeepsAll",
                      k145,
                      k145 + 60000,
                      false,
                      2,
                      "",
                      "145.00000",
                      "145.60000",
                      {0x00, 0x00, 0x06, 0x00},
                      1,
                      0,
                      false}),
    [](const ::testing::TestParamInfo<FrequencyCase>& info) { return info.param.name; });

TEST_F(GridFixture, TypingIntoAnEmptyRowCreatesTheChannel) {
  // An emptied record with tone bytes set: they stay, as do bytes 14 and 15.
  ChannelRecord rec = Channel(image(), 3);
  // The record object writes through to the image, so these bytes are in place before the cell is
  // edited.
  rec.setByte(8, 0x00);
  rec.setByte(9, 0x05);
  rec.setByte(14, 0x12);
  rec.setByte(15, 0x34);
  rec.setByte(13, 0xFF);  // as Clear leaves it
  typeInto(3, 1, "146.52");
  const Record r = record(3);
  // Duplex 0 in the top bits and 2 in the low two bits, which is the power level shown as High.
  EXPECT_EQ(r[12], 0x02);
  EXPECT_EQ(r[13], 0x00);
  // Bytes 0 to 3 hold the RX as packed decimal, lowest byte first: 14 65 20 00 read from byte 3
  // down is 14652000 units, or 146.52 MHz.
  EXPECT_EQ(r[0], 0x00);
  EXPECT_EQ(r[1], 0x20);
  EXPECT_EQ(r[2], 0x65);
  EXPECT_EQ(r[3], 0x14);
  // The new channel's TX equals its RX, so the stored distance is zero and no longer the filler of
  // an empty record.
  for (int i = 4; i < 8; ++i) EXPECT_EQ(r[i], 0x00);
  EXPECT_EQ(r[8], 0x00);
  EXPECT_EQ(r[9], 0x05);
  EXPECT_EQ(r[10], 0xFF);
  EXPECT_EQ(r[14], 0x12);
  EXPECT_EQ(r[15], 0x34);
  EXPECT_TRUE(IsChannelInUse(image(), 3));
  // A new channel is in use but not yet in the scan, hence "no" in column 6.
  EXPECT_FALSE(IsChannelScanned(image(), 3));
  EXPECT_EQ(cell(3, 2), "146.52000");
  EXPECT_EQ(cell(3, 5), "High");
  EXPECT_EQ(cell(3, 6), "no");
  EXPECT_EQ(grid->currentColumn(), 2);  // Enter moved on without opening the next editor
  EXPECT_EQ(grid->activeEditor(), nullptr);
}

// Empty text means different things in the two frequency columns: in RX it deletes the channel, in
// TX it leaves the record as it was, as the emptyTxKeepsAll case checks.
TEST_F(GridFixture, EmptyRxTextDeletesTheChannel) {
  putChannel(9, k145, k145 + 60000);
  SetChannelName(image(), 9, "RPT");
  typeInto(9, 1, "");
  Record expected;
  expected.fill(0xFF);
  // Byte 13 is the one exception to the 0xFF fill: a deletion leaves its upper half zero.
  expected[13] = 0x0F;
  EXPECT_EQ(record(9), expected);
  EXPECT_FALSE(IsChannelInUse(image(), 9));
  EXPECT_FALSE(IsChannelScanned(image(), 9));
  // The name has to go along with the record, or a channel created later in this row would inherit
  // "RPT".
  EXPECT_EQ(ChannelName(image(), 9), "");
  // Starts at column 1 because column 0 carries the row number, not channel data.
  for (int c = 1; c <= 6; ++c) EXPECT_EQ(cell(9, c), "");
}

TEST_F(GridFixture, EscapeRestoresTheCellAndWritesNothing) {
  putChannel(4, k145, k145);
  // A copy of the whole image, so a stray write to another channel or to the flags would show up
  // too.
  const RadioImage before = image();
  click(4, 1);
  QLineEdit* editor = textEditor();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "150");
  QTest::keyClick(editor, Qt::Key_Escape);
  EXPECT_EQ(grid->activeEditor(), nullptr);
  EXPECT_TRUE(image() == before);
  EXPECT_EQ(cell(4, 1), "145.00000");
  // The keyboard focus must return to the grid, otherwise the next key press would not reach it.
  EXPECT_TRUE(grid->hasFocus());
  EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(GridFixture, TextEditorTakesNineDigitsOrPointsOnly) {
  putChannel(2, k145, k145);
  click(2, 1);
  QLineEdit* editor = textEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->objectName(), objname::kChannelTextEditor);
  EXPECT_EQ(editor->selectedText(), "145.00000");  // opens with the whole text selected
  // The first accepted character replaces the selected text; the letter, the signs and the space
  // are dropped, which leaves 146.75.
  QTest::keyClicks(editor, "1a4-6.7 5+");
  EXPECT_EQ(editor->text(), "146.75");
  // 146.75 has six characters, so 1, 2 and 3 still fit and 4 is refused.
  QTest::keyClicks(editor, "1234");
  EXPECT_EQ(editor->text(), "146.75123");  // the tenth character is refused
  QTest::keyClick(editor, Qt::Key_Backspace);
  // Backspace brings the text down to eight characters, so the 8 fits and the 9 does not.
  QTest::keyClicks(editor, "89");
  EXPECT_EQ(editor->text(), "146.75128");
  // The text is at its full nine characters here, so the length limit must allow for the selection
  // that is about to go: 146 is replaced by 4, leaving seven.
  editor->setSelection(0, 3);  // with a selection the typed character replaces it
  QTest::keyClick(editor, Qt::Key_4);
  EXPECT_EQ(editor->text(), "4.75128");
  QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
  QTest::keyClick(editor, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(editor->text(), "4.75128");  // no text paste of any kind
}

// A channel cannot exist without an RX frequency, so on an empty row both the mouse and the Return
// key open the RX editor, whichever editable column was chosen.
TEST_F(GridFixture, ClickRedirectsEmptyRowsToTheRxCell) {
  click(20, 3);  // Decode of an empty channel
  ASSERT_NE(textEditor(), nullptr);
  EXPECT_EQ(grid->currentColumn(), 1);
  EXPECT_EQ(grid->currentRow(), 20);
  QTest::keyClick(textEditor(), Qt::Key_Escape);

  // The same redirection by keyboard, starting from the last column.
  grid->setCurrentCell(21, 6);
  QTest::keyClick(grid, Qt::Key_Return);
  ASSERT_NE(textEditor(), nullptr);
  EXPECT_EQ(grid->currentColumn(), 1);
  QTest::keyClick(textEditor(), Qt::Key_Escape);

  click(21, 0);  // the number column opens nothing
  EXPECT_EQ(grid->activeEditor(), nullptr);
}

TEST_F(GridFixture, TypedDigitOpensTheFrequencyEditorOnlyInFrequencyColumns) {
  putChannel(6, k145, k145 + 60000);
  grid->setCurrentCell(6, 2);
  QTest::keyClick(grid, Qt::Key_7);
  QLineEdit* editor = textEditor();
  ASSERT_NE(editor, nullptr);
  // The typed digit replaces the old 145.60000 instead of being added to it.
  EXPECT_EQ(editor->text(), "7");
  EXPECT_EQ(editor->cursorPosition(), 1);
  // With the digit selected, the next key would overwrite it and only the last digit typed would
  // survive.
  EXPECT_FALSE(editor->hasSelectedText());
  QTest::keyClick(editor, Qt::Key_Escape);

  grid->setCurrentCell(6, 3);
  QTest::keyClick(grid, Qt::Key_7);
  EXPECT_EQ(grid->activeEditor(), nullptr);

  // On an empty row the TX cell sends the digit to the RX cell; the keypad point is a point.
  grid->setCurrentCell(7, 2);
  // Some keyboard layouts send a comma from the keypad's decimal key, and the editor accepts
  // points, so the grid has to translate it.
  QTest::keyClick(grid, Qt::Key_Comma, Qt::KeypadModifier);
  ASSERT_NE(textEditor(), nullptr);
  EXPECT_EQ(textEditor()->text(), ".");
  EXPECT_EQ(grid->currentColumn(), 1);
  QTest::keyClick(textEditor(), Qt::Key_Escape);
}

// 265 tones: the list opens as a scrolling list of a few rows, not a menu as tall as the screen.
TEST_F(GridFixture, ToneListOpensAsAShortScrollingList) {
  putChannel(8, k145, k145);
  click(8, 3);
  QComboBox* tones = listEditor();
  ASSERT_NE(tones, nullptr);
  // The view gets its window and final height when the popup is shown, so the measurement has to
  // wait for this.
  tones->showPopup();
  const QAbstractItemView* view = tones->view();
  ASSERT_TRUE(view->isVisible());
  // Twenty rows is a loose upper bound: it leaves room for frames and styles, yet fails clearly if
  // all 265 rows are laid out.
  EXPECT_LE(view->window()->height(), 20 * view->sizeHintForRow(0));
  tones->hidePopup();
}

TEST_F(GridFixture, ListEditorsOpenOnTheirItemsAndWrite) {
  putChannel(8, k145, k145);
  // 0x15 has 1 in its low two bits, the Mid level. The bits above them are set so that a power
  // change that overwrites the whole byte is noticed.
  Channel(image(), 8).setByte(12, 0x15);  // beat shift, compand, power Mid
  // The byte was set directly in the image, so the model must read it again before the cell text
  // can be relied on.
  grid->channelModel()->refreshAll();

  ASSERT_EQ(cell(8, 5), "Mid");
  click(8, 5);
  ASSERT_EQ(grid->currentColumn(), 5);
  QComboBox* power = listEditor();
  ASSERT_NE(power, nullptr);
  EXPECT_EQ(power->objectName(), objname::kChannelChoiceEditor);
  // The list offers two levels although the record can hold a third, so list index and stored
  // value differ: index 0 stores 0 and index 1 stores 2.
  EXPECT_EQ(power->count(), 2);
  EXPECT_EQ(power->currentText(), "High");  // Mid is offered as High
  // Leaving the editor must not store the displayed High, or just passing through the cell would
  // change a Mid channel.
  QTest::keyClick(power, Qt::Key_Return);
  EXPECT_EQ(record(8)[12], 0x15);  // opened and left without a choice: still Mid
  EXPECT_EQ(grid->currentColumn(), 6);

  choose(8, 5, 0);
  EXPECT_EQ(record(8)[12], 0x14);  // Low, the other bits kept
  choose(8, 5, 1);
  EXPECT_EQ(record(8)[12], 0x16);  // High

  choose(8, 6, 0);
  EXPECT_FALSE(IsChannelScanned(image(), 8));
  EXPECT_EQ(cell(8, 6), "no");

  click(8, 3);
  QComboBox* tones = listEditor();
  ASSERT_NE(tones, nullptr);
  EXPECT_EQ(tones->objectName(), objname::kChannelToneEditor);
  EXPECT_EQ(tones->count(), 265);
  EXPECT_EQ(tones->currentText(), "None");
  tones->showPopup();  // the drop-down taking the focus does not close the editor
  EXPECT_EQ(grid->activeEditor(), tones);
  tones->hidePopup();
  EXPECT_EQ(grid->activeEditor(), tones);
  // Index 51 is stored as 1 and 0 in bytes 8 and 9, while index 50, chosen for column 4 below, is
  // stored as 0 and 49. The pair lies on either side of the point where the first byte changes and
  // the numbering starts again.
  pick(tones, 51);
  QTest::keyClick(tones, Qt::Key_Return);
  EXPECT_EQ(record(8)[8], 1);
  EXPECT_EQ(record(8)[9], 0);
  EXPECT_EQ(cell(8, 3), "D017N");
  EXPECT_EQ(grid->currentColumn(), 4);

  // Column 4 has its own pair, bytes 10 and 11, with the same encoding.
  choose(8, 4, 50);
  EXPECT_EQ(record(8)[10], 0);
  EXPECT_EQ(record(8)[11], 49);
  EXPECT_EQ(grid->currentColumn(), 5);
}

// A start cell and the cell that must be current after Enter, with channel rows counted from 1.
struct EnterMove {
  int row;
  int column;
  int toRow;
  int toColumn;
};

class EnterMovementTest : public GridFixture, public ::testing::WithParamInterface<EnterMove> {};

TEST_P(EnterMovementTest, EnterInTheEditorMovesTheCurrentCell) {
  const EnterMove m = GetParam();
  // The row needs a channel, because a click on an empty row would open column 1 whatever column
  // is being tested.
  putChannel(m.row, k145, k145);
  click(m.row, m.column);
  ASSERT_NE(grid->activeEditor(), nullptr);
  // Sent to the active editor as a plain widget, so the same body serves both the text fields and
  // the lists.
  QTest::keyClick(grid->activeEditor(), Qt::Key_Return);
  EXPECT_EQ(grid->activeEditor(), nullptr);  // the next editor does not open by itself
  EXPECT_EQ(grid->currentRow(), m.toRow);
  EXPECT_EQ(grid->currentColumn(), m.toColumn);
  EXPECT_TRUE(grid->hasFocus());
}

// Enter steps to the right, and from column 6 it wraps to column 1 of the next row. Row 128 is the
// last, so there it stays put.
INSTANTIATE_TEST_SUITE_P(Grid, EnterMovementTest,
                         ::testing::Values(EnterMove{5, 1, 5, 2}, EnterMove{5, 2, 5, 3},
                                           EnterMove{5, 3, 5, 4}, EnterMove{5, 4, 5, 5},
                                           EnterMove{5, 5, 5, 6}, EnterMove{5, 6, 6, 1},
                                           EnterMove{128, 6, 128, 6}));

// If Return on unchanged text ran the raster choice again, 145.00000 would tie and 5 kHz would
// win, which would silently move the TX from 145.00625 to 145.00500.
TEST_F(GridFixture, AnEditorLeftUnchangedWritesNothing) {
  // 145.00000 lies on both rasters; this channel uses 6.25 kHz for its TX of 145.00625.
  putChannel(4, k145, k145 + 625, true);
  const RadioImage before = image();
  click(4, 1);
  QTest::keyClick(textEditor(), Qt::Key_Return);
  click(4, 2);
  QTest::keyClick(textEditor(), Qt::Key_Return);
  EXPECT_TRUE(image() == before);
  EXPECT_EQ(cell(4, 2), "145.00625");
  // Typing the RX anew does choose the raster again, and the TX follows it.
  typeInto(4, 1, "145");
  EXPECT_EQ(record(4)[13] & 0x0F, 0);
  EXPECT_EQ(cell(4, 2), "145.00500");
}

TEST_F(GridFixture, ClickingAnotherCellStoresTheEditAndOpensThere) {
  putChannel(1, k145, k145);
  putChannel(2, k145, k145);
  click(1, 1);
  QTest::keyClicks(textEditor(), "150");
  // One click does two jobs in a fixed order: it stores the open edit and then opens the editor of
  // the clicked cell.
  click(2, 1);
  EXPECT_EQ(cell(1, 1), "150.00000");
  ASSERT_NE(textEditor(), nullptr);
  EXPECT_EQ(grid->currentRow(), 2);
  // The new editor must show its own cell's value, not the 150 left from the one before.
  EXPECT_EQ(textEditor()->text(), "145.00000");
}

TEST_F(GridFixture, TabOutOfTheEditorStoresTheEdit) {
  // Gives Tab another widget to move the focus to. The parent widget owns it, so the test does not
  // delete it.
  auto* next = new QLineEdit(grid->parentWidget());
  next->setGeometry(0, 335, 100, 14);
  next->show();
  click(12, 1);
  QTest::keyClicks(textEditor(), "146.00625");
  QTest::keyClick(textEditor(), Qt::Key_Tab);
  EXPECT_EQ(grid->activeEditor(), nullptr);
  EXPECT_EQ(Channel(image(), 12).rxFreq(), 14600625);
  EXPECT_EQ(grid->currentColumn(), 1);  // only Enter moves the current cell
}

TEST_F(GridFixture, ScrollingStoresTheEditAndHidesTheEditor) {
  putChannel(1, k145, k145);
  click(1, 1);
  QTest::keyClicks(textEditor(), "151");
  // Scrolling shifts the cells away from under the editor, so the edit is stored and the editor
  // closed rather than left over the wrong row.
  grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->value() + 10);
  EXPECT_EQ(grid->activeEditor(), nullptr);
  EXPECT_EQ(Channel(image(), 1).rxFreq(), 151 * kMHz);
}

TEST_F(GridFixture, MovingTheCurrentCellByCodeStoresTheOpenEdit) {
  click(31, 1);
  // An out-of-range value makes the store visible twice, in the clamped 173.995 and in the
  // warning.
  QTest::keyClicks(textEditor(), "200");
  grid->setCurrentCell(40, 3);
  EXPECT_EQ(grid->activeEditor(), nullptr);
  EXPECT_FALSE(grid->isEditing());
  EXPECT_EQ(Channel(image(), 31).rxFreq(), 17399500);
  // Exactly one warning: storing the same edit a second time while the editor closes would raise
  // another.
  EXPECT_EQ(warnings.size(), 1);
}

TEST_F(GridFixture, CommitPendingEditStoresTheOpenEditor) {
  click(30, 1);
  QTest::keyClicks(textEditor(), "150.0125");
  grid->commitPendingEdit();
  EXPECT_EQ(grid->activeEditor(), nullptr);
  EXPECT_EQ(Channel(image(), 30).rxFreq(), 15001250);
  // 150.0125 is an exact 6.25 kHz step but lies midway between two 5 kHz steps, so the commit has
  // to run the same raster choice as Enter.
  EXPECT_EQ(record(30)[13] & 0x0F, 1);
  EXPECT_TRUE(grid->hasFocus());
}

TEST_F(GridFixture, ListShortcutsNeedExactlyCtrl) {
  putChannel(5, k145, k145);
  grid->setCurrentCell(5, 3);
  // Extra modifiers must keep the copy from happening, which shows in there still being nothing to
  // paste.
  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_FALSE(grid->canPaste());
  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(grid->canPaste());
  // The accepted shortcut also moves the current cell from column 3 to column 1.
  EXPECT_EQ(grid->currentColumn(), 1);

  // In an open editor too: Ctrl+D stores the edit first, then deletes the row.
  putChannel(6, k145 + kMHz, k145 + kMHz);
  click(5, 1);
  QTest::keyClicks(textEditor(), "150");
  QTest::keyClick(textEditor(), Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(grid->activeEditor(), nullptr);
  EXPECT_EQ(Channel(image(), 5).rxFreq(), 146 * kMHz);  // channel 6 moved up
  // The rows below close the gap, so row 6 is empty after its channel has moved to row 5.
  EXPECT_FALSE(IsChannelInUse(image(), 6));
}

TEST_F(GridFixture, RightClickOnTheTextEditorAsksForTheChannelMenu) {
  putChannel(3, k145, k145);
  QSignalSpy menu(grid, &ChannelGrid::channelMenuRequested);
  click(3, 1);
  QLineEdit* editor = textEditor();
  ASSERT_NE(editor, nullptr);
  // A line edit normally answers a right click with its own context menu; here the request has to
  // reach the grid's signal instead.
  QTest::mouseClick(editor, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(menu.count(), 1);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);  // no edit menu of its own
  EXPECT_EQ(grid->activeEditor(), editor);  // still open: the menu's command commits it
}

TEST_F(GridFixture, HiddenGestureNeedsShiftCtrlAltInsideTheArea) {
  QSignalSpy map(grid, &ChannelGrid::memoryMapRequested);
  QWidget* header = grid->horizontalHeader()->viewport();
  const auto at = [&](int xTwips, int yTwips) {
    // A twip is 1/1440 inch, so the position scales with the screen: at 96 dpi, x 3760 becomes 251
    // pixels and y 120 becomes 8.
    const QPoint gridPos(static_cast<int>(std::lround(xTwips * grid->logicalDpiX() / 1440.0)),
                         static_cast<int>(std::lround(yTwips * grid->logicalDpiY() / 1440.0)));
    // The area is measured from the grid's corner, but the mouse event goes to the header's
    // viewport and needs that widget's coordinates.
    return header->mapFrom(grid, gridPos);
  };
  const auto all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
  // A plain right click on a cell does nothing at all.
  QTest::mouseClick(grid->viewport(), Qt::RightButton, Qt::NoModifier, cellCenter(2, 3));
  EXPECT_EQ(grid->activeEditor(), nullptr);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  // Three near misses, each with a single condition wrong: Shift missing, a position too far left,
  // and the left button. None may emit the signal.
  QTest::mouseClick(header, Qt::RightButton, Qt::ControlModifier | Qt::AltModifier, at(3760, 120));
  QTest::mouseClick(header, Qt::RightButton, all, at(3690, 120));
  QTest::mouseClick(header, Qt::LeftButton, all, at(3760, 120));
  EXPECT_EQ(map.count(), 0);
  QTest::mouseClick(header, Qt::RightButton, all, at(3760, 120));
  EXPECT_EQ(map.count(), 1);
  // The area lies in the header cell of column 3.
  EXPECT_EQ(grid->horizontalHeader()->logicalIndexAt(at(3760, 120)), 3);
}

TEST_F(GridFixture, NavigationNeverMakesTheNumberColumnCurrent) {
  grid->setCurrentCell(10, 1);
  // By default a table view would step on to column 0 here, and Home would go there as well.
  QTest::keyClick(grid, Qt::Key_Left);
  EXPECT_EQ(grid->currentColumn(), 1);
  grid->setCurrentCell(10, 4);
  QTest::keyClick(grid, Qt::Key_Home);
  EXPECT_EQ(grid->currentColumn(), 1);
  QTest::keyClick(grid, Qt::Key_End);
  EXPECT_EQ(grid->currentColumn(), 6);
  QTest::keyClick(grid, Qt::Key_Down);
  EXPECT_EQ(grid->currentRow(), 11);
  QTest::keyClick(grid, Qt::Key_A);  // letters do not search or move
  EXPECT_EQ(grid->currentRow(), 11);
  EXPECT_EQ(grid->activeEditor(), nullptr);
}

TEST_F(GridFixture, RefreshAndLanguageFollowTheImage) {
  putChannel(9, k145, k145);
  grid->setCurrentCell(40, 4);
  grid->refreshFromImage();
  // A refresh puts the current cell back at row 1, column 1, wherever it was before.
  EXPECT_EQ(grid->currentRow(), 1);
  EXPECT_EQ(grid->currentColumn(), 1);
  // The help context follows the current column, so it has to change with the reset and again with
  // the move to column 6.
  EXPECT_EQ(grid->helpContext(), HelpContext::GridReceiveFrequency);
  grid->setCurrentCell(9, 6);
  EXPECT_EQ(grid->helpContext(), HelpContext::GridScan);

  // A language switch with an editor open stores the edit first.
  click(9, 1);
  QTest::keyClicks(textEditor(), "147");
  grid->setLanguage(Language::Chinese);
  EXPECT_EQ(Channel(image(), 9).rxFreq(), 147 * kMHz);
  // The cell text is translated when it is shown, while the stored power level stays the same.
  EXPECT_EQ(cell(9, 5), TextOf(TextId::High, Language::Chinese));
}

}  // namespace
}  // namespace zr518::testing
