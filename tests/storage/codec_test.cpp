// SPDX-License-Identifier: GPL-3.0-or-later
// The elimination codec: the documented examples, the choice of the eliminated byte, the flag
// forms, when a pass is kept, and the refusal of malformed compressed data.
#include "storage/codec.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>

namespace zr518 {
namespace {

ByteVector Repeat(std::uint8_t value, std::size_t count) { return ByteVector(count, value); }

ByteVector Concat(std::initializer_list<ByteVector> parts) {
  ByteVector out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// count distinct-looking literals that never equal 0xFF and never repeat often.
ByteVector Literals(std::size_t count, std::uint8_t first = 0) {
  ByteVector out(count);
  for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::uint8_t>((first + i) % 0xF0);
  return out;
}

ByteVector FlagsOf(const ByteVector& pass) {
  const std::size_t f = (std::size_t{pass[0]} << 16) | (pass[1] << 8) | pass[2];
  return ByteVector(pass.begin() + 7, pass.begin() + 3 + static_cast<std::ptrdiff_t>(f));
}

ByteVector Expand(const ByteVector& pass, std::size_t limit = 1 << 20) {
  auto out = ExpandPass(pass, limit);
  EXPECT_TRUE(out.ok()) << (out.ok() ? "" : out.error().detail);
  return out.ok() ? out.value() : ByteVector{};
}

TEST(CodecExamples, TwentyEliminatedBetweenTwoLiterals) {
  const ByteVector data = Concat({{0x41}, Repeat(0xFF, 20), {0x42}});
  const ByteVector pass = {0x00, 0x00, 0x07, 0xFF, 0x00, 0x00, 0x14, 0x3F, 0x7F, 0x7F, 0x41, 0x42};
  auto result = CompressPass(data);
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, pass);
  EXPECT_FALSE(CompressPass(pass)) << "the second pass must not pay off";
  ByteVector file = pass;
  file.push_back(0x01);
  EXPECT_EQ(CompressData(data), file);
  EXPECT_EQ(ExpandData(file, data.size()).value(), data);
}

TEST(CodecExamples, RunFlagsAfterTenLiterals) {
  const ByteVector ten = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19};
  const ByteVector data = Concat({ten, Repeat(0xFF, 8), ten, Repeat(0xFF, 8)});
  auto result = CompressPass(data);
  ASSERT_TRUE(result);
  const ByteVector expected =
      Concat({{0x00, 0x00, 0x08, 0xFF, 0x00, 0x00, 0x10, 0x83, 0x7F, 0x83, 0x7F}, ten, ten});
  EXPECT_EQ(*result, expected);
  EXPECT_EQ(Expand(*result), data);
}

TEST(CodecExamples, LongLiteralStretchThenEliminated) {
  const ByteVector data = Concat({Literals(140), Repeat(0xFF, 10)});
  auto result = CompressPass(data);
  ASSERT_TRUE(result);
  EXPECT_EQ(FlagsOf(*result), (ByteVector{0xFF, 0x01, 0x7F, 0x60}));
  EXPECT_EQ((ByteVector(result->begin(), result->begin() + 7)),
            (ByteVector{0x00, 0x00, 0x08, 0xFF, 0x00, 0x00, 0x0A}));
  EXPECT_EQ((ByteVector(result->begin() + 11, result->end())), Literals(140));
  EXPECT_EQ(Expand(*result), data);
}

TEST(CodecPass, EqualCountsEliminateTheHigherValue) {
  struct Case {
    ByteVector data;
    std::uint8_t eliminated;
  };
  const Case cases[] = {
      {Concat({Repeat(0x00, 20), Repeat(0xFF, 20)}), 0xFF},
      {Concat({Repeat(0xFF, 20), Repeat(0x00, 20)}), 0xFF},
      {Concat({Repeat(0x20, 30), Repeat(0x10, 30), Repeat(0x05, 3)}), 0x20},
      {Concat({Repeat(0x10, 30), Repeat(0x20, 29)}), 0x10},  // a higher count beats a higher value
  };
  for (const auto& c : cases) {
    auto result = CompressPass(c.data);
    ASSERT_TRUE(result);
    EXPECT_EQ((*result)[3], c.eliminated);
    EXPECT_EQ(Expand(*result), c.data);
  }
}

// Literal stretches of every interesting length before one eliminated byte; 134 literals are the
// 0xFF flag and can never be written as the run flag 0x80 + 127 (which is the same byte).
TEST(CodecPass, LiteralStretchFlags) {
  struct Case {
    std::size_t literals;
    ByteVector flags;
  };
  const Case cases[] = {
      {0, {0x40}},         {6, {0x01}},         {7, {0x80}},
      {8, {0x81}},         {133, {0xFE}},       {134, {0xFF, 0x40}},
      {135, {0xFF, 0x20}}, {141, {0xFF, 0x80}}, {268, {0xFF, 0xFF, 0x40}},
  };
  for (const auto& c : cases) {
    // Literals after the first eliminated byte, so that its flag stands alone; then enough
    // eliminated bytes for the pass to pay off.
    const ByteVector data =
        Concat({Literals(c.literals), {0xFF}, Literals(7, 0x80), Repeat(0xFF, 98)});
    auto result = CompressPass(data);
    ASSERT_TRUE(result) << c.literals;
    const ByteVector& expected = c.flags;
    const ByteVector flags = FlagsOf(*result);
    ASSERT_GE(flags.size(), expected.size()) << c.literals;
    EXPECT_EQ(
        ByteVector(flags.begin(), flags.begin() + static_cast<std::ptrdiff_t>(expected.size())),
        expected)
        << c.literals;
    EXPECT_EQ(Expand(*result), data) << c.literals;
  }
}

TEST(CodecPass, TrailingLiteralsAfterTheLastEliminatedByte) {
  const ByteVector data = Concat({Repeat(0xFF, 3), Literals(2), Repeat(0xFF, 9), Literals(50)});
  auto result = CompressPass(data);
  ASSERT_TRUE(result);
  // 3 b, 2 literals, 2 b -> 0x73; 7 b -> 0x7F; final group of fewer than seven positions.
  EXPECT_EQ(FlagsOf(*result), (ByteVector{0x73, 0x7F}));
  EXPECT_EQ(Expand(*result), data);
}

// Seven eliminated bytes at the start make one group flag; six and a literal make one too. Every
// further eliminated byte after seven literals costs one run flag. A pass result is
// 7 + flags + literals bytes long, so these shapes land exactly one or two bytes above the input.
ByteVector GrowthCase(std::size_t groupOf, std::size_t isolated) {
  ByteVector data = Repeat(0xFF, groupOf);
  if (groupOf < 7) data.push_back(0x01);  // closes the group with a literal
  for (std::size_t i = 0; i < isolated; ++i) {
    auto lit = Literals(7, static_cast<std::uint8_t>(2 + i * 7));
    data.insert(data.end(), lit.begin(), lit.end());
    data.push_back(0xFF);
  }
  return data;
}

TEST(CodecPass, AcceptedUpToOneByteLongerOrWhenManyAreEliminated) {
  // Result size = 3 + 4 + flags + literals.
  const ByteVector oneLonger = GrowthCase(7, 10);  // flags 1 + 10, n = 17
  auto accepted = CompressPass(oneLonger);
  ASSERT_TRUE(accepted);
  EXPECT_EQ(accepted->size(), oneLonger.size() + 1);
  EXPECT_EQ(Expand(*accepted), oneLonger);

  const ByteVector twoLonger = GrowthCase(6, 10);  // flags 1 + 10, n = 16
  EXPECT_EQ(3 + 4 + 11 + (twoLonger.size() - 16), twoLonger.size() + 2);
  EXPECT_FALSE(CompressPass(twoLonger));

  // The same shape with 1100 eliminated bytes is kept although it grows the data.
  const ByteVector many = GrowthCase(6, 1094);  // n = 1100
  auto kept = CompressPass(many);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->size(), many.size() + 2);
  EXPECT_EQ(Expand(*kept), many);
  EXPECT_FALSE(CompressPass(GrowthCase(6, 1093)));  // n = 1099
}

