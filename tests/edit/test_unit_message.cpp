// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "edit/embedded_message.h"
#include "edit/unit_message.h"
#include "model/band_setup.h"
#include "model/settings_record.h"
#include "model/text_ids.h"

using namespace zr518;

TEST(UnitMessage, TemplatesMakeTheCodesTheDialogWouldStore) {
  struct Case {
    std::u32string pattern;
    int unit;
    std::string codes;  // as stored from 0xD10 on; "" with a problem
    TextId problem;     // {} when the template fits
  };
  const TextId ok{};
  // clang-format off
  const Case cases[] = {
    {U"UNIT {n}",                7,     "UNIT 7",            ok},
    {U"UNIT {n:02}",             7,     "UNIT 07",           ok},
    {U"UNIT {n:02}",             123,   "UNIT 123",          ok},  // a width is a least width
    {U"{n:016}",                 5,     "0000000000000005",  ok},  // all 16 places
    {U"R{n:03}-{n}",             42,    "R042-42",           ok},
    {U"{{n}} {n}",               3,     "{n} 3",             ok},  // doubled braces are braces
    {U"",                        1,     "",                  ok},
    {U"CAF\u00C9 {n}",           9,     "CAF\xC9 9",         ok},  // Latin-1 keeps its code
    {U"0123456789ABCDE{n}",      1,     "0123456789ABCDE1",  ok},
    {U"0123456789ABCDE{n}",      10,    "",                  TextId::FleetMessageTooLong},
    {U"{n:017}",                 1,     "",                  TextId::FleetMessageBadTemplate},
    {U"{n:00}",                  1,     "",                  TextId::FleetMessageBadTemplate},
    {U"{n:2}",                   1,     "",                  TextId::FleetMessageBadTemplate},
    {U"{m}",                     1,     "",                  TextId::FleetMessageBadTemplate},
    {U"UNIT {n",                 1,     "",                  TextId::FleetMessageBadTemplate},
    {U"UNIT }",                  1,     "",                  TextId::FleetMessageBadTemplate},
    {U"\u7535\u53F0 {n}",        1,     "",                  TextId::FleetMessageNoCode},  // no code
    {U"A\tB{n}",                 1,     "",                  TextId::FleetMessageNoCode},  // control
    {U"\u00FF{n}",               1,     "",                  TextId::FleetMessageNoCode},  // reads as nothing
  };
  // clang-format on
  for (const Case& c : cases) {
    const Result<std::string> codes = UnitMessageCodes(c.pattern, c.unit);
    const std::string name = std::string(c.codes) + " unit " + std::to_string(c.unit);
    if (c.problem == ok) {
      ASSERT_TRUE(codes.ok()) << name << ": " << codes.error().detail;
      EXPECT_EQ(*codes, c.codes) << name;
      // The same text given to the dialog's fitting rule gives the same codes.
      std::u32string typed;
      for (const char b : c.codes) typed += static_cast<char32_t>(static_cast<unsigned char>(b));
      EXPECT_EQ(FitEmbeddedMessage(typed, kEmbeddedMessageLength), *codes) << name;
    } else {
      ASSERT_FALSE(codes.ok()) << name << " gave " << *codes;
      EXPECT_EQ(codes.error().text, c.problem) << name;
    }
  }
}

TEST(UnitMessage, PersonalisingChangesOnlyTheMessageBytes) {
  const RadioImage file = DefaultImageForBand(2);
  const Result<RadioImage> personal = PersonaliseImage(file, U"UNIT {n:02}", 7);
  ASSERT_TRUE(personal.ok());
  EXPECT_EQ(ReadEmbeddedMessage(*personal), "UNIT 07");
  for (std::size_t a = 0; a < kImageSize; ++a) {
    if (a >= settings::kEmbeddedMessage.address &&
        a < settings::kEmbeddedMessage.address + kEmbeddedMessageLength) {
      continue;
    }
    ASSERT_EQ(personal->byte(a), file.byte(a)) << std::hex << a;
  }
  EXPECT_EQ(personal->byte(settings::kEmbeddedMessage.address + 7), 0xFF);
  // A message too long is refused, and names the message it would have been.
  const Result<RadioImage> tooLong = PersonaliseImage(file, U"A LONG MESSAGE {n}", 100);
  ASSERT_FALSE(tooLong.ok());
  EXPECT_EQ(tooLong.error().detail, "A LONG MESSAGE 100");
  // The detail of a refused character is UTF-8.
  const Result<RadioImage> chinese = PersonaliseImage(file, U"\u7535{n}", 1);
  ASSERT_FALSE(chinese.ok());
  EXPECT_EQ(chinese.error().detail,
            "\xE7\x94\xB5"
            "1");
}

TEST(UnitMessage, AFleetUnitGetsTheSourceWithItsMessageUnlessTheVfoWouldBeRefused) {
  const RadioImage file = DefaultImageForBand(0);
  const Result<RadioImage> same = FleetUnitImage(file, std::nullopt, 4);
  ASSERT_TRUE(same.ok());
  EXPECT_EQ(*same, file);
  const Result<RadioImage> personal = FleetUnitImage(file, U"CAR {n:03}", 4);
  ASSERT_TRUE(personal.ok());
  EXPECT_EQ(ReadEmbeddedMessage(*personal), "CAR 004");
  // A VFO record a single write refuses is refused for every unit, template or not, first.
  RadioImage badStep = file;
  badStep.setByte(0x00D, 0x09);
  for (const auto& pattern :
       {std::optional<std::u32string>(), std::optional<std::u32string>(U"{x")}) {
    const Result<RadioImage> refused = FleetUnitImage(badStep, pattern, 1);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, TextId::SettingIncorrect);
    EXPECT_EQ(refused.error().detail, "\"VFO Step\"");
  }
}
