// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "edit/model_change.h"
#include "model/channel_table.h"

using namespace zr518;

namespace {

// Frequencies count in steps of 10 Hz, so 14500000 is 145 MHz. A duplex of 1 adds the offset to
// get the transmit frequency and 2 subtracts it. The flags are cleared before power and duplex are
// set, so clearing cannot undo them.
void PutChannel(RadioImage& image, int n, Freq rx, Freq offset = 0, int duplex = 0) {
  auto record = Channel(image, n);
  record.setRxFreq(rx);
  record.setOffsetFreq(offset);
  record.clearFlags();
  record.setTxPower(TxPower::High);
  record.setDuplex(static_cast<Duplex>(duplex));
  SetChannelInUse(image, n, true);
}

// A document of the band, saved as far as the snapshot knows.
Document DocumentOfBand(int bandCode) {
  Document document;
  document.image() = DefaultImageForBand(bandCode);
  document.adoptImage(document.image(), "/data/club.dat");
  return document;
}

}  // namespace

TEST(ModelChange, TheListShowsTheBandCodeOrVhf) {
  // Codes 0 to 4 are their own list entry. A code above 4, such as 5 or an unset 0xFF, falls back
  // to entry 0.
  const std::pair<std::uint8_t, int> cases[] = {{0, 0}, {1, 1}, {4, 4}, {5, 0}, {7, 0}, {0xFF, 0}};
  for (const auto& [code, entry] : cases) {
    RadioImage image = DefaultImageForBand(0);
    image.setByte(0xD07, code);
    EXPECT_EQ(ModelEntry(image), entry) << int(code);
  }
}

TEST(ModelChange, LimitsAreClampedIntoTheVariantsRange) {
  struct Case {
    BandLimits typed;
    LimitRange range;
    BandLimits clamped;
  };
  // clang-format off
  const Case cases[] = {
    {{136, 174}, {136, 174}, {136, 174}},
    {{100, 200}, {136, 174}, {136, 174}},
    {{174, 174}, {136, 174}, {173, 174}},
    {{150, 140}, {136, 174}, {150, 151}},
    {{400, 470}, {136, 174}, {173, 174}},
    {{136, 174}, {350, 520}, {350, 351}},
    {{430, 600}, {350, 520}, {430, 520}},
    {{520, 520}, {350, 520}, {519, 520}},
  };
  // clang-format on
  for (const Case& c : cases) {
    // The lower edge is settled first and held at least 1 MHz under the maximum, then the upper
    // edge is held at least 1 MHz above it. For 150-140 in 136-174 the lower edge stays 150 and
    // the upper becomes 151; for 400-470 the lower drops to 173 and the upper to 174.
    const BandLimits got = ClampBandLimits(c.typed, c.range);
    EXPECT_EQ(got, c.clamped) << c.typed.lower << "-" << c.typed.upper;
  }
  EXPECT_EQ(AllowedLimitRange(0).minimum, 136);
  EXPECT_EQ(AllowedLimitRange(0).maximum, 174);
  // The four UHF entries share one range, which is why the edges of one UHF band are accepted
  // under another.
  for (int entry = 1; entry <= 4; ++entry) {
    EXPECT_EQ(AllowedLimitRange(entry).minimum, 350);
    EXPECT_EQ(AllowedLimitRange(entry).maximum, 520);
  }
}

TEST(ModelChange, TheDialogStartsWithTheImagesEdgesWhenTheyFitTheVariant) {
  struct Case {
    const char* what;
    std::optional<BandLimits> edges;  // nothing: unreadable edge bytes
    int entry;
    BandLimits initial;
  };
  // clang-format off
  const Case cases[] = {
    {"the band's own edges",        BandLimits{400, 470}, 2, {400, 470}},
    {"edges of another UHF band",   BandLimits{430, 520}, 2, {430, 520}},
    {"custom UHF edges",            BandLimits{410, 460}, 3, {410, 460}},
    {"VHF edges under a UHF code",  BandLimits{136, 174}, 2, {400, 470}},
    {"UHF edges under a VHF code",  BandLimits{400, 470}, 0, {136, 174}},
    {"edges upside down",           BandLimits{170, 150}, 0, {136, 174}},
    {"unreadable edges",            std::nullopt,         4, {430, 520}},
  };
  // clang-format on
  for (const Case& c : cases) {
    RadioImage image = DefaultImageForBand(c.entry);
    if (c.edges) {
      Settings(image).setBandEdges(*c.edges);
    } else {
      // The edges are stored as decimal digits, two to a byte, and 0xFF holds no decimal digits,
      // so the edges cannot be read.
      image.setByte(0xD08, 0xFF);
    }
    // Edges are kept only if they are readable, in rising order and inside the entry's range.
    // Otherwise the band's own edges are shown: 136-174 under entry 2 gives 400-470.
    EXPECT_EQ(InitialModelLimits(image, c.entry), c.initial) << c.what;
  }
}