TEST(CodecData, NothingToEliminateGivesCountZero) {
  EXPECT_EQ(CompressData({}), ByteVector{0x00});
  const ByteVector distinct = Literals(200);
  ByteVector file = distinct;
  file.push_back(0x00);
  EXPECT_EQ(CompressData(distinct), file);
  EXPECT_EQ(ExpandData(file, distinct.size()).value(), distinct);
}

TEST(CodecData, NeverRecordsMoreThan255Passes) {
  // Large data of sixteen values keeps paying off pass after pass.
  std::mt19937 random(7);
  ByteVector data(150000);
  for (auto& b : data) b = static_cast<std::uint8_t>(random() % 16);
  const ByteVector file = CompressData(data);
  ASSERT_EQ(file.back(), 255);
  EXPECT_TRUE(CompressPass(std::span(file).first(file.size() - 1)))
      << "a 256th pass would still pay off";
  auto back = ExpandData(file, data.size());
  ASSERT_TRUE(back.ok()) << back.error().detail;
  EXPECT_EQ(back.value(), data);
}

TEST(CodecData, RoundTripsAssortedData) {
  std::mt19937 random(11);
  for (std::size_t size : {1u, 2u, 7u, 8u, 134u, 135u, 1000u, 4112u}) {
    for (int skew : {2, 16, 256}) {
      ByteVector data(size);
      for (auto& b : data) b = static_cast<std::uint8_t>(random() % skew);
      const ByteVector file = CompressData(data);
      auto back = ExpandData(file, size);
      ASSERT_TRUE(back.ok()) << size << " " << back.error().detail;
      EXPECT_EQ(back.value(), data) << size;
    }
  }
}

