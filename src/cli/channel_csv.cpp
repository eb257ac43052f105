// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/channel_csv.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <vector>

#include "model/band_setup.h"
#include "model/channel_table.h"
#include "model/codes.h"
#include "model/text_table.h"

namespace zr518::cli {
namespace {

// Turns the channels of a radio image into CSV text and reads such text back into an image. An
// import first cuts the text into records, then a checker, set up with the image's own band edges
// and the tone list, turns a record's texts into a typed entry, and last the entries are written.
// Writing starts after the final row has passed, which is what leaves the image untouched when a
// row is refused. Both directions use the English texts, so the checker compares against the same
// language that an export prints.
constexpr Language kEnglish = Language::English;
constexpr std::string_view kHeader = "Channel,RX,TX,Decode,Encode,Power,Scan,Name";
// A full row. The checker also accepts one field fewer, which it takes as a row without a name.
constexpr std::size_t kFieldCount = 8;

// Quotes a field only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: A"B becomes "A""B".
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
  // The sizes are compared first because std::equal reads as many characters of b as a has. The
  // casts keep negative char values away from std::tolower, which is undefined for them.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

struct CsvRecord {
  // The line the record starts on, counted from 1. Quoted line breaks and dropped blank lines make
  // it differ from the record's position in the list.
  int line = 0;
  std::vector<std::string> fields;
};

// RFC 4180 records: quoted fields may hold commas, doubled quotes and line breaks.
std::optional<std::vector<CsvRecord>> SplitCsv(std::string_view text, std::string& problem) {
  // A state machine over the characters: quoted is true between the quotes, while fieldStarted
  // stays true after the closing quote until the field ends. A quote in the middle of unquoted
  // text is kept as an ordinary character.
  std::vector<CsvRecord> records;
  CsvRecord current{1, {}};
  std::string field;
  bool quoted = false;
  bool fieldStarted = false;
  int line = 1;
  auto endField = [&] {
    // Quoted text keeps its outer blanks; unquoted text loses them.
    current.fields.push_back(fieldStarted ? field : Trimmed(field));
    field.clear();
    fieldStarted = false;
  };
  auto endRecord = [&] {
    endField();
    // A blank line arrives here as one empty field and is dropped. This also swallows the empty
    // record that follows a final line break.
    const bool blank = current.fields.size() == 1 && current.fields[0].empty();
    if (!blank) records.push_back(std::move(current));
    current = CsvRecord{line, {}};
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Must be tested before the closing quote, or "a""b" would end at its second quote instead
      // of giving a"b.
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
      // Blanks before the opening quote are thrown away.
      field.clear();
      quoted = true;
      fieldStarted = true;
    } else if (c == ',') {
      endField();
    } else if (c == '\n' || c == '\r') {
      // Takes CR LF as one line break; otherwise the line count would rise by two. The count goes
      // up before endRecord, which gives the new number to the next record.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      ++line;
      endRecord();
    } else if (!fieldStarted) {
      field += c;
    } else if (c != ' ' && c != '\t') {
      // After a closing quote only blanks may stand before the comma or line end.
      problem = "line " + std::to_string(line) + ": text after a closing quote";
      return std::nullopt;
    }
  }
  if (quoted) {
    // An open quote swallows the text to its end, so the start of the record is the useful place
    // to report.
    problem = "line " + std::to_string(current.line) + ": a quoted field is not closed";
    return std::nullopt;
  }
  endRecord();
  return records;
}

// "145.125" -> 14512500: digits, an optional point and at most five decimals, nothing else.
std::optional<Freq> ParseFrequency(const std::string& text) {
  // The result counts units of 10 Hz. At most nine digits are taken, so the value stays below
  // 1,000,000,000 and fits in 32 bits. "145." passes as 145 MHz, while ".5" is refused for lack of
  // an integer digit.
  std::size_t i = 0;
  Freq value = 0;
  int integerDigits = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    if (++integerDigits > 4) return std::nullopt;
    value = value * 10 + (text[i++] - '0');
  }
  if (integerDigits == 0) return std::nullopt;
  int decimals = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      if (++decimals > 5) return std::nullopt;
      value = value * 10 + (text[i++] - '0');
    }
  }
  if (i != text.size()) return std::nullopt;
  // Pads to five decimals: 145.125 has been read as 145125 with three decimals, and two more steps
  // make 14512500.
  for (; decimals < 5; ++decimals) value *= 10;
  return value;
}

