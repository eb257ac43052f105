// SPDX-License-Identifier: GPL-3.0-or-later
// Comparing a write with what the radio gives back, and naming the rows that differ.
#include <gtest/gtest.h>

#include "link/write_verify.h"

namespace zr518 {
namespace {

TEST(WriteVerify, OnlyTheRowsAWriteSendsAreCompared) {
  RadioImage sent;
  RadioImage back = sent;
  EXPECT_TRUE(RowsNotWritten(sent, back).empty());
  back.setByte(0x815, 0x00);  // deviation tuning: the radio keeps its own
  back.setByte(0xFE0, 0x00);  // the radio's private rows
  EXPECT_TRUE(RowsNotWritten(sent, back).empty());
  back.setByte(0x000, 0x00);
  back.setByte(0x80F, 0x00);
  back.setByte(0x910, 0x00);
  back.setByte(0xFDF, 0x00);
  EXPECT_EQ(RowsNotWritten(sent, back), (std::vector<int>{0x00, 0x80, 0x91, 0xFD}));
}

TEST(WriteVerify, RowListsJoinNeighboursAndStayShort) {
  struct Case {
    std::vector<int> rows;
    std::size_t maxRuns;
    const char* text;
  };
  // clang-format off
  const Case cases[] = {
      {{},                            8, ""},
      {{0x12},                        8, "0x12"},
      {{0x12, 0x13, 0x14, 0x40},      8, "0x12-0x14, 0x40"},
      {{0x80, 0x91},                  8, "0x80, 0x91"},
      {{0x01, 0x03, 0x05, 0x07},      2, "0x01, 0x03, ..."},
      {{0x00, 0x01, 0x02},            1, "0x00-0x02"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(DescribeRows(c.rows, c.maxRuns), c.text);
}

}  // namespace
}  // namespace zr518
