// SPDX-License-Identifier: GPL-3.0-or-later
// Frequency, band edge, tone and step encodings.
#include "codes.h"

#include <algorithm>
#include <cstdlib>

namespace zr518 {

// Converts between the radio's packed bytes, whole numbers of 10 Hz and the texts a user sees or
// types. Typed text goes through ParseDecimal into an exact mantissa and scale, which the
// comparing and snapping functions scale with integers only. Tones use two forms, a type with a
// code and one list index; the text functions go through ToneFromIndex, so its ranges govern them
// all. A tone's position in either table is its code, so reordering or inserting entries changes
// what stored codes mean.
const std::array<std::string_view, kCtcssCount> kCtcssTones = {
    "67.0",  "69.3",  "71.9",  "74.4",  "77.0",  "79.7",  "82.5",  "85.4",  "88.5",  "91.5",
    "94.8",  "97.4",  "100.0", "103.5", "107.2", "110.9", "114.8", "118.8", "123.0", "127.3",
    "131.8", "136.5", "141.3", "146.2", "151.4", "156.7", "159.8", "162.2", "165.5", "167.9",
    "171.3", "173.8", "177.3", "179.9", "183.5", "186.2", "189.9", "192.8", "196.6", "199.5",
    "203.5", "206.5", "210.7", "218.1", "225.7", "229.1", "233.6", "241.8", "250.3", "254.1"};

const std::array<std::string_view, kDcsCount> kDcsCodes = {
    "017", "023", "025", "026", "031", "032", "036", "043", "047", "050", "051", "053",
    "054", "065", "071", "072", "073", "074", "114", "115", "116", "122", "125", "131",
    "132", "134", "143", "145", "152", "155", "156", "162", "165", "172", "174", "205",
    "212", "223", "225", "226", "243", "244", "245", "246", "251", "252", "255", "261",
    "263", "265", "266", "271", "274", "306", "311", "315", "325", "331", "332", "343",
    "346", "351", "356", "364", "365", "371", "411", "412", "413", "423", "431", "432",
    "445", "446", "452", "454", "455", "462", "464", "465", "466", "503", "506", "516",
    "523", "526", "532", "546", "565", "606", "612", "624", "627", "631", "632", "645",
    "654", "662", "664", "703", "712", "723", "731", "732", "734", "743", "754"};

namespace {

constexpr std::int64_t Pow10(int n) {
  std::int64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// Nine integer and nine decimal digits keep a mantissa below 10^18, so the doubling in
// SnapToRaster still fits 64 bits. Raising either limit needs that sum redone.
constexpr int kMaxIntegerDigits = 9;
constexpr int kMaxDecimals = 9;
constexpr int kUnitDecimals = 5;  // 10 Hz = 0.00001 MHz

}  // namespace

Freq ReadBcdFreq(const RadioImage& image, std::size_t address) {
  Freq value = 0;
  // The most significant pair is in the last byte, so reading runs downwards: bytes 00 25 51 14
  // give 14512500.
  for (int i = 3; i >= 0; --i) {
    const std::uint8_t b = image.byte(address + static_cast<std::size_t>(i));
    for (const int nibble : {b >> 4, b & 0x0F}) {
      // Digits gathered so far are kept, not padded: 14 5F from the top reads as 145.
      if (nibble > 9) return value;
      value = value * 10 + nibble;
    }
  }
  return value;
}

void WriteBcdFreq(RadioImage& image, std::size_t address, Freq f) {
  // Without the clamp a negative f would give negative remainders, and a ninth digit would be lost
  // silently.
  f = std::clamp<Freq>(f, 0, 99999999);
  for (int i = 0; i < 4; ++i) {
    const int low = static_cast<int>(f % 10);
    f /= 10;
    const int high = static_cast<int>(f % 10);
    f /= 10;
    image.setByte(address + static_cast<std::size_t>(i),
                  static_cast<std::uint8_t>(high << 4 | low));
  }
}

static std::string Format(Freq f, int minIntegerDigits) {
  // The sign is set aside because division would drop it below 1 MHz: -1 must give "-0.00001".
  const bool negative = f < 0;
  const Freq a = negative ? -f : f;
  std::string integer = std::to_string(a / kUnitsPerMHz);
  if (static_cast<int>(integer.size()) < minIntegerDigits)
    integer.insert(0, static_cast<std::size_t>(minIntegerDigits) - integer.size(), '0');
  std::string decimals = std::to_string(a % kUnitsPerMHz);
  // The remainder is below 100000, so it has at most five digits and the pad count cannot go
  // negative.
  decimals.insert(0, 5 - decimals.size(), '0');
  return (negative ? "-" : "") + integer + "." + decimals;
}

std::string FormatMHz(Freq f) { return Format(f, 1); }
std::string FormatMHzPadded(Freq f) { return Format(f, 3); }

DecimalValue ParseDecimal(std::string_view text) {
  DecimalValue v;
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  int integerDigits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (v.mantissa == 0 && text[i] == '0') continue;  // leading zeros carry nothing
    if (integerDigits == kMaxIntegerDigits) {
      // Decimals that follow are still appended to the saturated value, which stays below 10^18.
      v.mantissa = Pow10(kMaxIntegerDigits) - 1;  // saturate: far beyond any band anyway
      continue;
    }
    v.mantissa = v.mantissa * 10 + (text[i] - '0');
    ++integerDigits;
  }
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      // Surplus decimals are skipped without rounding.
      if (v.scale == kMaxDecimals) continue;
      v.mantissa = v.mantissa * 10 + (text[i] - '0');
      ++v.scale;
    }
  }
  return v;
}