TEST(CodecExpand, RefusesMalformedData) {
  struct Case {
    const char* what;
    ByteVector file;
  };
  const Case cases[] = {
      {"empty", {}},
      {"one pass of nothing", {0x01}},
      {"header cut short", {0x00, 0x00, 0x04, 0xFF, 0x00, 0x01}},
      {"flag section shorter than its header", {0x00, 0x00, 0x03, 0xFF, 0x00, 0x00, 0x00, 0x01}},
      {"flag section past the end", {0x00, 0x00, 0x09, 0xFF, 0x00, 0x00, 0x01, 0x40, 0x01}},
      {"flags run out", {0x00, 0x00, 0x05, 0xFF, 0x00, 0x00, 0x09, 0x7F, 0x01}},
      {"run flag without its literals",
       {0x00, 0x00, 0x05, 0xFF, 0x00, 0x00, 0x01, 0x81, 0x41, 0x01}},
      {"group flag without its literals",
       {0x00, 0x00, 0x05, 0xFF, 0x00, 0x00, 0x02, 0x41, 0x41, 0x01}},
      {"full literal flag without its literals",
       {0x00, 0x00, 0x06, 0xFF, 0x00, 0x00, 0x01, 0xFF, 0x40, 0x01}},
      {"declares far more than any file holds",
       {0x00, 0x00, 0x05, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x01}},
      {"more passes than layers", {0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x01, 0x40, 0x02}},
  };
  for (const auto& c : cases) {
    auto out = ExpandData(c.file);
    EXPECT_FALSE(out.ok()) << c.what;
    if (!out.ok()) {
      EXPECT_EQ(out.error().text, TextId::IncorrectFileType) << c.what;
    }
  }
}

TEST(CodecExpand, OutputIsBoundedByTheLimit) {
  const ByteVector data = Repeat(0x00, 5000);
  const ByteVector file = CompressData(data);
  EXPECT_FALSE(ExpandData(file).ok()) << "5000 bytes exceed the default limit";
  EXPECT_FALSE(ExpandData(file, 4999).ok());
  EXPECT_TRUE(ExpandData(file, 5000).ok());
  // Unexpanded data beyond the limit is refused as well.
  ByteVector plain = Repeat(0x00, 4113);
  plain.push_back(0x00);
  EXPECT_FALSE(ExpandData(plain).ok());
}

}  // namespace
}  // namespace zr518
