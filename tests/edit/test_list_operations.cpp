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
    for (int i = 0; i < 16; ++i) rec.setByte(i, i >= 14 ? 0xFF : 0x00);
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
  for (const Moved& c : m) {
    if (c.from == 0) {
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
  Channel(image, 5).setByte(14, 0x00);
  const auto copy = CopyChannel(image, 5);
  ASSERT_TRUE(copy);
  const RadioImage before = image;
  PasteChannel(image, 9, *copy);
  ExpectMoved(before, image, {{9, 5}, {5, -1}, {8, -1}, {10, -1}}, "paste");
}

TEST(ListOperations, ClearDeleteAndInsertMoveWholeChannels) {
  struct Case {
    const char* what;
    void (*run)(RadioImage&);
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
  EXPECT_TRUE(InsertLosesLastChannel(image));
  image = WithChannels({128});  // typed in the grid: byte 14 stays 0xFF
  EXPECT_TRUE(InsertLosesLastChannel(image));
}