// value and f brought to the common scale max(scale, 5) decimals of a MHz.
static std::pair<std::int64_t, std::int64_t> CommonScale(const DecimalValue& value, Freq f) {
  // Both sides are only multiplied up, never divided, so no digit is lost: "145.1250001" against
  // 14512500 compares 1451250001 with 1451250000.
  const int scale = std::max(value.scale, kUnitDecimals);
  return {value.mantissa * Pow10(scale - value.scale), f * Pow10(scale - kUnitDecimals)};
}

int Compare(const DecimalValue& value, Freq f) {
  const auto [a, b] = CommonScale(value, f);
  return a < b ? -1 : (a > b ? 1 : 0);
}

// The scale depends on value alone, so distances are comparable only when taken from the same
// value.
std::int64_t ScaledDistance(const DecimalValue& value, Freq f) {
  const auto [a, b] = CommonScale(value, f);
  return a > b ? a - b : b - a;
}

Freq SnapToRaster(const DecimalValue& value, int raster) {
  // q = value * 100000 / raster, rounded half away from zero (the value is never negative).
  std::int64_t numerator = value.mantissa;
  // Decimals beyond the fifth enlarge the denominator instead of being cut from the numerator, so
  // they still count in the rounding.
  std::int64_t denominator = raster;
  if (value.scale <= kUnitDecimals)
    numerator *= Pow10(kUnitDecimals - value.scale);
  else
    denominator *= Pow10(value.scale - kUnitDecimals);
  // Adding half the divisor before truncating rounds to nearest: "0.003125" at raster 625 is
  // 3125/6250, exactly half, and gives q = 1.
  const std::int64_t q = (2 * numerator + denominator) / (2 * denominator);
  return q * raster;
}

Freq SnapToRaster(Freq f, int raster) {
  // Rounds the magnitude and restores the sign afterwards, because integer division truncates
  // towards zero. With raster 625, 14512300 becomes 23220 steps, or 14512500.
  const Freq a = f < 0 ? -f : f;
  const Freq q = (2 * a + raster) / (2 * raster);
  return (f < 0 ? -q : q) * raster;
}

// Expects 0..999, one digit per nibble: 136 gives 0x13 0x60.
std::pair<std::uint8_t, std::uint8_t> EncodeBandEdge(int mhz) {
  return {static_cast<std::uint8_t>((mhz / 100) * 16 + (mhz / 10) % 10),
          static_cast<std::uint8_t>((mhz % 10) * 16)};
}

std::optional<int> DecodeBandEdge(std::uint8_t first, std::uint8_t second) {
  // The low nibble of the second byte is ignored, so a fraction of a MHz there is dropped.
  const int hundreds = first >> 4, tens = first & 0x0F, units = second >> 4;
  if (hundreds > 9 || tens > 9 || units > 9) return std::nullopt;
  return (hundreds * 10 + tens) * 10 + units;
}

