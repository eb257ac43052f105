// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

#include "model/text_table.h"

using namespace zr518;

TEST(TextTable, LooksUpByLanguage) {
  EXPECT_EQ(Text(TextId::FrequencyOutOfRange, Language::English), "Frequency is out of range.");
  EXPECT_EQ(Text(TextId::FrequencyOutOfRange, Language::Chinese), "频率超出范围。");
  EXPECT_EQ(Text(TextId::EditSuffix, Language::English), " Edit") << "blanks are part of a text";
  EXPECT_EQ(Text(TextId::MinuteSuffix, Language::English), "min ");
  EXPECT_EQ(Text(TextId::NowWriting, Language::English), "Now Writting !");
  EXPECT_EQ(Text(5, Language::English), "");
}

// Code names texts only through TextId, so every enumerator is an id the code may use: each must
// have both its English and its Chinese text in the table.
TEST(TextTable, EveryIdTheCodeUsesHasBothLanguages) {
  const char* root = std::getenv("ZR518_SOURCE_DIR");
  ASSERT_NE(root, nullptr);
  // The enumerators, and the named ids of a part of the program kept in a header of their own.
  const std::pair<const char*, const char*> headers[] = {
      {"/src/model/text_ids.h", R"((\w+) = (\d+),)"},
      {"/src/model/fleet_text_ids.h", R"((\w+)\{(\d+)\};)"},
      {"/src/model/desk_text_ids.h", R"((\w+)\{(\d+)\};)"},
  };
  int count = 0;
  for (const auto& [file, pattern] : headers) {
    std::ifstream header(std::string(root) + file);
    ASSERT_TRUE(header) << file;
    std::stringstream content;
    content << header.rdbuf();
    const std::string text = content.str();
    const std::regex enumerator(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), enumerator);
         it != std::sregex_iterator(); ++it) {
      const int id = std::stoi((*it)[2]);
      EXPECT_TRUE(HasText(id)) << (*it)[1] << " = " << id;
      ++count;
    }
  }
  EXPECT_GT(count, 110) << "the headers could not be parsed";
}

// Phrases render in either language; an argument's own text is taken as it is, even when it holds
// something that looks like a placeholder, and a placeholder without an argument stays empty.
TEST(TextTable, PhrasesRenderWithTheirArgumentsInEachLanguage) {
  const Phrase step(TextId::StepReadRequest, {Phrase::Literal("0x64")});
  const Phrase cause(TextId::CauseNoReply, {step});
  EXPECT_EQ(Render(cause, Language::English), "no reply to the read request of row 0x64");
  EXPECT_EQ(Render(cause, Language::Chinese), "第 0x64 行的读取请求没有应答");
  EXPECT_EQ(
      Render(Phrase(TextId::RowFaultAddress, {Phrase::Literal("%2"), Phrase::Literal("0x120")}),
             Language::English),
      "address %2 instead of 0x120");
  EXPECT_EQ(Render(Phrase(TextId::RowFaultAddress, {Phrase::Literal("0x020")}), Language::English),
            "address 0x020 instead of ");
  EXPECT_EQ(Render(Phrase::Literal("as it is"), Language::Chinese), "as it is");
  EXPECT_TRUE(Phrase().empty());
  EXPECT_FALSE(step.empty());
}

// A translation that drops or adds a %N loses a value or shows a stray one: every text takes the
// same arguments in both languages.
TEST(TextTable, BothLanguagesTakeTheSameArguments) {
  auto placeholders = [](std::string_view text) {
    std::string found;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
      if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9') found += text[i + 1];
    }
    std::sort(found.begin(), found.end());
    return found;
  };
  for (int id = 1000; id < 2000; ++id) {
    if (!HasText(id)) continue;
    EXPECT_EQ(placeholders(Text(id, Language::English)), placeholders(Text(id, Language::Chinese)))
        << id;
  }
}
