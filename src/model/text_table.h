// SPDX-License-Identifier: GPL-3.0-or-later
// The bilingual text table: every user-visible text of the program, looked up by id.
#pragma once

#include <string>
#include <string_view>

#include "text_ids.h"

namespace zr518 {

enum class Language { English = 0, Chinese = 1 };

// The text of id in the language, UTF-8. Entry language * 1000 + id of the table.
// An id missing from the table yields an empty view (the tests make sure none is used).
std::string_view Text(TextId id, Language language);
std::string_view Text(int id, Language language);
inline std::string TextString(TextId id, Language language) {
  return std::string(Text(id, language));
}

// True when the table holds both the English and the Chinese text of id.
bool HasText(int id);

// Texts that are not in the table and stay the same in both languages.
inline constexpr std::string_view kProductName = "ZR518";
inline constexpr std::string_view kUntitled = "Untitled";

}  // namespace zr518
