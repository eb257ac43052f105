// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/csv_fields.h"

#include <algorithm>
#include <cstdio>

namespace zr518::csv {

// A field as written: quoted when it holds a quote, a line break or the separator, or begins or
// ends with a blank (readers, ours among them, trim the blanks around an unquoted field, as
// people write "1, A, 146.52"; only quotes keep them).
std::string Quoted(const std::string& field, char separator) {
  const bool blankAtEdge = !field.empty() && (field.front() == ' ' || field.front() == '\t' ||
                                              field.back() == ' ' || field.back() == '\t');
  if (!blankAtEdge && field.find_first_of(std::string("\"\r\n") + separator) == std::string::npos)
    return field;
  std::string out = "\"";
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

// Splits the text into records, or says why it cannot. A field is a view into the text (an
// unquoted one without its blanks around, a quoted one between its quotes); only a quoted field
// with a doubled quote is copied, into the records' copies.
std::optional<CsvRecords> SplitCsv(std::string_view text, char separator, EntryProblem& problem) {
  CsvRecords out;
  CsvRecord current{1, {}};
  // The field so far: text[from, to), or copy once a doubled quote has been met in it.
  std::size_t from = 0;
  std::size_t to = 0;
  std::string copy;
  bool copied = false;
  bool quoted = false;
  bool fieldStarted = false;
  int line = 1;
  // The rows of a list have as many fields as the one before them, as a rule: each record's
  // vector is made that large at once instead of growing field by field.
  std::size_t fieldsBefore = 0;
  auto startField = [&](std::size_t at) {
    from = to = at;
    copied = false;
    fieldStarted = false;
  };
  auto endField = [&] {
    std::string_view field = copied ? std::string_view(out.copies.emplace_front(std::move(copy)))
                                    : text.substr(from, to - from);
    if (!fieldStarted) {
      // The blanks around an unquoted field are not part of it.
      const auto last = field.find_last_not_of(" \t");
      field.remove_suffix(last == std::string_view::npos ? field.size() : field.size() - last - 1);
      field.remove_prefix(std::min(field.size(), field.find_first_not_of(" \t")));
    }
    current.fields.push_back(field);
  };
  auto endRecord = [&] {
    endField();
    const bool blank = current.fields.size() == 1 && current.fields[0].empty();
    if (!blank) {
      fieldsBefore = current.fields.size();
      out.records.push_back(std::move(current));
    }
    current = CsvRecord{line, {}};
    current.fields.reserve(fieldsBefore);
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        if (!copied) copy.assign(text.substr(from, to - from));
        copied = true;
        copy += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        if (c == '\n') ++line;
        if (copied) copy += c;
        to = i + 1;
      }
    } else if (c == '"' && !copied &&
               text.substr(from, to - from).find_first_not_of(" \t") == std::string_view::npos) {
      // A quote after blanks opens a quoted field (so does one after a quoted field of blanks
      // only, which starts the field again).
      startField(i + 1);
      quoted = true;
      fieldStarted = true;
    } else if (c == separator) {
      endField();
      startField(i + 1);
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      ++line;
      endRecord();
      startField(i + 1);
    } else if (!fieldStarted) {
      // The plain characters up to the next quote, separator or line end, at once.
      std::size_t end = i + 1;
      while (end < text.size() && text[end] != '"' && text[end] != separator && text[end] != '\n' &&
             text[end] != '\r') {
        ++end;
      }
      to = end;
      i = end - 1;
    } else if (c != ' ' && c != '\t') {
      problem = {line, {}, {}, Phrase(TextId::CsvTextAfterQuote)};
      return std::nullopt;
    }
  }
  if (quoted) {
    problem = {current.line, {}, {}, Phrase(TextId::CsvQuoteNotClosed)};
    return std::nullopt;
  }
  endRecord();
  return out;
}

// The separator of the file: the one of ',', ';' and tab that its first line holds most often
// outside quotes (a spreadsheet in a language with a decimal comma saves ';'; rows copied from
// a spreadsheet or a text editor come with tabs). A tie goes to ',', then ';'.
char DetectSeparator(std::string_view text) {
  int commas = 0;
  int semicolons = 0;
  int tabs = 0;
  bool quoted = false;
  for (const char c : text) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') break;
    if (c == ',') ++commas;
    if (c == ';') ++semicolons;
    if (c == '\t') ++tabs;
  }
  if (tabs > commas && tabs > semicolons) return '\t';
  return semicolons > commas ? ';' : ',';
}

// A decimal number of MHz ("146.52", "146.520000") in units of 10 Hz: digits, an optional point
// and any number of decimals, of which those beyond the fifth must be zeros. maxDigits bounds the
// whole part.
std::optional<Freq> ParseMHz(std::string_view text, int maxDigits) {
  std::size_t i = 0;
  Freq value = 0;
  int integerDigits = 0;
  auto digit = [&text](std::size_t at) { return text[at] >= '0' && text[at] <= '9'; };
  while (i < text.size() && digit(i)) {
    if (++integerDigits > maxDigits) return std::nullopt;
    value = value * 10 + (text[i++] - '0');
  }
  if (integerDigits == 0) return std::nullopt;
  int decimals = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && digit(i)) {
      if (++decimals > 5) {
        if (text[i++] != '0') return std::nullopt;
        continue;
      }
      value = value * 10 + (text[i++] - '0');
    }
  }
  if (i != text.size()) return std::nullopt;
  for (; decimals < 5; ++decimals) value *= 10;
  return value;
}

// "146.520000": six decimals, as the generic layout writes frequencies.
std::string SixDecimals(Freq f) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%05lld0", static_cast<long long>(f / 100000),
                static_cast<long long>(f % 100000));
  return text;
}

}  // namespace zr518::csv