struct ChannelEntry {
  int channel = 0;
  bool empty = false;
  Freq rx = 0;
  Freq tx = 0;
  bool raster625 = false;
  TonePair decode;
  TonePair encode;
  // 0 is Low, 1 Mid and 2 High; an empty power field leaves High.
  int power = 2;
  bool scanned = false;
  std::string name;
};

class RowChecker {
 public:
  explicit RowChecker(BandLimits limits) : limits_(limits), tones_(ToneList(kEnglish)) {}

  // Fills entry from the fields, or says what is wrong.
  std::optional<std::string> check(const std::vector<std::string>& f, ChannelEntry& entry) const {
    if (f.size() != kFieldCount && f.size() != kFieldCount - 1) {
      return "expected " + std::to_string(kFieldCount) + " fields, found " +
             std::to_string(f.size());
    }
    const std::string& number = f[0];
    // The length and digit tests run before std::stoi, so it cannot throw. Leading zeros are
    // accepted: "007" is channel 7.
    if (number.empty() || number.size() > 3 ||
        !std::all_of(number.begin(), number.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) ||
        std::stoi(number) < 1 || std::stoi(number) > kChannelCount) {
      return "channel '" + number + "' is not a number from 1 to 128";
    }
    entry.channel = std::stoi(number);
    // The remaining fields of such a row are not looked at, and the name stays empty.
    if (f[1].empty()) {
      entry.empty = true;
      return std::nullopt;
    }
    const auto rx = Frequency("RX", f[1]);
    if (!rx.first) return rx.second;
    entry.rx = *rx.first;
    // A frequency on both rasters, such as 145.025 MHz, counts as a 5 kHz one; 145.00625 MHz sets
    // the flag.
    entry.raster625 = entry.rx % kRaster5k != 0;
    if (f[2].empty()) {
      entry.tx = entry.rx;
    } else {
      const auto tx = Frequency("TX", f[2]);
      if (!tx.first) return tx.second;
      entry.tx = *tx.first;
    }
    if (auto problem = Tone("decode", f[3], entry.decode)) return problem;
    if (auto problem = Tone("encode", f[4], entry.encode)) return problem;
    static constexpr std::array<TextId, 3> kPowers = {TextId::Low, TextId::Mid, TextId::High};
    if (!f[5].empty()) {
      const auto it = std::find_if(kPowers.begin(), kPowers.end(),
                                   [&](TextId id) { return SameText(f[5], Text(id, kEnglish)); });
      if (it == kPowers.end()) return "power '" + f[5] + "' is not Low, Mid or High";
      entry.power = static_cast<int>(it - kPowers.begin());
    }
    if (SameText(f[6], Text(TextId::Yes, kEnglish))) {
      entry.scanned = true;
    } else if (!f[6].empty() && !SameText(f[6], Text(TextId::No, kEnglish))) {
      return "scan '" + f[6] + "' is not yes or no";
    }
    entry.name = f.size() == kFieldCount ? f[7] : "";
    if (entry.name.size() > static_cast<std::size_t>(kChannelNameLength)) {
      return "name '" + entry.name + "' is longer than 5 characters";
    }
    for (char c : entry.name) {
      // Bytes from 0x80 up fail either way: they are negative where char is signed and above 0x7E
      // where it is not.
      if (c < 0x20 || c > 0x7E)
        return "name '" + entry.name + "' holds a character the radio cannot show";
    }
    return std::nullopt;
  }

 private:
  // On success the first part holds the frequency; on failure it is empty and the second part
  // holds the message. Both band edges belong to the band.
  std::pair<std::optional<Freq>, std::string> Frequency(const char* what,
                                                        const std::string& text) const {
    const auto f = ParseFrequency(text);
    if (!f) return {std::nullopt, std::string(what) + " '" + text + "' is not a frequency in MHz"};
    if (*f % kRaster5k != 0 && *f % kRaster6k25 != 0) {
      return {std::nullopt,
              std::string(what) + " " + FormatMHz(*f) + " is not on the 5 kHz or 6.25 kHz raster"};
    }
    if (*f < MHz(limits_.lower) || *f > MHz(limits_.upper)) {
      return {std::nullopt, std::string(what) + " " + FormatMHz(*f) + " is outside the band " +
                                std::to_string(limits_.lower) + "-" +
                                std::to_string(limits_.upper) + " MHz"};
    }
    return {f, {}};
  }

