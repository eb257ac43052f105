// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/channel_csv.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <utility>

#include "model/codes.h"
#include "model/display_text.h"
#include "model/text_table.h"
#include "storage/csv_fields.h"

namespace zr518 {
namespace {

// Converts between a radio image's channels and CSV text. Writing produces the generic layout
// only; reading accepts that layout, found by its column names, and an older one with fixed
// positions, with or without a header. ReadChannelCsv picks the layout once and reads each row
// into a ChannelEntry, where an unset optional means the row said nothing on that point. A bad row
// becomes a problem and the reading goes on, so one pass reports the faults of many rows. Tones
// pass through their English list texts in both directions, whatever language the program shows.
constexpr Language kEnglish = Language::English;

using namespace csv;  // the text of the file: fields, records, numbers

// --- Tones ---------------------------------------------------------------------------------

enum class ToneFamily { None, Qt, Dqt };

struct ToneParts {
  ToneFamily family = ToneFamily::None;
  std::string frequency;  // QT: "67.0"
  std::string code;       // DQT: "023"
  bool inverted = false;  // DQT
};

// What a tone list position is, from its English text ("None", "67.0", "D023N", "D023I").
ToneParts SplitTone(int index) {
  const std::string text = ToneText(index, kEnglish);
  ToneParts parts;
  if (index <= 0) return parts;
  // The length alone would not do: a frequency such as "100.0" has five characters too, so the
  // leading D decides.
  if (text.size() == 5 && text[0] == 'D') {
    parts.family = ToneFamily::Dqt;
    parts.code = text.substr(1, 3);
    parts.inverted = text[4] == 'I';
  } else {
    parts.family = ToneFamily::Qt;
    parts.frequency = text;
  }
  return parts;
}

// A QT frequency as written anywhere ("67", "67.0", "67.00") to its list position.
std::optional<int> FindQt(std::string_view text) {
  // "67" and "67.00" both give 6700000, which becomes 670 and then the list's own spelling "67.0".
  // "67.05" gives 6705000, leaves a remainder of 5000 and is refused rather than rounded.
  const std::optional<Freq> tenths = ParseMHz(text, 3);  // the number in units of 10^-5
  if (!tenths || *tenths % 10000 != 0) return std::nullopt;
  const long long value = *tenths / 10000;  // in 0.1 Hz
  const std::string canonical = std::to_string(value / 10) + "." + std::to_string(value % 10);
  const std::optional<int> index = FindTone(canonical, kEnglish);
  // The family check keeps a list entry that is not a frequency from being accepted in a QT
  // column.
  if (!index || SplitTone(*index).family != ToneFamily::Qt) return std::nullopt;
  return index;
}

// A DQT code as written anywhere ("23", "023", "D023N", "D023I") with the polarity the field
// itself names, if it names one.
struct DqtCode {
  std::string code;  // three digits
  // Unset when the text has no polarity letter, which dqt() must tell apart from an explicit N.
  std::optional<bool> inverted;
};
std::optional<DqtCode> ParseDqt(std::string_view text) {
  DqtCode out;
  // The D goes first and the polarity letter second, so "D023I" leaves "023" with inverted true,
  // and "23" leaves "23" with no polarity. A lone "D" leaves nothing and is refused below.
  if (!text.empty() && (text.front() == 'D' || text.front() == 'd')) text.remove_prefix(1);
  if (!text.empty()) {
    const char last = Lower(text.back());
    if (last == 'n' || last == 'i' || last == 'r') {
      out.inverted = last != 'n';
      text.remove_suffix(1);
    }
  }
  // The codes are octal, so 8 and 9 are refused.
  if (text.empty() || text.size() > 3 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '7'; })) {
    return std::nullopt;
  }
  // Pads to three digits, "23" to "023", because the tone list is searched by the full text.
  out.code.assign(3 - text.size(), '0');
  out.code += text;
  return out;
}

