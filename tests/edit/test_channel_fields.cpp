// SPDX-License-Identifier: GPL-3.0-or-later
// The extra fields of a channel: what they read as on stored values the dialog would show
// otherwise, and the edits that must change nothing.
#include <gtest/gtest.h>

#include "edit/channel_fields.h"
#include "model/band_setup.h"
#include "model/channel_table.h"

using namespace zr518;

namespace {

constexpr BandLimits kVhf{136, 174};
constexpr Freq k145 = 14500000;

RadioImage WithChannel(int n, Freq rx, Freq tx) {
  RadioImage image = DefaultImageForBand(0);
  ChannelDialogEntry entry;
  entry.rx = rx;
  entry.tx = tx;
  StoreChannelDialog(image, n, entry);
  return image;
}

TEST(ChannelFields, StoredOddValuesReadAsTheDialogShowsThem) {
  RadioImage image = WithChannel(4, k145, k145);
  ChannelRecord record = Channel(image, 4);
  record.setBits(rec::kOption, 3);  // shown as Off
  record.setBits(rec::kDuplex, 3);  // a stored 3 reads as minus
  record.setOffsetFreq(60000);
  const auto text = [&](ChannelField f) {
    return ChannelFieldText(image, 4, f, Language::English);
  };
  EXPECT_EQ(text(ChannelField::Option), "Off");
  EXPECT_EQ(text(ChannelField::Duplex), "Minus");
  EXPECT_EQ(text(ChannelField::Offset), "0.60000");
  EXPECT_EQ(text(ChannelField::Bandwidth), "Wide");
  EXPECT_EQ(ChannelFieldText(image, 4, ChannelField::Bcl, Language::Chinese), "否");
  // Not in use, outside 1..128, and the grid's own six: nothing.
  EXPECT_EQ(ChannelFieldText(image, 5, ChannelField::Option, Language::English), "");
  EXPECT_EQ(ChannelFieldText(image, 0, ChannelField::Option, Language::English), "");
  EXPECT_EQ(ChannelFieldChoice(image, 4, ChannelField::Scan), -1);
}

TEST(ChannelFields, EditsThatChangeNothing) {
  struct Case {
    const char* name;
    int channel;
    ChannelField field;
    int choice;  // -1: the text below
    const char* text;
  };
  // clang-format off
  const Case cases[] = {
    {"emptyChannel",      5,   ChannelField::Bcl,    1,  nullptr},
    {"emptyChannelName",  5,   ChannelField::Name,   -1, "ABC"},
    {"noSuchChannel",     129, ChannelField::Vox,    1,  nullptr},
    {"choiceBeyondList",  4,   ChannelField::Option, 3,  nullptr},
    {"negativeChoice",    4,   ChannelField::Duplex, -1, nullptr},
    {"simplexHasNoShift", 4,   ChannelField::Duplex, 1,  nullptr},
    {"textOnAList",       4,   ChannelField::Vox,    -1, "yes"},
    {"choiceOnAText",     4,   ChannelField::Name,   1,  nullptr},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A channel as the dialog leaves it: OK on it again changes no byte.
    RadioImage image = WithChannel(4, k145, k145);
    const RadioImage before = image;
    if (c.text != nullptr)
      ApplyChannelFieldText(image, kVhf, c.channel, c.field, c.text);
    else
      ApplyChannelFieldChoice(image, kVhf, c.channel, c.field, c.choice);
    EXPECT_TRUE(image == before);
  }
}

TEST(ChannelFields, AnOffsetBelowTheBandStopsAtItsEdge) {
  RadioImage image = WithChannel(4, 13700000, 13640000);  // 137 MHz, minus 0.6
  EXPECT_TRUE(ApplyChannelFieldText(image, kVhf, 4, ChannelField::Offset, "200"));
  EXPECT_EQ(Channel(image, 4).txFreq(), 13600000);
}

}  // namespace