  std::optional<std::string> Tone(const char* what, const std::string& text, TonePair& pair) const {
    if (text.empty()) {
      pair = ToneFromIndex(0);
      return std::nullopt;
    }
    for (std::size_t i = 0; i < tones_.size(); ++i) {
      if (SameText(text, tones_[i])) {
        // The position in the list is the tone index, so the list must keep the order
        // ToneFromIndex expects.
        pair = ToneFromIndex(static_cast<int>(i));
        return std::nullopt;
      }
    }
    return std::string(what) + " '" + text + "' is not a tone of the list (None, 67.0, D023N, ...)";
  }

  BandLimits limits_;
  std::vector<std::string> tones_;
};

// Checks nothing itself and relies on RowChecker having passed the entry. A channel already in use
// is changed in place, so flags that have no CSV column are not reset as they are for a new one.
void WriteEntry(RadioImage& image, const ChannelEntry& entry) {
  const int n = entry.channel;
  auto record = Channel(image, n);
  SetChannelName(image, n, entry.name);
  if (entry.empty) {
    record.erase();
    SetChannelInUse(image, n, false);
    SetChannelScanned(image, n, false);
    return;
  }
  if (!IsChannelInUse(image, n)) {
    // A new channel starts as the grid makes one: simplex, High, no tones, other flags off.
    record.erase();
    record.setByte(rec::kFlags12, 0x02);
    record.setByte(rec::kFlags13, 0x00);
  }
  record.setRxFreq(entry.rx);
  // The offset is a magnitude and the duplex code holds the direction. RX 145.6 and TX 145.0 give
  // an offset of 60000 (0.6 MHz) and duplex 2; a higher TX gives 1, an equal one 0.
  record.setOffsetFreq(entry.tx > entry.rx ? entry.tx - entry.rx : entry.rx - entry.tx);
  record.setDuplex(entry.tx == entry.rx ? 0 : (entry.tx > entry.rx ? 1 : 2));
  record.setDecode(entry.decode);
  record.setEncode(entry.encode);
  record.setTxPower(entry.power);
  record.setLowNibble13(entry.raster625 ? 1 : 0);
  SetChannelInUse(image, n, true);
  SetChannelScanned(image, n, entry.scanned);
}

}  // namespace

std::string ExportChannelsCsv(const RadioImage& image) {
  std::string csv(kHeader);
  csv += "\n";
  for (int n = 1; n <= kChannelCount; ++n) {
    if (!IsChannelInUse(image, n)) continue;
    const ChannelRowTexts row = ChannelRow(image, n, kEnglish);
    csv += std::to_string(n);
    // The row texts fill the columns between number and name, so their order has to match kHeader.
    for (const std::string& text : row) csv += "," + Quoted(text);
    csv += "," + Quoted(ChannelName(image, n)) + "\n";
  }
  return csv;
}

Status ImportChannelsCsv(RadioImage& image, std::string_view csv) {
  auto fail = [](std::string detail) { return Error{TextId::SettingIncorrect, std::move(detail)}; };
  // Spreadsheet programs save UTF-8 text with a byte order mark in front of the header.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // Left in place, the mark would stick to the first field, and the header would be checked as a
  // channel row and refused.
  if (csv.starts_with(kByteOrderMark)) csv.remove_prefix(kByteOrderMark.size());
  std::string problem;
  const auto records = SplitCsv(csv, problem);
  if (!records) return fail(problem);
  const auto limits = ReadBandEdges(image);
  if (!limits) return fail("the data file holds no band edges");
  const RowChecker checker(*limits);

  std::vector<ChannelEntry> entries;
  // Indexed by channel number, with slot 0 unused. Zero means not seen yet, which works because
  // lines count from 1.
  std::array<int, kChannelCount + 1> lineOfChannel{};
  for (const CsvRecord& record : *records) {
    // The header is optional and is recognised in the first record alone, by its first field.
    if (&record == &records->front() && !record.fields.empty() &&
        SameText(record.fields[0], "Channel")) {
      continue;  // the header
    }
    ChannelEntry entry;
    const std::string where = "line " + std::to_string(record.line) + ": ";
    if (auto bad = checker.check(record.fields, entry)) return fail(where + *bad);
    if (lineOfChannel[entry.channel] != 0) {
      return fail(where + "channel " + std::to_string(entry.channel) + " is already on line " +
                  std::to_string(lineOfChannel[entry.channel]));
    }
    lineOfChannel[entry.channel] = record.line;
    entries.push_back(std::move(entry));
  }
  for (const ChannelEntry& entry : entries) WriteEntry(image, entry);
  return Ok{};
}

}  // namespace zr518::cli