// Rebuilds the list text, so "023" inverted is looked up as "D023I". A well-formed code that the
// list lacks gives nothing.
std::optional<int> FindDqt(const std::string& code, bool inverted) {
  const std::optional<int> index = FindTone("D" + code + (inverted ? "I" : "N"), kEnglish);
  if (!index || SplitTone(*index).family != ToneFamily::Dqt) return std::nullopt;
  return index;
}

// A channel number as a row gives it: one to three digits naming a channel.
std::optional<int> ChannelNumber(std::string_view text) {
  // The limit of three digits also keeps the sum below from overflowing. Leading zeros are
  // accepted: "007" is channel 7.
  if (text.empty() || text.size() > 3) return std::nullopt;
  int number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (!IsValidChannel(number)) return std::nullopt;
  return number;
}

// --- The generic layout ---------------------------------------------------------------------

// The columns the generic layout is read by, and their names in the header.
// clang-format off
enum class Col {
  // The order must match kColumnNames, since the enum value indexes both that array and the
  // positions in Columns. Count is not a column: it gives the arrays their size, so a new column
  // goes before it.
  Location, Name, Frequency, Duplex, Offset, Tone, RToneFreq, CToneFreq, DtcsCode, DtcsPolarity,
  RxDtcsCode, CrossMode, Mode, TStep, Skip, Power, Bcl, Vox, BeatShift, TxStop, Option, Count
};
// clang-format on
constexpr std::array<std::string_view, static_cast<std::size_t>(Col::Count)> kColumnNames = {
    "Location",  "Name",     "Frequency",    "Duplex",     "Offset",    "Tone",   "rToneFreq",
    "cToneFreq", "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode",   "TStep",
    "Skip",      "Power",    "BCL",          "VOX",        "BeatShift", "TxStop", "Option"};
std::string_view ColumnName(Col column) { return kColumnNames[static_cast<std::size_t>(column)]; }

// Where each column read is in the header (the first of that name, in any case); columns the
// header lacks are absent. Found once per file, so that a field is an index, not a search.
class Columns {
 public:
  explicit Columns(const std::vector<std::string_view>& header) {
    at_.fill(kAbsent);
    for (std::size_t i = 0; i < header.size(); ++i) {
      const std::string_view name = header[i];
      for (std::size_t c = 0; c < kColumnNames.size(); ++c) {
        // A position already found is left alone, so of two columns with the same name the left
        // one is read.
        if (at_[c] == kAbsent && name.size() == kColumnNames[c].size() &&
            SameText(name, kColumnNames[c])) {
          at_[c] = i;
        }
      }
    }
  }
  bool has(Col column) const { return at(column) != kAbsent; }
  // The field of the row, empty when the column or the field is missing.
  std::string_view field(const std::vector<std::string_view>& row, Col column) const {
    // kAbsent is larger than a row can be long, so this one comparison covers both a column the
    // header lacks and a row that ends early.
    const std::size_t i = at(column);
    return i < row.size() ? row[i] : std::string_view();
  }

 private:
  static constexpr std::size_t kAbsent = std::string::npos;
  std::size_t at(Col column) const { return at_[static_cast<std::size_t>(column)]; }
  std::array<std::size_t, kColumnNames.size()> at_;
};

// One row of the generic layout, checked field by field; the first problem ends the row.
class GenericRow {
 public:
  // Only references are kept, so the columns and the record must outlive this object.
  GenericRow(const Columns& columns, const CsvRecord& record)
      : columns_(columns), record_(record) {}

