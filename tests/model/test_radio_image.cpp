// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/radio_image.h"

using namespace zr518;

// Covers the bounds and bit access of the 4096-byte image, and the snapshot that decides whether
// an image has changed since it was taken.
TEST(RadioImage, StartsAllEmptyAndMasksAddresses) {
  RadioImage image;
  for (const auto b : image.bytes()) ASSERT_EQ(b, 0xFF);
  image.setByte(0x1FFF, 0x12);  // outside data can never reach past the image
  EXPECT_EQ(image.byte(0xFFF), 0x12);
}

TEST(RadioImage, BitFieldsKeepTheirNeighbours) {
  RadioImage image;
  image.setByte(0x00C, 0b0110'1110);
  // The arguments are address, high bit, low bit and value: bits 7 to 6 go from 01 to 10 and the
  // lower six stay.
  image.setBits(0x00C, 7, 6, 2);
  EXPECT_EQ(image.byte(0x00C), 0b1010'1110);
  EXPECT_EQ(image.bits(0x00C, 3, 2), 3);
  image.setBit(0x00C, 1, false);
  EXPECT_EQ(image.byte(0x00C), 0b1010'1100);
}

TEST(ImageSnapshot, RowFfIsOutsideTheModifiedTest) {
  RadioImage image;
  ImageSnapshot snapshot;
  snapshot.take(image);
  EXPECT_FALSE(snapshot.differsFrom(image));
  for (std::size_t a : {0xFF0u, 0xFF2u, 0xFFFu}) {
    image.setByte(a, 0x00);
    EXPECT_FALSE(snapshot.differsFrom(image)) << std::hex << a;
  }
  for (std::size_t a : {0x000u, 0x80Fu, 0xFEFu}) {
    // A copy per address keeps one change from hiding behind the one before.
    RadioImage changed = image;
    changed.setByte(a, 0x00);
    EXPECT_TRUE(snapshot.differsFrom(changed)) << std::hex << a;
  }
}
