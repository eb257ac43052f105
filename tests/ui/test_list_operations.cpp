// SPDX-License-Identifier: GPL-3.0-or-later
// Copy, Paste, Clear, Delete and Insert on whole channels, through the grid's keys and commands,
// checked on the records, both bitmaps and the names.
#include <QSignalSpy>

#include "channel_grid_fixture.h"
#include "edit/list_operations.h"

namespace zr518::testing {
namespace {

// Drives the whole-channel commands through the grid and checks what they leave in the image: the
// records, the in-use and scan bits and the names. A test fills the low channels with putChannels,
// picks a row with setCurrentCell, because the commands act on the current row, and then runs the
// command by its shortcut or by a direct call. Cells are compared as well where the display has to
// follow the image. The parameterised suite at the end covers the question Insert asks about
// channel 128.
constexpr Freq kMHz = 100000;

// Filled(0xFF) is the record that Clear, Delete and Insert leave in the row they empty.
Record Filled(std::uint8_t value) {
  Record r;
  r.fill(value);
  return r;
}

class ListOperationsTest : public GridFixture {
 protected:
  // Channels 1..count in use at 145 + n MHz, odd ones scanned, each named "CHn".
  void putChannels(int count) {
    for (int n = 1; n <= count; ++n) {
      // Frequencies count in units of 10 Hz: n = 3 gives 148 * 100000, shown as "148.00000". Scan
      // alternates between neighbours, so a scan bit that failed to move along with its record
      // shows up.
      putChannel(n, (145 + n) * kMHz, (145 + n) * kMHz, false, n % 2 == 1);
      SetChannelName(image(), n, "CH" + std::to_string(n));
    }
    // The names above go straight into the image, so the model has to be refreshed before cells
    // are read.
    grid->channelModel()->refreshAll();
  }
  bool inUse(int n) { return IsChannelInUse(image(), n); }
  bool scanned(int n) { return IsChannelScanned(image(), n); }
};

TEST_F(ListOperationsTest, PasteIsUnavailableUntilACopyOfAChannelInUse) {
  putChannels(2);
  QSignalSpy available(grid, &ChannelGrid::pasteAvailableChanged);
  const RadioImage before = image();
  grid->setCurrentCell(9, 1);
  QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);  // Paste before any Copy
  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);  // Copy of an empty row
  QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
  // Neither the early pastes nor the copy of an empty row may change a byte or announce that Paste
  // is available.
  EXPECT_TRUE(image() == before);
  EXPECT_FALSE(grid->canPaste());
  EXPECT_EQ(available.count(), 0);

  grid->setCurrentCell(2, 4);
  grid->copyChannel();
  EXPECT_TRUE(grid->canPaste());
  // Asserted, not just expected, because takeFirst needs an entry. Taking it also empties the spy,
  // so the next count of 1 stands for resetPaste alone.
  ASSERT_EQ(available.count(), 1);
  EXPECT_TRUE(available.takeFirst().at(0).toBool());
  grid->resetPaste();  // New and Open
  EXPECT_FALSE(grid->canPaste());
  ASSERT_EQ(available.count(), 1);
  EXPECT_FALSE(available.takeFirst().at(0).toBool());
  grid->setCurrentCell(9, 1);
  // Called directly, without the key, so the refusal has to come from the command itself.
  grid->pasteChannel();
  EXPECT_TRUE(image() == before);
}

TEST_F(ListOperationsTest, CopyAndPasteCarryRecordScanAndName) {
  putChannels(5);
  // 0x00 differs from the 0xFF of an emptied record, so comparing the records also shows that byte
  // 14 was carried over.
  Channel(image(), 5).setByte(14, 0x00);
  grid->setCurrentCell(5, 3);
  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
  grid->setCurrentCell(9, 6);
  QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(record(9), record(5));
  EXPECT_TRUE(inUse(9));
  EXPECT_TRUE(scanned(9));  // channel 5 is scanned
  EXPECT_EQ(ChannelName(image(), 9), "CH5");
  // Paste was started in column 6; it moves the current cell to column 1.
  EXPECT_EQ(grid->currentColumn(), 1);
  for (int c = 1; c <= 6; ++c) EXPECT_EQ(cell(9, c), cell(5, c));
  // The scan state copied is the channel's, whatever the language shows.
  grid->setLanguage(Language::Chinese);
  grid->setCurrentCell(10, 1);
  // A second paste from the same copy: neither the first paste nor the language change uses it up.
  // Channel 5 is at 145 + 5 = 150 MHz.
  grid->pasteChannel();
  EXPECT_TRUE(scanned(10));
  EXPECT_EQ(cell(10, 1), "150.00000");
}

TEST_F(ListOperationsTest, ClearEmptiesTheChannelWhereItIs) {
  putChannels(3);
  grid->setCurrentCell(2, 5);
  grid->clearChannel();
  EXPECT_EQ(record(2), Filled(0xFF));
  EXPECT_FALSE(inUse(2));
  EXPECT_FALSE(scanned(2));
  EXPECT_EQ(ChannelName(image(), 2), "");
  EXPECT_EQ(cell(2, 1), "");
  // Unlike Paste, Clear leaves the current cell where it was, and channel 3 does not move up.
  EXPECT_EQ(grid->currentRow(), 2);
  EXPECT_EQ(grid->currentColumn(), 5);
  EXPECT_TRUE(inUse(3));
}