  // Fills entry in place and returns the first problem, or nothing when the row is good. Fields
  // set before a problem stay in entry, and the caller uses the channel number among them to
  // detect repeats.
  std::optional<EntryProblem> read(ChannelEntry& entry, std::vector<EntryProblem>& warnings) {
    entry.line = record_.line;
    const std::optional<int> channel = ChannelNumber(get(Col::Location));
    if (!channel) return bad(Col::Location, TextId::CsvNotChannelNumber);
    entry.channel = *channel;
    // An empty frequency ends the row successfully with entry.rx unset, and the fields after it
    // are not checked.
    const std::string_view frequency = get(Col::Frequency);
    // A listed channel without a frequency is emptied, as in the older layout.
    if (frequency.empty()) return std::nullopt;
    entry.rx = ParseMHz(frequency);
    if (!entry.rx) return bad(Col::Frequency, TextId::CsvNotFrequency);
    const Freq rx = *entry.rx;

    std::string name;
    for (char c : get(Col::Name))
      name += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    // The length counts bytes after raising ASCII letters to capitals. A name that is too long
    // gives a warning, not a problem: the row is kept with the cut name.
    if (name.size() > static_cast<std::size_t>(kChannelNameLength)) {
      warnings.push_back(
          {record_.line, "Name", std::string(get(Col::Name)),
           Phrase(TextId::CsvNameCut, {Phrase::Literal(DisplayText(name.substr(
                                          0, static_cast<std::size_t>(kChannelNameLength))))})});
      name.resize(static_cast<std::size_t>(kChannelNameLength));
    }
    entry.name = name;

    const std::string_view duplex = get(Col::Duplex);
    // Parsed only when a duplex mode asks for it, so text in Offset does no harm on a channel with
    // no shift or with "off".
    auto offset = [&]() -> std::optional<Freq> { return ParseMHz(get(Col::Offset)); };
    if (duplex.empty()) {
      entry.tx = rx;
    } else if (duplex == "+" || duplex == "-") {
      const std::optional<Freq> by = offset();
      if (!by) return bad(Col::Offset, TextId::CsvNotOffset);
      // Without this check, a shift of 200 MHz down from 150 MHz would give a negative transmit
      // frequency.
      if (duplex == "-" && *by > rx) return bad(Col::Offset, TextId::CsvOffsetTooLarge);
      entry.tx = duplex == "+" ? rx + *by : rx - *by;
    } else if (SameText(duplex, "split")) {
      // In "split" the Offset column holds the transmit frequency itself, not a difference.
      entry.tx = offset();
      if (!entry.tx) return bad(Col::Offset, TextId::CsvNotTxFrequency);
    } else if (SameText(duplex, "off")) {
      entry.tx = rx;
      entry.txStop = true;
    } else {
      return bad(Col::Duplex, TextId::CsvNotDuplex);
    }

    if (auto problem = readTones(entry)) return problem;

    const std::string_view mode = get(Col::Mode);
    // An empty or missing mode leaves entry.narrow unset instead of choosing a width for the user.
    if (SameText(mode, "FM")) {
      entry.narrow = false;
    } else if (SameText(mode, "NFM")) {
      entry.narrow = true;
    } else if (!mode.empty()) {
      return bad(Col::Mode, TextId::CsvNotMode);
    }
    const std::string_view step = get(Col::TStep);
    if (!step.empty()) {
      // The value is in units of 10^-5 kHz, so 5 kHz is 500000. A step of 6.25 gives 625000 with a
      // remainder of 125000 and prefers the 6.25 raster; 25 gives 2500000, no remainder, and does
      // not.
      const std::optional<Freq> kHz = ParseMHz(step, 3);
      if (!kHz) return bad(Col::TStep, TextId::CsvNotStep);
      // 6.25, 12.5 and 37.5 kHz steps are not whole multiples of 5 kHz.
      entry.prefer6k25 = *kHz % 500000 != 0;
    }
    const std::string_view skip = get(Col::Skip);
    // Unlike most of the other fields, an empty one has a meaning here: the channel is scanned,
    // also when the file has no Skip column.
    if (skip.empty()) {
      entry.scanned = true;
    } else if (SameText(skip, "S")) {
      entry.scanned = false;
    } else {
      return bad(Col::Skip, TextId::CsvNotSkip);
    }
    const std::string_view power = get(Col::Power);
    if (SameText(power, "Low")) {
      entry.txPower = TxPower::Low;
    } else if (SameText(power, "Mid") || SameText(power, "Medium")) {
      entry.txPower = TxPower::Mid;
    } else if (SameText(power, "High")) {
      entry.txPower = TxPower::High;
    } else if (!power.empty()) {
      return bad(Col::Power, TextId::CsvNotPower);
    }
    for (const auto& [column, flag] :
         {std::pair{Col::Bcl, &entry.bcl}, std::pair{Col::Vox, &entry.vox},
          std::pair{Col::BeatShift, &entry.beatShift}}) {
      if (auto problem = onOff(column, *flag)) return problem;
    }
    std::optional<bool> txStop;
    if (auto problem = onOff(Col::TxStop, txStop)) return problem;
    // Either source can inhibit transmitting, so a TxStop of "Off" does not undo a Duplex of
    // "off". With neither given, the flag stays unset.
    if (txStop) entry.txStop = entry.txStop.value_or(false) || *txStop;
    const std::string_view option = get(Col::Option);
    if (SameText(option, "Off")) {
      entry.option = ChannelOption::Off;
    } else if (SameText(option, "Compand")) {
      entry.option = ChannelOption::Compand;
    } else if (SameText(option, "Scramble")) {
      entry.option = ChannelOption::Scramble;
    } else if (!option.empty()) {
      return bad(Col::Option, TextId::CsvNotOption);
    }
    return std::nullopt;
  }

