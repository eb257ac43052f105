// SPDX-License-Identifier: GPL-3.0-or-later
// Copy, Paste, Clear, Delete and Insert on whole channels, headless: records, both bitmaps and
// the names after each.
#include <gtest/gtest.h>

#include <string>

#include "edit/list_operations.h"
#include "model/band_setup.h"
#include "model/channel_table.h"

using namespace zr518;

namespace {

constexpr Freq kMHz = 100000;

// Channels in use at 145 + n MHz (the list given), odd ones scanned, each named "CHn"; the rest
// empty as in the default image.
RadioImage WithChannels(std::initializer_list<int> channels) {
  RadioImage image = DefaultImageForBand(0);
  for (const int n : channels) {
    ChannelRecord rec = Channel(image, n);
    // Bytes 14 and 15 stay 0xFF as in a channel typed in the grid. A byte 14 other than 0xFF
    // counts as written by the channel dialog and changes what InsertLosesLastChannel answers.
    for (int i = 0; i < 16; ++i) rec.setByte(i, i >= 14 ? 0xFF : 0x00);
    // Frequency, name and the odd-even scan flag differ between neighbours, so a channel that
    // lands one place off is noticed. "CH128" just fits the five characters of a name.
    rec.setRxFreq((145 + n) * kMHz);
    SetChannelInUse(image, n, true);
    SetChannelScanned(image, n, n % 2 == 1);
    SetChannelName(image, n, "CH" + std::to_string(n));
  }
  return image;
}

// Where each channel's contents came from after an operation: 0 = emptied, -1 = unchanged.
struct Moved {
  int channel;
  int from;
};

void ExpectMoved(const RadioImage& before, const RadioImage& after, std::initializer_list<Moved> m,
                 const char* what) {
  // Only the listed channels are compared, each with its source in the image taken before the
  // operation; a channel that is not listed goes unchecked.
  for (const Moved& c : m) {
    if (c.from == 0) {
      // An emptied channel has 0xFF in its whole record, both flags clear and no name; a remnant
      // in one of the four would show here.
      RadioImage::Row empty;
      empty.fill(0xFF);
      EXPECT_EQ(after.row(c.channel), empty) << what << " channel " << c.channel;
      EXPECT_FALSE(IsChannelInUse(after, c.channel)) << what << " channel " << c.channel;
      EXPECT_FALSE(IsChannelScanned(after, c.channel)) << what << " channel " << c.channel;
      EXPECT_EQ(ChannelName(after, c.channel), "") << what << " channel " << c.channel;
      continue;
    }
    const int from = c.from < 0 ? c.channel : c.from;
    EXPECT_EQ(after.row(c.channel), before.row(from)) << what << " channel " << c.channel;
    EXPECT_EQ(IsChannelInUse(after, c.channel), IsChannelInUse(before, from))
        << what << " channel " << c.channel;
    EXPECT_EQ(IsChannelScanned(after, c.channel), IsChannelScanned(before, from))
        << what << " channel " << c.channel;
    EXPECT_EQ(ChannelName(after, c.channel), ChannelName(before, from))
        << what << " channel " << c.channel;
  }
}

}  // namespace

TEST(ListOperations, CopyOfAnEmptyChannelGivesNothing) {
  RadioImage image = WithChannels({2});
  EXPECT_FALSE(CopyChannel(image, 1));
  EXPECT_FALSE(CopyChannel(image, 0));
  EXPECT_FALSE(CopyChannel(image, 129));
  // In use but its first byte unset: counts as empty.
  SetChannelInUse(image, 1, true);
  EXPECT_FALSE(CopyChannel(image, 1));
  ASSERT_TRUE(CopyChannel(image, 2));
}

TEST(ListOperations, PasteCarriesRecordScanAndName) {
  RadioImage image = WithChannels({5});
  // Byte 14 was 0xFF until now, so the zero shows that a copy takes the whole record and not just
  // the fields typed in the grid.
  Channel(image, 5).setByte(14, 0x00);
  const auto copy = CopyChannel(image, 5);
  ASSERT_TRUE(copy);
  const RadioImage before = image;
  PasteChannel(image, 9, *copy);
  // Channel 5 is odd and so scanned, which channel 9 must take over; 8 and 10 show that the paste
  // stays in one row.
  ExpectMoved(before, image, {{9, 5}, {5, -1}, {8, -1}, {10, -1}}, "paste");
}

