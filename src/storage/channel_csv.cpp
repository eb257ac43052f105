// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/channel_csv.h"

#include <algorithm>
#include <array>

#include "model/codes.h"
#include "model/display_text.h"
#include "model/text_table.h"

namespace zr518 {
namespace {

constexpr Language kEnglish = Language::English;
constexpr std::string_view kHeader = "Channel,RX,TX,Decode,Encode,Power,Scan,Name";
constexpr std::size_t kFieldCount = 8;
// A field quoted in a message is cut after this many bytes.
constexpr std::size_t kShownFieldLength = 24;

std::string Quoted(const std::string& field) {
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string out = "\"";
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
           return lower(x) == lower(y);
         });
}

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

// A field as a message quotes it: escaped, cut, in single quotes.
std::string Shown(std::string_view field) {
  return "'" + DisplayText(field, Escape::AllButAscii, kShownFieldLength) + "'";
}

std::string AtLine(int line, const std::string& what) {
  return "line " + std::to_string(line) + ": " + what;
}

struct CsvRecord {
  int line = 0;
  std::vector<std::string> fields;
};

// Splits the text into records, or says why it cannot.
std::optional<std::vector<CsvRecord>> SplitCsv(std::string_view text, std::string& problem) {
  std::vector<CsvRecord> records;
  CsvRecord current{1, {}};
  std::string field;
  bool quoted = false;
  bool fieldStarted = false;
  int line = 1;
  auto endField = [&] {
    current.fields.push_back(fieldStarted ? field : Trimmed(field));
    field.clear();
    fieldStarted = false;
  };
  auto endRecord = [&] {
    endField();
    const bool blank = current.fields.size() == 1 && current.fields[0].empty();
    if (!blank) records.push_back(std::move(current));
    current = CsvRecord{line, {}};
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        if (c == '\n') ++line;
        field += c;
      }
    } else if (c == '"' && Trimmed(field).empty()) {
      field.clear();
      quoted = true;
      fieldStarted = true;
    } else if (c == ',') {
      endField();
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      ++line;
      endRecord();
    } else if (!fieldStarted) {
      field += c;
    } else if (c != ' ' && c != '\t') {
      problem = AtLine(line, "text after a closing quote");
      return std::nullopt;
    }
  }
  if (quoted) {
    problem = AtLine(current.line, "a quoted field is not closed");
    return std::nullopt;
  }
  endRecord();
  return records;
}

// "145.125" -> 14512500: digits, an optional point and at most five decimals, nothing else.
std::optional<Freq> ParseFrequency(const std::string& text) {
  std::size_t i = 0;
  Freq value = 0;
  int integerDigits = 0;
  auto digit = [&text](std::size_t at) { return text[at] >= '0' && text[at] <= '9'; };
  while (i < text.size() && digit(i)) {
    if (++integerDigits > 4) return std::nullopt;
    value = value * 10 + (text[i++] - '0');
  }
  if (integerDigits == 0) return std::nullopt;
  int decimals = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && digit(i)) {
      if (++decimals > 5) return std::nullopt;
      value = value * 10 + (text[i++] - '0');
    }
  }
  if (i != text.size()) return std::nullopt;
  for (; decimals < 5; ++decimals) value *= 10;
  return value;
}

// Fills entry from the fields of one record, or says what is wrong.
std::optional<std::string> ReadEntry(const std::vector<std::string>& f, ChannelEntry& entry) {
  if (f.size() != kFieldCount && f.size() != kFieldCount - 1) {
    return "expected " + std::to_string(kFieldCount) + " fields, found " + std::to_string(f.size());
  }
  const std::string& number = f[0];
  const bool digits =
      !number.empty() && number.size() <= 3 &&
      std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!digits || !IsValidChannel(std::stoi(number)))
    return "channel " + Shown(number) + " is not a number from 1 to 128";
  entry.channel = std::stoi(number);
  if (f[1].empty()) return std::nullopt;  // the channel is emptied; the other fields are ignored
  entry.name = f.size() == kFieldCount ? f[7] : "";

  auto frequency = [](const char* what, const std::string& text,
                      std::optional<Freq>& value) -> std::optional<std::string> {
    value = ParseFrequency(text);
    if (value) return std::nullopt;
    return std::string(what) + " " + Shown(text) + " is not a frequency in MHz";
  };
  if (auto problem = frequency("RX", f[1], entry.rx)) return problem;
  if (!f[2].empty())
    if (auto problem = frequency("TX", f[2], entry.tx)) return problem;

  auto tone = [](const char* what, const std::string& text, int& index) {
    const std::optional<int> found = text.empty() ? 0 : FindTone(text, kEnglish);
    if (found) index = *found;
    return found
               ? std::nullopt
               : std::optional<std::string>(std::string(what) + " " + Shown(text) +
                                            " is not a tone of the list (None, 67.0, D023N, ...)");
  };
  if (auto problem = tone("decode", f[3], entry.decode)) return problem;
  if (auto problem = tone("encode", f[4], entry.encode)) return problem;

  static constexpr std::array<TextId, 3> kPowers = {TextId::Low, TextId::Mid, TextId::High};
  if (!f[5].empty()) {
    const auto it = std::find_if(kPowers.begin(), kPowers.end(),
                                 [&](TextId id) { return SameText(f[5], Text(id, kEnglish)); });
    if (it == kPowers.end()) return "power " + Shown(f[5]) + " is not Low, Mid or High";
    entry.txPower = static_cast<TxPower>(it - kPowers.begin());
  }
  if (SameText(f[6], Text(TextId::Yes, kEnglish))) {
    entry.scanned = true;
  } else if (!f[6].empty() && !SameText(f[6], Text(TextId::No, kEnglish))) {
    return "scan " + Shown(f[6]) + " is not yes or no";
  }
  return std::nullopt;
}

}  // namespace

std::string WriteChannelCsv(const RadioImage& image) {
  std::string csv(kHeader);
  csv += "\n";
  for (int n = 1; n <= kChannelCount; ++n) {
    if (!IsChannelInUse(image, n)) continue;
    const ChannelRowTexts row = ChannelRow(image, n, kEnglish);
    csv += std::to_string(n);
    for (const std::string& text : row) csv += "," + Quoted(text);
    csv += "," + Quoted(ChannelName(image, n)) + "\n";
  }
  return csv;
}

ChannelCsv ReadChannelCsv(std::string_view text) {
  auto fail = [](std::string problem) { return ChannelCsv{{}, std::move(problem)}; };
  // Spreadsheet programs save UTF-8 text with a byte order mark in front of the header.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::string problem;
  const auto records = SplitCsv(text, problem);
  if (!records) return fail(problem);

  ChannelCsv csv;
  std::array<int, kChannelCount + 1> lineOfChannel{};
  for (const CsvRecord& record : *records) {
    if (&record == &records->front() && !record.fields.empty() &&
        SameText(record.fields[0], "Channel")) {
      continue;  // the header
    }
    ChannelEntry entry;
    entry.line = record.line;
    if (auto bad = ReadEntry(record.fields, entry)) return fail(AtLine(record.line, *bad));
    int& firstLine = lineOfChannel[static_cast<std::size_t>(entry.channel)];
    if (firstLine != 0) {
      return fail(AtLine(record.line, "channel " + std::to_string(entry.channel) +
                                          " is already on line " + std::to_string(firstLine)));
    }
    firstLine = record.line;
    csv.entries.push_back(std::move(entry));
  }
  return csv;
}

}  // namespace zr518