 private:
  std::string_view get(Col column) const { return columns_.field(record_.fields, column); }
  EntryProblem bad(Col column, TextId why) const {
    // Reports the column by its standard name, not as the header spells it, along with the field's
    // original text.
    return {record_.line, std::string(ColumnName(column)), std::string(get(column)), Phrase(why)};
  }

  // Empty text leaves the flag as it was, so unset still means the file did not say.
  std::optional<EntryProblem> onOff(Col column, std::optional<bool>& flag) const {
    const std::string_view text = get(column);
    if (SameText(text, "On")) {
      flag = true;
    } else if (SameText(text, "Off")) {
      flag = false;
    } else if (!text.empty()) {
      return bad(column, TextId::CsvNotOnOff);
    }
    return std::nullopt;
  }

  // The QT of a column, or the problem.
  std::optional<EntryProblem> qt(Col column, int& index) const {
    const std::optional<int> found = FindQt(get(column));
    if (!found) return bad(column, TextId::CsvNotQt);
    // The index is written only on success; after a problem it keeps its earlier value.
    index = *found;
    return std::nullopt;
  }
  // The DQT of a column with the polarity letter of DtcsPolarity (N or R); where that column is
  // empty or missing, the letter the field itself ends in (D023I), else normal.
  std::optional<EntryProblem> dqt(Col column, char polarity, int& index) const {
    const std::optional<DqtCode> code = ParseDqt(get(column));
    const std::optional<int> found =
        code ? FindDqt(code->code, polarity != 0 ? polarity == 'R' : code->inverted.value_or(false))
             : std::nullopt;
    if (!found) return bad(column, TextId::CsvNotDqt);
    index = *found;
    return std::nullopt;
  }

  // The letter of DtcsPolarity for the encoder (0) or the decoder (1), or the problem. Only read
  // where a DQT code is used: the column may hold anything on a channel without one.
  std::optional<EntryProblem> polarity(int which, char& letter) const {
    std::string text(get(Col::DtcsPolarity));
    for (char& c : text) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    if (text.empty()) {
      letter = 0;  // none given: the code's own letter, else normal
      return std::nullopt;
    }
    // Both letters must be valid even though one call uses a single one, so "NX" is refused for
    // the encoder as well.
    if (text.size() != 2 || (text[0] != 'N' && text[0] != 'R') ||
        (text[1] != 'N' && text[1] != 'R')) {
      return bad(Col::DtcsPolarity, TextId::CsvNotPolarity);
    }
    letter = text[static_cast<std::size_t>(which)];
    return std::nullopt;
  }

  // The DQT of a column with the polarity of the encoder (0) or decoder (1).
  std::optional<EntryProblem> dqtOf(Col column, int which, int& index) const {
    char letter = 'N';
    if (auto problem = polarity(which, letter)) return problem;
    return dqt(column, letter, index);
  }