TEST_F(ListOperationsTest, DeleteMovesTheFollowingChannelsUpWithTheirBits) {
  putChannels(3);  // channel 4 empty
  // In use beyond a long gap, to show that Delete shifts the list to its very end and does not
  // stop at the first empty channel.
  putChannel(128, 170 * kMHz, 170 * kMHz, false, true);
  // Copies taken now, since Delete overwrites these rows.
  const Record r2 = record(2), r3 = record(3), r128 = record(128);
  grid->setCurrentCell(1, 2);
  QTest::keyClick(grid, Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(record(1), r2);
  EXPECT_EQ(record(2), r3);
  EXPECT_TRUE(inUse(1));
  EXPECT_FALSE(scanned(1));  // channel 2 was skipped
  EXPECT_TRUE(inUse(2));
  EXPECT_TRUE(scanned(2));
  EXPECT_EQ(ChannelName(image(), 1), "CH2");
  EXPECT_FALSE(inUse(3));
  EXPECT_EQ(cell(3, 1), "");
  EXPECT_EQ(record(127), r128);
  EXPECT_TRUE(inUse(127));
  EXPECT_EQ(record(128), Filled(0xFF));
  EXPECT_FALSE(inUse(128));
  EXPECT_FALSE(scanned(128));
  // Row 2 now shows the former channel 3, 145 + 3 = 148 MHz.
  EXPECT_EQ(cell(2, 1), "148.00000");

  grid->setCurrentCell(128, 1);  // deleting the last row only empties it
  grid->deleteChannel();
  EXPECT_TRUE(inUse(127));
  EXPECT_FALSE(inUse(128));
}

TEST_F(ListOperationsTest, InsertShiftsDownAndAsksOnlyWhenTheLastChannelWouldBeLost) {
  putChannels(3);
  const Record r1 = record(1), r2 = record(2);
  grid->setCurrentCell(1, 3);
  QTest::keyClick(grid, Qt::Key_I, Qt::ControlModifier);
  // Channel 128 is empty here, so nothing would be lost and no question comes up.
  EXPECT_TRUE(questions.isEmpty());
  EXPECT_EQ(record(1), Filled(0xFF));
  EXPECT_FALSE(inUse(1));
  EXPECT_FALSE(scanned(1));
  EXPECT_EQ(record(2), r1);
  EXPECT_EQ(record(3), r2);
  // The scan bits moved with their records: channel 1 was scanned and is now 2, channel 2 was not
  // and is now 3.
  EXPECT_TRUE(scanned(2));
  EXPECT_FALSE(scanned(3));
  EXPECT_TRUE(inUse(4));
  EXPECT_EQ(ChannelName(image(), 4), "CH3");
  EXPECT_EQ(grid->currentRow(), 1);
  EXPECT_EQ(cell(1, 1), "");
  EXPECT_EQ(cell(4, 1), "148.00000");
}

// One state of channel 128 and whether Insert must ask before pushing it out. It asks when the
// channel is in use or its byte 14 is not 0xFF; either one is enough, as the last two cases show.
struct LastChannel {
  const char* name;
  bool inUse;
  std::uint8_t spare14;
  bool asks;
};

class InsertQuestionTest : public ListOperationsTest,
                           public ::testing::WithParamInterface<LastChannel> {};

TEST_P(InsertQuestionTest, NoKeepsEverythingYesShifts) {
  const LastChannel c = GetParam();
  putChannels(2);
  if (c.inUse) putChannel(128, 170 * kMHz, 170 * kMHz);
  // Set after putChannel so that the value of the case is the one that stands.
  Channel(image(), 128).setByte(14, c.spare14);
  const RadioImage before = image();
  grid->setCurrentCell(1, 1);

  answerYes = false;
  grid->insertChannel();
  // Where a question is due, the first Insert is refused and a second one is answered Yes.
  // Otherwise the first has already shifted. Both ways end with exactly one shift, so the checks
  // after the branch fit both: channels 1 and 2 are now 2 and 3.
  if (c.asks) {
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions.front(), "CH overflow\nLast channel will be deleted.");
    EXPECT_EQ(prompter.prompts.back().icon, QMessageBox::Warning);
    // No is the default, so an unthinking Enter keeps the last channel.
    EXPECT_EQ(prompter.prompts.back().defaultButton, QMessageBox::No);
    EXPECT_TRUE(image() == before);
    answerYes = true;
    grid->insertChannel();
    EXPECT_EQ(questions.size(), 2);
  } else {
    EXPECT_TRUE(questions.isEmpty());
  }
  EXPECT_FALSE(inUse(1));
  EXPECT_TRUE(inUse(2));
  EXPECT_TRUE(inUse(3));
}

INSTANTIATE_TEST_SUITE_P(
    Grid, InsertQuestionTest,
    ::testing::Values(LastChannel{"emptyUnwritten", false, 0xFF, false},
                      LastChannel{"writtenByDialog", false, 0x00, true},
                      // Deviation kept on purpose: a channel typed in the grid keeps 0xFF in
                      // byte 14, and losing it silently would lose the user's data.
                      LastChannel{"typedInGrid", true, 0xFF, true}),
    [](const ::testing::TestParamInfo<LastChannel>& info) { return info.param.name; });

}  // namespace
}  // namespace zr518::testing
