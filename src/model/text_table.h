// SPDX-License-Identifier: GPL-3.0-or-later
// The bilingual text table: every user-visible text of the program, looked up by id.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/text_ids.h"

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

// A text of the table with the arguments for its %1..%9, each again a phrase or plain text (a
// number, bytes in hex, an identification). What went wrong is kept in this form, so that each
// reader gets it in its own language: the command-line tool in English, the window in its own.
struct Phrase {
  Phrase() = default;
  explicit Phrase(TextId id, std::vector<Phrase> arguments = {})
      : text(id), args(std::move(arguments)) {}
  static Phrase Literal(std::string plain) {
    Phrase phrase;
    phrase.literal = std::move(plain);
    return phrase;
  }
  bool empty() const { return text == TextId{} && literal.empty(); }
  friend bool operator==(const Phrase&, const Phrase&) = default;

  TextId text{};        // none (0): the phrase is the literal
  std::string literal;  // plain text, the same in every language
  std::vector<Phrase> args;
};

// The phrase in the language: each %N of the text replaced by its argument (an argument's own
// text is never searched for further %N).
std::string Render(const Phrase& phrase, Language language);
// The text of id in the language with each %N replaced by the Nth plain argument: what Render
// gives for the phrase of id with these arguments as literals, without building that phrase.
std::string Render(TextId id, Language language, std::initializer_list<std::string_view> arguments);

// Texts that are not in the table and stay the same in both languages.
inline constexpr std::string_view kProductName = "ZR518";
inline constexpr std::string_view kUntitled = "Untitled";

}  // namespace zr518