  std::optional<EntryProblem> readTones(ChannelEntry& entry) const {
    // Index 0 is no tone. Both directions start there, so a mode that sets only one leaves the
    // other without a tone, and an empty Tone column clears both whatever the other tone columns
    // hold.
    entry.encode = 0;
    entry.decode = 0;
    const std::string_view tone = get(Col::Tone);
    if (tone.empty()) return std::nullopt;
    if (SameText(tone, "Tone")) return qt(Col::RToneFreq, entry.encode);
    if (SameText(tone, "TSQL")) {
      // The one frequency in cToneFreq serves both directions; rToneFreq is not looked at in this
      // mode.
      if (auto problem = qt(Col::CToneFreq, entry.encode)) return problem;
      entry.decode = entry.encode;
      return std::nullopt;
    }
    if (SameText(tone, "DTCS")) {
      // The same code is read twice, once with each polarity letter: "023" with "NR" sends D023N
      // and listens for D023I.
      if (auto problem = dqtOf(Col::DtcsCode, 0, entry.encode)) return problem;
      return dqtOf(Col::DtcsCode, 1, entry.decode);
    }
    if (!SameText(tone, "Cross")) return bad(Col::Tone, TextId::CsvNotToneMode);
    const std::string_view cross = get(Col::CrossMode);
    // The part before the arrow is what the channel sends and the part after it what it listens
    // for. Either may be empty, as in "->DTCS", but not both, since that would be no tone mode at
    // all.
    const auto arrow = cross.find("->");
    if (arrow == std::string_view::npos) return bad(Col::CrossMode, TextId::CsvNotCrossMode);
    const std::string_view sends = cross.substr(0, arrow);
    const std::string_view hears = cross.substr(arrow + 2);
    const bool known = (sends.empty() || SameText(sends, "Tone") || SameText(sends, "DTCS")) &&
                       (hears.empty() || SameText(hears, "Tone") || SameText(hears, "DTCS")) &&
                       !(sends.empty() && hears.empty());
    if (!known) return bad(Col::CrossMode, TextId::CsvNotCrossMode);
    if (SameText(sends, "Tone")) {
      if (auto problem = qt(Col::RToneFreq, entry.encode)) return problem;
    } else if (SameText(sends, "DTCS")) {
      if (auto problem = dqtOf(Col::DtcsCode, 0, entry.encode)) return problem;
    }
    if (SameText(hears, "Tone")) return qt(Col::CToneFreq, entry.decode);
    // In a cross mode the code to listen for has a column of its own, so it can differ from the
    // one sent in DtcsCode.
    if (SameText(hears, "DTCS")) return dqtOf(Col::RxDtcsCode, 1, entry.decode);
    return std::nullopt;
  }

  const Columns& columns_;
  const CsvRecord& record_;
};

// --- The older layout: Channel,RX,TX,Decode,Encode,Power,Scan,Name -----------------------------

constexpr std::size_t kOldFieldCount = 8;
constexpr std::array<const char*, kOldFieldCount> kOldColumns = {
    "Channel", "RX", "TX", "Decode", "Encode", "Power", "Scan", "Name"};

