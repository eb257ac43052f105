// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <array>

#include "model/document.h"

using namespace zr518;

// Exercises a document that pairs a radio image with its file name, band limits and modified
// state. Each test starts from a fresh Document, changes it through setCurrentFileName,
// adoptImage, newDocument or a direct write to image(), and reads back the result. Adopting an
// image brings in new limits and also leaves the document unmodified.
TEST(Document, CaptionAndFileName) {
  Document doc;
  EXPECT_EQ(doc.caption(), "ZR518 [136-174 MHz] [File Name: Untitled]");
  doc.setCurrentFileName("C:\\radio\\club.dat");
  EXPECT_EQ(doc.caption(), "ZR518 [136-174 MHz] [File Name: club.dat]");
  doc.setCurrentFileName("/home/op/radio/club.dat");
  EXPECT_EQ(doc.caption(), "ZR518 [136-174 MHz] [File Name: club.dat]");
  doc.setCurrentFileName("plain.dat");
  EXPECT_EQ(doc.caption(), "ZR518 [136-174 MHz] [File Name: plain.dat]");
  EXPECT_FALSE(doc.isModified());
}

TEST(Document, AdoptImageTakesLimitsFromEdgesOrFallsBack) {
  Document doc;
  RadioImage radio = DefaultImageForBand(4);
  doc.adoptImage(radio, "a.dat");
  EXPECT_EQ(doc.bandLimits(), (BandLimits{430, 520}));
  // The offset is counted in steps of 10 Hz: 520 - 430 = 90 MHz is 9000000 steps, and the limit
  // lies 500 steps below that.
  EXPECT_EQ(doc.maxOffset(), 8999500);
  EXPECT_FALSE(doc.isModified());
  // Edges with non-decimal digits: the band code decides, else the limits stay usable.
  radio = DefaultImageForBand(2);
  radio.setByte(0xD08, 0xAB);
  doc.adoptImage(radio, "b.dat");
  EXPECT_EQ(doc.bandLimits(), (BandLimits{400, 470}));
  radio.setByte(0xD07, 9);
  doc.adoptImage(radio, "c.dat");
  EXPECT_EQ(doc.bandLimits(), (BandLimits{400, 470}));
  // Decimal edges that make no band: a memory cleared to 0x00, or the edges swapped.
  for (const std::array<std::uint8_t, 4> edges :
       {std::array<std::uint8_t, 4>{0x00, 0x00, 0x00, 0x00},
        std::array<std::uint8_t, 4>{0x52, 0x00, 0x43, 0x00}}) {
    radio = DefaultImageForBand(1);
    for (std::size_t i = 0; i < 4; ++i) radio.setByte(0xD08 + i, edges[i]);
    doc.adoptImage(radio, "d.dat");
    EXPECT_EQ(doc.bandLimits(), (BandLimits{350, 390}));
    EXPECT_GT(doc.maxOffset(), 0);
  }
}

TEST(Document, ModifiedFollowsTheSnapshot) {
  Document doc;
  // The two addresses sit on either side of the comparison's end: 0xFF2 is in the last row, 0xFEF
  // is the last byte before it.
  doc.image().setByte(0xFF2, 3);
  EXPECT_FALSE(doc.isModified());
  doc.image().setByte(0xFEF, 3);
  EXPECT_TRUE(doc.isModified());
  doc.newDocument();
  EXPECT_FALSE(doc.isModified());
  EXPECT_TRUE(doc.isUntitled());
}