TEST(ListOperations, ClearDeleteAndInsertMoveWholeChannels) {
  struct Case {
    const char* what;
    // Lambdas without captures convert to plain function pointers, so each case can carry its own
    // operation.
    void (*run)(RadioImage&);
    // Delete moves the later channels one number down and empties 128. Insert moves them one
    // number up, empties the given place and drops the old 128. The numbers 0, -1 and 129 do
    // nothing.
    std::initializer_list<Moved> moved;
  };
  // Channels 1..3 and 128 in use, 4 empty.
  // clang-format off
  const Case cases[] = {
    {"clear 2",    [](RadioImage& i) { ClearChannel(i, 2); },    {{1, -1}, {2, 0}, {3, -1}}},
    {"delete 1",   [](RadioImage& i) { DeleteChannel(i, 1); },   {{1, 2}, {2, 3}, {3, 4}, {127, 128}, {128, 0}}},
    {"delete 128", [](RadioImage& i) { DeleteChannel(i, 128); }, {{127, -1}, {128, 0}}},
    {"insert 1",   [](RadioImage& i) { InsertChannel(i, 1); },   {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {128, 127}}},
    {"insert 128", [](RadioImage& i) { InsertChannel(i, 128); }, {{127, -1}, {128, 0}}},
    {"nothing 0",  [](RadioImage& i) { DeleteChannel(i, 0); InsertChannel(i, 129); ClearChannel(i, -1); },
                                                                 {{1, -1}, {128, -1}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    RadioImage image = WithChannels({1, 2, 3, 128});
    const RadioImage before = image;
    c.run(image);
    ExpectMoved(before, image, c.moved, c.what);
  }
}

TEST(ListOperations, InsertLosesTheLastChannelWhenItIsUsedOrWrittenByTheDialog) {
  RadioImage image = WithChannels({1});
  EXPECT_FALSE(InsertLosesLastChannel(image));
  Channel(image, 128).setByte(14, 0x00);  // stored by the channel dialog, then emptied
  // Channel 128 is not in use, yet the written byte 14 is enough to count as something that would
  // be lost.
  EXPECT_TRUE(InsertLosesLastChannel(image));
  image = WithChannels({128});  // typed in the grid: byte 14 stays 0xFF
  EXPECT_TRUE(InsertLosesLastChannel(image));
}

// A block of channels at once: channels 1..3, 5, 6 and 128 in use, 4 and 7..127 empty.
TEST(ListOperations, BlockOperationsMoveWholeChannels) {
  struct Case {
    const char* what;
    // Returns whether the operation was carried out; the clear, delete and insert cases simply
    // return true.
    bool (*run)(RadioImage&);
    bool done;
    // Deleting 1 and 3 closes both gaps: 2, 4, 5 and 6 become 1 to 4, and 128 ends at 126. In a
    // move the channel in the way passes the whole run: moving 2 and 3 up puts the old 1 at 3,
    // while 3 and 5, which are not adjacent, each swap with the channel before them.
    std::initializer_list<Moved> moved;
  };
  using V = std::vector<int>;
  // clang-format off
  const Case cases[] = {
    {"clear 2,5",        [](RadioImage& i) { ClearChannels(i, V{2, 5}); return true; }, true,
                         {{1, -1}, {2, 0}, {3, -1}, {5, 0}, {6, -1}}},
    {"delete 1,3",       [](RadioImage& i) { DeleteChannels(i, V{1, 3}); return true; }, true,
                         {{1, 2}, {2, 4}, {3, 5}, {4, 6}, {5, 7}, {126, 128}, {127, 0}, {128, 0}}},
    {"delete 2..3",      [](RadioImage& i) { DeleteChannels(i, V{2, 3}); return true; }, true,
                         {{1, -1}, {2, 4}, {3, 5}, {4, 6}, {126, 128}, {127, 0}, {128, 0}}},
    {"insert 2 at 2",    [](RadioImage& i) { InsertChannels(i, 2, 2); return true; }, true,
                         {{1, -1}, {2, 0}, {3, 0}, {4, 2}, {5, 3}, {7, 5}, {8, 6}, {128, 126}}},
    {"paste 2 at 9",     [](RadioImage& i) { return PasteChannels(i, 9, CopyChannels(i, V{3, 4, 5})); }, true,
                         {{8, -1}, {9, 3}, {10, 0}, {11, 5}, {12, -1}, {3, -1}, {5, -1}}},
    {"paste over used",  [](RadioImage& i) { return PasteChannels(i, 5, CopyChannels(i, V{1, 4})); }, true,
                         {{5, 1}, {6, 0}, {7, -1}}},
    {"paste to 127",     [](RadioImage& i) { return PasteChannels(i, 127, CopyChannels(i, V{1, 2})); }, true,
                         {{127, 1}, {128, 2}}},
    {"paste past 128",   [](RadioImage& i) { return PasteChannels(i, 127, CopyChannels(i, V{1, 2, 3})); }, false,
                         {{1, -1}, {127, -1}, {128, -1}}},
    {"paste at 0",       [](RadioImage& i) { return PasteChannels(i, 0, CopyChannels(i, V{1})); }, false,
                         {{1, -1}}},
    {"move up 2..3",     [](RadioImage& i) { return MoveChannels(i, V{2, 3}, -1); }, true,
                         {{1, 2}, {2, 3}, {3, 1}, {4, -1}}},
    {"move up 3,5",      [](RadioImage& i) { return MoveChannels(i, V{3, 5}, -1); }, true,
                         {{1, -1}, {2, 3}, {3, 2}, {4, 5}, {5, 4}, {6, -1}}},
    {"move down 5..6",   [](RadioImage& i) { return MoveChannels(i, V{5, 6}, +1); }, true,
                         {{4, -1}, {5, 7}, {6, 5}, {7, 6}, {8, -1}}},
    {"move up from 1",   [](RadioImage& i) { return MoveChannels(i, V{1, 2}, -1); }, false,
                         {{1, -1}, {2, -1}, {3, -1}}},
    {"move down to 129", [](RadioImage& i) { return MoveChannels(i, V{6, 128}, +1); }, false,
                         {{6, -1}, {7, -1}, {128, -1}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    RadioImage image = WithChannels({1, 2, 3, 5, 6, 128});
    const RadioImage before = image;
    EXPECT_EQ(c.run(image), c.done) << c.what;
    ExpectMoved(before, image, c.moved, c.what);
    if (!c.done) {
      // A refused operation leaves the image untouched: three channels pasted at 127 do not fill
      // 127 and 128 first, and moving 6 and 128 down does not move 6 alone.
      EXPECT_TRUE(image == before) << c.what;
    }
  }
}

TEST(ListOperations, CopyOfABlockOfEmptyChannelsGivesNothing) {
  const RadioImage image = WithChannels({1, 5});
  // A selection of empty channels only gives an empty block. As soon as one channel is in use, the
  // empty ones keep their places in the block, and a paste then empties the matching targets.
  EXPECT_TRUE(CopyChannels(image, std::vector<int>{2, 3, 4}).empty());
  const ChannelBlock block = CopyChannels(image, std::vector<int>{4, 5});
  ASSERT_EQ(block.size(), 2U);
  EXPECT_FALSE(block[0]);
  EXPECT_TRUE(block[1]);
}

TEST(ListOperations, InsertOfSeveralAsksWhenAnyOfTheLastChannelsWouldBeLost) {
  RadioImage image = WithChannels({126});
  // Inserting two channels pushes out 127 and 128; inserting three pushes out 126 too, which is in
  // use.
  EXPECT_FALSE(InsertLosesChannels(image, 2));
  EXPECT_TRUE(InsertLosesChannels(image, 3));
  Channel(image, 127).setByte(14, 0x00);
  EXPECT_TRUE(InsertLosesChannels(image, 2));
}

TEST(ListOperations, SortPutsChannelsInOrderAndEmptiesLast) {
  struct Case {
    const char* what;
    // Only these numbers exchange their contents; the rest stay, as channel 9 does when 2 to 6 are
    // sorted.
    std::vector<int> places;
    // Equal keys keep their order: 3 stays ahead of 5 at 145 MHz, and 2 ahead of 6 under "B". When
    // sorting by name, a channel in use without a name follows the named ones and precedes the
    // empty ones, so 3 lands at 5, behind "Z".
    ChannelSortKey key;
    std::initializer_list<Moved> moved;
  };
  // Channels 2 (146.5 MHz, "B"), 3 (145 MHz, unnamed), 5 (145 MHz, "A"), 6 (150 MHz, "B") and
  // 9 (144 MHz, "Z"); 1, 4, 7, 8 empty.
  // clang-format off
  const Case cases[] = {
    {"frequency, all", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, ChannelSortKey::Frequency,
     {{1, 9}, {2, 3}, {3, 5}, {4, 2}, {5, 6}, {6, 1}, {7, 4}, {10, -1}}},
    {"name, all",      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, ChannelSortKey::Name,
     {{1, 5}, {2, 2}, {3, 6}, {4, 9}, {5, 3}, {6, 1}, {10, -1}}},
    {"frequency, 2..6", {2, 3, 4, 5, 6}, ChannelSortKey::Frequency,
     {{1, -1}, {2, 3}, {3, 5}, {4, 2}, {5, 6}, {6, 4}, {9, -1}}},
    {"name, 4 and 5",  {4, 5}, ChannelSortKey::Name, {{4, 5}, {5, 4}, {3, -1}, {6, -1}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    RadioImage image = WithChannels({2, 3, 5, 6, 9});
    const std::pair<int, std::pair<Freq, const char*>> setUp[] = {{2, {14650000, "B"}},
                                                                  {3, {14500000, ""}},
                                                                  {5, {14500000, "A"}},
                                                                  {6, {15000000, "B"}},
                                                                  {9, {14400000, "Z"}}};
    for (const auto& [n, value] : setUp) {
      Channel(image, n).setRxFreq(value.first);
      SetChannelName(image, n, value.second);
    }
    const RadioImage before = image;
    SortChannels(image, c.places, c.key);
    ExpectMoved(before, image, c.moved, c.what);
  }
}

// The clipboard's own form: a block comes back exactly, and bytes from anywhere else that are not
// such a block give nothing rather than a channel.
TEST(ListOperations, ABlockGoesThroughItsBytesExactly) {
  RadioImage image = WithChannels({1, 3});
  SetChannelName(image, 3, "ABCDE");
  // Channel 2 is empty and travels as an entry of its own, which becomes the empty channel 11
  // below.
  const ChannelBlock block = CopyChannels(image, std::vector<int>{1, 2, 3});
  const std::string bytes = EncodeChannelBlock(block);
  const std::optional<ChannelBlock> back = DecodeChannelBlock(bytes);
  ASSERT_TRUE(back);
  RadioImage pasted = DefaultImageForBand(0);
  ASSERT_TRUE(PasteChannels(pasted, 10, *back));
  ExpectMoved(image, pasted, {{10, 1}, {11, 0}, {12, 3}}, "decoded");
  EXPECT_EQ(ChannelName(pasted, 12), "ABCDE");

  std::string flagged = bytes;
  flagged[8] = 2;  // neither a channel nor an empty row
  // A block is the eight-character mark followed by 23 bytes for each channel, the first of which
  // tells a channel from an empty row. 129 entries are one more than there are channels.
  const std::string tooMany = "ZR518CH1" + std::string(129 * 23, '\0');
  // The first 30 bytes are the mark and 22 more, one short of a whole entry. The mark alone holds
  // no entry and is refused as well.
  for (const std::string& bad : {std::string(), std::string("ZR518CH1"), bytes.substr(0, 30),
                                 std::string("XX518CH1") + bytes.substr(8), flagged, tooMany}) {
    EXPECT_FALSE(DecodeChannelBlock(bad)) << bad.size();
  }
}