// Reads by position, not by name, so the order of the checks and the indexes follow kOldColumns.
// It shares the conventions of GenericRow::read: the first problem ends the row, and the channel
// number is set before the other fields can fail.
std::optional<EntryProblem> ReadOldRow(const CsvRecord& record, ChannelEntry& entry) {
  const std::vector<std::string_view>& f = record.fields;
  entry.line = record.line;
  // Indexes the row directly, so it may be used only after the field count has been checked.
  auto bad = [&](std::size_t column, TextId why) {
    return EntryProblem{record.line, kOldColumns[column], std::string(f[column]), Phrase(why)};
  };
  // Seven fields are accepted too, for rows without the Name at the end. Indexes 0 to 6 are valid
  // from here on; f[7] needs a check of its own.
  if (f.size() != kOldFieldCount && f.size() != kOldFieldCount - 1) {
    return EntryProblem{
        record.line,
        {},
        {},
        Phrase(TextId::CsvFieldCount, {Phrase::Literal(std::to_string(kOldFieldCount)),
                                       Phrase::Literal(std::to_string(f.size()))})};
  }
  const std::optional<int> channel = ChannelNumber(f[0]);
  if (!channel) return bad(0, TextId::CsvNotChannelNumber);
  entry.channel = *channel;
  if (f[1].empty()) return std::nullopt;  // the channel is emptied; the other fields are ignored
  entry.name = f.size() == kOldFieldCount ? f[7] : "";
  entry.rx = ParseMHz(f[1]);
  if (!entry.rx) return bad(1, TextId::CsvNotFrequency);
  // An empty TX leaves entry.tx unset; the receive frequency is not copied into it here.
  if (!f[2].empty()) {
    entry.tx = ParseMHz(f[2]);
    if (!entry.tx) return bad(2, TextId::CsvNotFrequency);
  }
  for (const auto& [column, index] :
       {std::pair{std::size_t{3}, &entry.decode}, std::pair{std::size_t{4}, &entry.encode}}) {
    // An empty field is index 0, no tone. Other text goes to the tone list as it stands, without
    // the looser spellings that FindQt and FindDqt allow.
    const std::optional<int> found = f[column].empty() ? 0 : FindTone(f[column], kEnglish);
    if (!found) return bad(column, TextId::CsvNotListTone);
    *index = *found;
  }
  static constexpr std::array<TextId, 3> kPowers = {TextId::Low, TextId::Mid, TextId::High};
  if (!f[5].empty()) {
    const auto it = std::find_if(kPowers.begin(), kPowers.end(),
                                 [&](TextId id) { return SameText(f[5], Text(id, kEnglish)); });
    if (it == kPowers.end()) return bad(5, TextId::CsvNotOldPower);
    // The position in kPowers becomes the enum value, so that array must stay in the order of
    // TxPower.
    entry.txPower = static_cast<TxPower>(it - kPowers.begin());
  }
  // Only "Yes" sets the flag; "No" and an empty field both leave it at the entry's initial value.
  if (SameText(f[6], Text(TextId::Yes, kEnglish))) {
    entry.scanned = true;
  } else if (!f[6].empty() && !SameText(f[6], Text(TextId::No, kEnglish))) {
    return bad(6, TextId::CsvNotYesNo);
  }
  return std::nullopt;
}

// --- Writing ---------------------------------------------------------------------------------

struct ToneColumns {
  std::string tone;
  // These defaults fill the columns a tone mode does not use. ReadChannelCsv reads such a column
  // only when the mode needs it, so the fillers do not come back as tones.
  std::string rToneFreq = "88.5";
  std::string cToneFreq = "88.5";
  std::string dtcsCode = "023";
  std::string dtcsPolarity = "NN";
  std::string rxDtcsCode = "023";
  std::string crossMode = "Tone->Tone";
};