// DcsNormal with code 1 ("023") gives 51 + 1 = 52; the same code inverted gives 159.
int ToneIndex(TonePair pair) {
  switch (pair.type) {
    case ToneType::Ctcss:
      return pair.code < kCtcssCount ? kFirstCtcssIndex + pair.code : 0;
    case ToneType::DcsNormal:
      return pair.code < kDcsCount ? kFirstDcsNormalIndex + pair.code : 0;
    case ToneType::DcsInverted:
      return pair.code < kDcsCount ? kFirstDcsInvertedIndex + pair.code : 0;
    default:
      return 0;
  }
}

TonePair ToneFromIndex(int index) {
  // The range checks below keep positions at 106 or less, so the narrowing loses nothing.
  auto code = [](int position) { return static_cast<std::uint8_t>(position); };
  if (index >= kFirstCtcssIndex && index < kFirstDcsNormalIndex)
    return {ToneType::Ctcss, code(index - kFirstCtcssIndex)};
  if (index >= kFirstDcsNormalIndex && index < kFirstDcsInvertedIndex)
    return {ToneType::DcsNormal, code(index - kFirstDcsNormalIndex)};
  if (index >= kFirstDcsInvertedIndex && index < kToneCount)
    return {ToneType::DcsInverted, code(index - kFirstDcsInvertedIndex)};
  return {};
}

std::string ToneText(int index, Language language) {
  const TonePair pair = ToneFromIndex(index);
  switch (pair.type) {
    case ToneType::Ctcss:
      // The code needs no bounds check here, as ToneFromIndex yields only positions inside the
      // table.
      return std::string(kCtcssTones[pair.code]);
    case ToneType::DcsNormal:
    case ToneType::DcsInverted: {
      // Appended piece by piece: GCC 12 takes "D" + std::string(...) for an overlapping copy.
      std::string text(1, 'D');
      text += kDcsCodes[pair.code];
      text += pair.type == ToneType::DcsNormal ? 'N' : 'I';
      return text;
    }
    default:
      return std::string(Text(TextId::None, language));
  }
}

std::vector<std::string> ToneList(Language language) {
  std::vector<std::string> list;
  list.reserve(kToneCount);
  for (int i = 0; i < kToneCount; ++i) list.push_back(ToneText(i, language));
  return list;
}

namespace {

bool SameLetters(std::string_view a, std::string_view b) {
  // The length test comes first because std::equal takes b's length on trust.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
           return lower(x) == lower(y);
         });
}

// Whether text is ToneText(index, language) but for the case of ASCII letters, compared piece by
// piece: a search through the list builds no text.
bool IsToneText(std::string_view text, int index, Language language) {
  const TonePair pair = ToneFromIndex(index);
  switch (pair.type) {
    case ToneType::Ctcss:
      return SameLetters(text, kCtcssTones[pair.code]);
    case ToneType::DcsNormal:
    case ToneType::DcsInverted: {
      const std::string_view code = kDcsCodes[pair.code];
      // Testing the length first keeps each substr within the text.
      return text.size() == code.size() + 2 && SameLetters(text.substr(0, 1), "D") &&
             SameLetters(text.substr(1, code.size()), code) &&
             SameLetters(text.substr(text.size() - 1),
                         pair.type == ToneType::DcsNormal ? "N" : "I");
    }
    default:
      return SameLetters(text, Text(TextId::None, language));
  }
}

}  // namespace

std::optional<int> FindTone(std::string_view text, Language language) {
  // The whole text must match, with no trimming: "67" does not find "67.0".
  for (int i = 0; i < kToneCount; ++i)
    if (IsToneText(text, i, language)) return i;
  return std::nullopt;
}

int RasterForStep(int step) {
  // Positions in kStepList whose steps are not multiples of 5 kHz: 37.5 kHz is 3750 units, six
  // times 625 but no multiple of 500.
  return (step == 1 || step == 3 || step == 5) ? kRaster6k25 : kRaster5k;
}

}  // namespace zr518