TEST(ModelChange, KeepingTheBandStillResetsTheVfoAndDropsChannelsOutsideIt) {
  Document document = DocumentOfBand(0);
  RadioImage& image = document.image();
  PutChannel(image, 1, 14500000);
  PutChannel(image, 2, 44000000);  // outside the band, e.g. typed in the memory map editor
  Vfo(image).setRxFreq(15000000);
  image.setByte(0xC91, 0x47);  // work mode Ch Mode
  // Writing to the image directly makes the document count as modified. The new snapshot takes
  // these edits as saved, so the last check sees only what ApplyModelChange does.
  document.takeSnapshot();

  const ModelChangeResult result = ApplyModelChange(document, 0, {136, 174});
  EXPECT_FALSE(result.imageReplaced);
  EXPECT_EQ(result.discarded, std::vector<int>{2});
  EXPECT_TRUE(IsChannelInUse(image, 1));
  EXPECT_FALSE(IsChannelInUse(image, 2));
  // 150 MHz lies inside the band, yet the VFO still goes back to the lower edge, 136 MHz.
  EXPECT_EQ(Vfo(image).rxFreq(), 13600000);
  // Only the work mode bits are cleared: 0x47 loses 0x40 and keeps its low bits.
  EXPECT_EQ(image.byte(0xC91), 0x07);
  EXPECT_EQ(document.currentFileName(), "Untitled");
  EXPECT_FALSE(document.isModified());
}

TEST(ModelChange, AnotherVariantStartsFromItsDefaultImage) {
  Document document = DocumentOfBand(0);
  // This reference is read again after the change, so ApplyModelChange has to replace the content
  // of the same image object.
  RadioImage& image = document.image();
  PutChannel(image, 1, 14500000);
  // A marker outside the channels, to show that a change between VHF and UHF carries nothing over.
  image.setByte(0xD10, 'X');
  document.takeSnapshot();

  const ModelChangeResult result = ApplyModelChange(document, 3, {400, 480});
  EXPECT_TRUE(result.imageReplaced);
  RadioImage expected = DefaultImageForBand(3);
  // The expected image is built from the default and the limits alone, so channel 1 and the 'X'
  // must both be gone.
  ApplyBandChange(expected, {400, 480});
  EXPECT_EQ(image, expected);
  EXPECT_EQ(image.byte(0x810), 130);  // UHF deviation defaults
  EXPECT_EQ(image.byte(0xD06), '2');
  EXPECT_EQ(image.byte(0xD07), 3);
  // The edges are kept in three places that have to agree. Each starts with the hundreds and tens
  // of the lower edge and has those of the upper edge two bytes on: 400 gives 0x40, 480 gives
  // 0x48.
  for (const std::size_t base : {0xD08, 0x990, 0xFDC}) {
    EXPECT_EQ(image.byte(base), 0x40);
    EXPECT_EQ(image.byte(base + 2), 0x48);
  }
  EXPECT_EQ(document.bandLimits(), (BandLimits{400, 480}));
  // The largest offset is the width of the band less 5 kHz: 80 MHz - 0.005 MHz = 79.995 MHz.
  EXPECT_EQ(document.maxOffset(), 7999500);
  EXPECT_FALSE(document.isModified());

  // And back to VHF: the VHF defaults.
  ApplyModelChange(document, 0, {136, 174});
  EXPECT_EQ(image.byte(0x810), 160);
  EXPECT_EQ(image.byte(0xD06), '1');
}

TEST(ModelChange, BetweenUhfBandsChannelsInsideBothBandsStay) {
  Document document = DocumentOfBand(2);  // 400-470
  RadioImage& image = document.image();
  PutChannel(image, 1, 44000000);              // 440: stays
  PutChannel(image, 2, 41000000);              // 410: below 430
  PutChannel(image, 3, 46900000, 200000, 1);   // TX 471: inside 430-520
  PutChannel(image, 4, 46500000, 5000000, 2);  // TX 415: below 430
  PutChannel(image, 5, 43000000);              // the new lower edge itself
  document.takeSnapshot();

  const ModelChangeResult result = ApplyModelChange(document, 4, {430, 520});
  EXPECT_FALSE(result.imageReplaced);
  // Channel 4 receives on 465 MHz, inside the new band, but 465 - 50 = 415 MHz is not, so the
  // transmit side alone can drop a channel. Channel 3 transmits above the old upper edge of 470
  // and stays, since only the new band counts.
  EXPECT_EQ(result.discarded, (std::vector<int>{2, 4}));
  EXPECT_TRUE(IsChannelInUse(image, 1));
  EXPECT_TRUE(IsChannelInUse(image, 3));
  EXPECT_TRUE(IsChannelInUse(image, 5));
  // Dropping a channel changes its record as well as its in-use mark.
  EXPECT_EQ(Channel(image, 2).byte(13), 0x0F);
  EXPECT_EQ(Vfo(image).rxFreq(), 43000000);
  EXPECT_EQ(image.byte(0xD07), 4);
}

TEST(ModelChange, UnsavedWorkStaysUnsaved) {
  Document document = DocumentOfBand(2);
  PutChannel(document.image(), 1, 44000000);
  // No snapshot follows PutChannel here, unlike in the tests above, so the document enters the
  // change with unsaved work.
  ASSERT_TRUE(document.isModified());
  ApplyModelChange(document, 3, {400, 480});
  EXPECT_TRUE(document.isModified()) << "closing must still offer to save";
  EXPECT_EQ(document.currentFileName(), "Untitled");
}

TEST(ModelChange, LimitsOutsideTheVariantAreClampedBeforeTheyAreWritten) {
  Document document = DocumentOfBand(0);
  const ModelChangeResult result = ApplyModelChange(document, 0, {100, 300});
  // The clamped limits have to appear in the result, the document and the image alike: 100 becomes
  // 136 and 300 becomes 174.
  EXPECT_EQ(result.limits, (BandLimits{136, 174}));
  EXPECT_EQ(document.bandLimits(), (BandLimits{136, 174}));
  EXPECT_EQ(Settings(document.image()).bandEdges(), (BandLimits{136, 174}));
}