// The simplest Tone mode that says what the channel sends and listens for.
ToneColumns WriteTones(int encodeIndex, int decodeIndex) {
  const ToneParts encode = SplitTone(encodeIndex);
  const ToneParts decode = SplitTone(decodeIndex);
  ToneColumns out;
  // The encoder's letter comes first, as polarity() expects. A direction without a DQT code gets
  // N, so the column has two letters in each row.
  out.dtcsPolarity = std::string(1, encode.inverted ? 'R' : 'N') + (decode.inverted ? 'R' : 'N');
  using F = ToneFamily;
  if (encode.family == F::None && decode.family == F::None) return out;
  if (encode.family == F::Qt && decode.family == F::None) {
    out.tone = "Tone";
    out.rToneFreq = encode.frequency;
    return out;
  }
  // Differing frequencies cannot be said with TSQL, which has one for both directions; they go on
  // to Cross below.
  if (encode.family == F::Qt && decode.family == F::Qt && encode.frequency == decode.frequency) {
    out.tone = "TSQL";
    out.rToneFreq = out.cToneFreq = encode.frequency;
    return out;
  }
  // Only the codes must agree. Different polarities still fit DTCS because the polarity column has
  // a letter for each direction.
  if (encode.family == F::Dqt && decode.family == F::Dqt && encode.code == decode.code) {
    out.tone = "DTCS";
    out.dtcsCode = out.rxDtcsCode = encode.code;
    return out;
  }
  // What is left are mixed pairs, two different tones of one family, a DQT code only sent and a
  // tone only listened for. No tone sent and D023N listened for gives "->DTCS" with 023 in
  // RxDtcsCode.
  out.tone = "Cross";
  std::string sends;
  std::string hears;
  if (encode.family == F::Qt) {
    sends = "Tone";
    out.rToneFreq = encode.frequency;
  } else if (encode.family == F::Dqt) {
    sends = "DTCS";
    out.dtcsCode = encode.code;
  }
  if (decode.family == F::Qt) {
    hears = "Tone";
    out.cToneFreq = decode.frequency;
  } else if (decode.family == F::Dqt) {
    hears = "DTCS";
    out.rxDtcsCode = decode.code;
  }
  out.crossMode = sends + "->" + hears;
  return out;
}

std::string OnOff(bool on) { return on ? "On" : "Off"; }

}  // namespace

std::string WriteChannelCsv(const RadioImage& image) {
  std::array<int, kChannelCount> all{};
  for (int n = 1; n <= kChannelCount; ++n) all[static_cast<std::size_t>(n - 1)] = n;
  // The list names each channel number; WriteChannelList leaves out those not in use.
  return WriteChannelList(image, all, ',');
}

std::string WriteChannelList(const RadioImage& image, std::span<const int> channels,
                             char separator) {
  std::string csv(kChannelCsvHeader);
  // The header must use the same separator as the rows, or the reader could not match its column
  // names.
  std::replace(csv.begin(), csv.end(), ',', separator);
  csv += "\n";
  for (const int n : channels) {
    // Numbers that name no channel, and channels not in use, are skipped without notice, so the
    // result can have fewer rows than the list given. The rows follow the order of the list.
    if (!IsValidChannel(n) || !IsChannelInUse(image, n)) continue;
    const ConstChannelRecord record = Channel(image, n);
    const Freq rx = record.rxFreq();
    const Freq tx = record.txFreq();
    // Transmit inhibited with no shift is the layout's "off"; with a shift the shift is kept and
    // TxStop says the rest.
    std::string duplex;
    Freq offset = 0;
    // Receiving on 145.6 and sending on 145.0 gives "-" and an offset of 0.6. The offset itself is
    // not negative, as the sign is in the duplex column.
    if (tx > rx) {
      duplex = "+";
      offset = tx - rx;
    } else if (tx < rx) {
      duplex = "-";
      offset = rx - tx;
    } else if (record.txStop()) {
      duplex = "off";
    }
    const ToneColumns tones = WriteTones(ToneIndex(record.encode()), ToneIndex(record.decode()));
    // The fourth entry covers a stored power of 3, which is written as High too and so comes back
    // as plain High.
    static constexpr const char* kPowers[] = {"Low", "Mid", "High", "High"};
    static constexpr const char* kOptions[] = {"Off", "Compand", "Scramble"};
    // The values must stand in the order of kChannelCsvHeader, since a reader pairs them with the
    // names by position. The five empty ones only hold their columns' places.
    const std::vector<std::string> fields = {
        std::to_string(n),
        ChannelName(image, n),
        SixDecimals(rx),
        duplex,
        SixDecimals(offset),
        tones.tone,
        tones.rToneFreq,
        tones.cToneFreq,
        tones.dtcsCode,
        tones.dtcsPolarity,
        tones.rxDtcsCode,
        tones.crossMode,
        record.narrow() ? "NFM" : "FM",
        record.raster() == kRaster6k25 ? "6.25" : "5.00",
        IsChannelScanned(image, n) ? "" : "S",
        kPowers[static_cast<int>(record.txPower())],
        "",  // Comment
        "",  // URCALL
        "",  // RPT1CALL
        "",  // RPT2CALL
        "",  // DVCODE
        OnOff(record.bcl()),
        OnOff(record.vox()),
        kOptions[static_cast<int>(record.option())],
        OnOff(record.beatShift() == 1),
        OnOff(record.txStop()),
    };
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) csv += separator;
      // Quoting depends on the separator in use, as a name containing that character would
      // otherwise split into two fields.
      csv += Quoted(fields[i], separator);
    }
    csv += "\n";
  }
  return csv;
}

