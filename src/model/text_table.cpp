// SPDX-License-Identifier: GPL-3.0-or-later
// Looks texts up in the table compiled in from resources/texts.tsv.
#include "model/text_table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <string_view>

namespace zr518 {
namespace detail {
// Must end in a zero byte: the Table constructor measures it as a C string, so an embedded zero
// would cut the table short there.
extern const char kTextTableTsv[];
}

namespace {

constexpr int kFirstId = kFirstTextId;
constexpr int kIdCount = kLastTextId - kFirstTextId + 1;

// Passes npos through, so one check of the last tab covers a line with too few columns. Without
// that test, npos + 1 would wrap to 0 and the search would restart at the line's beginning.
std::size_t nextTab(std::string_view line, std::size_t after) {
  return after == std::string_view::npos ? after : line.find('\t', after + 1);
}

// The stored views point straight into the compiled-in array, which lasts as long as the program,
// so no text is copied. The slot of an id is id - kFirstId.
struct Table {
  std::array<std::array<std::string_view, kIdCount>, 2> texts{};
  std::array<bool, kIdCount> complete{};

  Table() {
    std::string_view data(detail::kTextTableTsv);
    while (!data.empty()) {
      const auto end = data.find('\n');
      std::string_view line = data.substr(0, end);
      // On a last line without a newline, end is npos and end + 1 would wrap to 0, so the loop
      // would start over and never finish.
      data = end == std::string_view::npos ? std::string_view{} : data.substr(end + 1);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (line.empty() || line.front() == '#') continue;
      // id, name (the code's TextId), English, Chinese.
      const auto tab1 = line.find('\t');
      const auto tab2 = nextTab(line, tab1);
      const auto tab3 = nextTab(line, tab2);
      // Fewer than three tabs means a missing column. Any tab after the third stays part of the
      // Chinese text.
      if (tab3 == std::string_view::npos) continue;
      int id = 0;
      const auto idText = line.substr(0, tab1);
      if (std::from_chars(idText.data(), idText.data() + idText.size(), id).ec != std::errc{})
        continue;
      if (id < kFirstId || id >= kFirstId + kIdCount) continue;
      const auto english = line.substr(tab2 + 1, tab3 - tab2 - 1);
      const auto chinese = line.substr(tab3 + 1);
      // When an id occurs twice, the later line replaces both texts and the flag.
      texts[0][id - kFirstId] = english;
      texts[1][id - kFirstId] = chinese;
      complete[id - kFirstId] = !english.empty() && !chinese.empty();
    }
  }
};

// Parsed once, on the first lookup; the language makes this initialization of a local static
// thread-safe.
const Table& table() {
  static const Table instance;
  return instance;
}

}  // namespace

// The view is not zero-terminated: in the table's data a tab or line end follows it, so callers
// must go by its size.
std::string_view Text(int id, Language language) {
  if (id < kFirstId || id >= kFirstId + kIdCount) return {};
  return table().texts[language == Language::Chinese ? 1 : 0][id - kFirstId];
}

std::string_view Text(TextId id, Language language) { return Text(static_cast<int>(id), language); }

bool HasText(int id) {
  return id >= kFirstId && id < kFirstId + kIdCount && table().complete[id - kFirstId];
}

namespace {

// Appends text with each %1..%9 replaced by what put(N - 1) appends; any other % stays.
template <class Put>
void Substitute(std::string_view text, std::string& out, Put put) {
  std::size_t i = 0;
  while (i < text.size()) {
    // The text up to the next %, at once.
    const std::size_t percent = std::min(text.find('%', i), text.size());
    out.append(text.substr(i, percent - i));
    i = percent;
    if (i == text.size()) break;
    // Only one digit is taken, so "%10" is argument 1 followed by "0". In "%%1" the first % is
    // copied and the %1 after it is still replaced.
    if (i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      put(static_cast<std::size_t>(text[i + 1] - '1'));
      i += 2;
      continue;
    }
    out += '%';
    ++i;
  }
}

// An argument's own text is never searched for further %N: each phrase is rendered straight
// into the place of its %N.
void AppendRendered(const Phrase& phrase, Language language, std::string& out) {
  if (phrase.text == TextId{}) {
    out += phrase.literal;
    return;
  }
  Substitute(Text(phrase.text, language), out, [&](std::size_t index) {
    // A %N without an argument leaves nothing in the output.
    if (index < phrase.args.size()) AppendRendered(phrase.args[index], language, out);
  });
}

}  // namespace

std::string Render(const Phrase& phrase, Language language) {
  if (phrase.text == TextId{}) return phrase.literal;
  std::string out;
  out.reserve(Text(phrase.text, language).size());
  AppendRendered(phrase, language, out);
  return out;
}

std::string Render(TextId id, Language language,
                   std::initializer_list<std::string_view> arguments) {
  const std::string_view text = Text(id, language);
  // Counts each argument once; a text that repeats a %N merely makes the string grow.
  std::size_t size = text.size();
  for (const std::string_view argument : arguments) size += argument.size();
  std::string out;
  out.reserve(size);
  Substitute(text, out, [&](std::size_t index) {
    if (index < arguments.size()) out += arguments.begin()[index];
  });
  return out;
}

}  // namespace zr518
