// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

// Each row of the table names its id for the code (the TextId enumerator made from it) and has
// both its English and its Chinese text; the lookup finds every row, the first and last included.
TEST(TextTable, EveryRowHasANameAndBothLanguages) {
  const char* root = std::getenv("ZR518_SOURCE_DIR");
  ASSERT_NE(root, nullptr);
  std::ifstream tsv(std::string(root) + "/resources/texts.tsv");
  ASSERT_TRUE(tsv);
  int rows = 0;
  for (std::string line; std::getline(tsv, line);) {
    if (line.empty() || line.front() == '#') continue;
    std::vector<std::string> fields;
    std::stringstream columns(line);
    for (std::string field; std::getline(columns, field, '\t');) fields.push_back(field);
    ASSERT_EQ(fields.size(), 4u) << line;
    const int id = std::stoi(fields[0]);
    EXPECT_FALSE(fields[1].empty()) << id << " has no name";
    EXPECT_TRUE(HasText(id)) << fields[1] << " = " << id;
    EXPECT_EQ(Text(id, Language::English), fields[2]) << id;
    EXPECT_EQ(Text(id, Language::Chinese), fields[3]) << id;
    ++rows;
  }
  EXPECT_GT(rows, 300) << "the table could not be read";
  EXPECT_TRUE(HasText(kFirstTextId));
  EXPECT_TRUE(HasText(kLastTextId));
  EXPECT_FALSE(HasText(kLastTextId + 1));
  EXPECT_EQ(Text(kLastTextId + 1, Language::English), "");
  EXPECT_EQ(static_cast<int>(TextId::FleetStateFailed), 1915);
  EXPECT_EQ(Text(TextId::AboutLicence, Language::English),
            "Licence: GNU General Public License, version 3 or later (GPL-3.0-or-later)");
}

// Phrases render in either language; an argument's own text is taken as it is, even when it holds
// something that looks like a placeholder, and a placeholder without an argument stays empty;
// a text with plain arguments renders the same.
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
  // Plain arguments given with the text render as those literals do.
  EXPECT_EQ(Render(TextId::RowFaultAddress, Language::English, {"%2", "0x120"}),
            "address %2 instead of 0x120");
  EXPECT_EQ(Render(TextId::RowFaultAddress, Language::English, {"0x020"}),
            "address 0x020 instead of ");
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
  for (int id = kFirstTextId; id <= kLastTextId; ++id) {
    if (!HasText(id)) continue;
    EXPECT_EQ(placeholders(Text(id, Language::English)), placeholders(Text(id, Language::Chinese)))
        << id;
  }
}