// Finds the separator and the layout, then reads the rows. A fault in the file's structure returns
// at once with a single problem; a fault in a row is collected and the remaining rows are still
// read.
ChannelList ReadChannelCsv(std::string_view text) {
  ChannelList csv;
  // Spreadsheet programs save UTF-8 text with a byte order mark in front of the header.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // Left in place, the mark would become part of the first column name, and "Location" would not
  // be recognised.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  EntryProblem problem;
  const auto records = SplitCsv(text, DetectSeparator(text), problem);
  if (!records) {
    csv.problems.push_back(problem);
    return csv;
  }
  // Text without records gives an empty list and no problem.
  if (records->records.empty()) return csv;

  const CsvRecord& header = records->records.front();
  const std::vector<std::string_view>& first = header.fields;
  const Columns columns(first);
  // The Location column decides for the generic layout, wherever it stands; the older header is
  // known by "Channel" in first place. When both hold, the generic layout wins.
  const bool generic = columns.has(Col::Location);
  const bool oldHeader = !first.empty() && SameText(first[0], "Channel");
  if (generic && !columns.has(Col::Frequency)) {
    csv.problems.push_back({header.line, {}, {}, Phrase(TextId::CsvNoFrequencyColumn)});
    return csv;
  }
  // A header with Frequency but no channel column would otherwise be taken for a first row of the
  // older layout and give a misleading message.
  if (!generic && !oldHeader && columns.has(Col::Frequency)) {
    csv.problems.push_back({header.line, {}, {}, Phrase(TextId::CsvNoLocationColumn)});
    return csv;
  }
  // Without a header the rows are the older layout's.
  const bool firstIsHeader = generic || oldHeader;

  // Indexed by the channel number itself, hence the extra element. It holds the line that first
  // named the channel, with 0 for not yet seen.
  std::array<int, kChannelCount + 1> lineOfChannel{};
  for (std::size_t i = firstIsHeader ? 1 : 0; i < records->records.size(); ++i) {
    const CsvRecord& record = records->records[i];
    ChannelEntry entry;
    std::optional<EntryProblem> bad =
        generic ? GenericRow(columns, record).read(entry, csv.warnings) : ReadOldRow(record, entry);
    // This runs for bad rows too: a faulty row still claims its channel and puts it in listed, so
    // a later row for the same channel is reported as a repeat.
    if (IsValidChannel(entry.channel)) {
      int& firstLine = lineOfChannel[static_cast<std::size_t>(entry.channel)];
      if (firstLine != 0) {
        // The repeat replaces whatever problem the row had of its own, and the row is dropped; the
        // first row for the channel stands.
        bad = EntryProblem{
            record.line,
            {},
            {},
            Phrase(TextId::CsvChannelRepeated, {Phrase::Literal(std::to_string(entry.channel)),
                                                Phrase::Literal(std::to_string(firstLine))})};
      } else {
        firstLine = record.line;
        csv.listed.push_back(entry.channel);
      }
    }
    if (bad) {
      // A row ends up either in problems or in entries, not in both, though a cut name can add a
      // warning beside either.
      csv.problems.push_back(std::move(*bad));
    } else {
      csv.entries.push_back(std::move(entry));
    }
  }
  return csv;
}

}  // namespace zr518
