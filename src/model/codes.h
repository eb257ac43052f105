// SPDX-License-Identifier: GPL-3.0-or-later
// Encodings shared by every record: BCD frequencies, band edges, squelch tones, steps, rasters.
// Frequencies are whole numbers of 10 Hz everywhere inside the program (145.125 MHz = 14512500).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "radio_image.h"
#include "text_table.h"

namespace zr518 {

using Freq = std::int64_t;  // units of 10 Hz
inline constexpr Freq kUnitsPerMHz = 100000;
inline constexpr int kRaster5k = 500;    // 5 kHz
inline constexpr int kRaster6k25 = 625;  // 6.25 kHz

// --- BcdFreq: 8 packed BCD digits, least significant pair first ---

// Reads the four bytes at address: the leading decimal digits of the nibble string (byte +3 high
// nibble first); a nibble above 9 ends the number, so an all-0xFF field reads as 0.
Freq ReadBcdFreq(const RadioImage& image, std::size_t address);
// Writes f (0..99999999) as 8 BCD digits; values outside that range are clamped.
void WriteBcdFreq(RadioImage& image, std::size_t address, Freq f);

// "0.00000": MHz with at least one integer digit and exactly five decimals.
std::string FormatMHz(Freq f);
// "000.00000": the nine-character form used to code offsets (5 MHz -> "005.00000").
std::string FormatMHzPadded(Freq f);

// The value of a typed text: its leading digits and point, exactly (no binary floating point).
// "1.2.3" reads as 1.2, "." and "" and "abc" as 0. mantissa / 10^scale MHz.
struct DecimalValue {
  std::int64_t mantissa = 0;
  int scale = 0;  // number of decimals kept (at most 12; later digits are dropped)
};
DecimalValue ParseDecimal(std::string_view text);
// Compares a typed value with a frequency: <0, 0, >0.
int Compare(const DecimalValue& value, Freq f);
// Whole MHz helper for band edges.
inline Freq MHz(int mhz) { return static_cast<Freq>(mhz) * kUnitsPerMHz; }

// Rounds the value to a whole multiple of raster (units of 10 Hz), halves away from zero.
Freq SnapToRaster(const DecimalValue& value, int raster);
Freq SnapToRaster(Freq f, int raster);
// |value - f| in units of 10 Hz scaled by 10^value.scale (for comparing two snaps exactly).
std::int64_t ScaledDistance(const DecimalValue& value, Freq f);

// --- Band edge: 2 BCD bytes in units of 100 kHz, most significant first ---
std::pair<std::uint8_t, std::uint8_t> EncodeBandEdge(int mhz);
// Whole MHz, or nothing when the first byte is not two decimal digits or the high nibble of the
// second byte is not a decimal digit.
std::optional<int> DecodeBandEdge(std::uint8_t first, std::uint8_t second);

// --- Squelch tones ---
// The type byte of a tone pair. A stored byte other than 0..2 reads as no tone.
enum class ToneType : std::uint8_t { Ctcss = 0, DcsNormal = 1, DcsInverted = 2, None = 0xFF };
struct TonePair {
  ToneType type = ToneType::None;
  std::uint8_t code = 0xFF;  // position in the family's list; 0xFF with no tone
  friend bool operator==(const TonePair&, const TonePair&) = default;
};
inline constexpr int kCtcssCount = 50;
inline constexpr int kDcsCount = 107;
// The tone list: "None", the CTCSS tones, the DCS codes normal, the same codes inverted.
inline constexpr int kFirstCtcssIndex = 1;
inline constexpr int kFirstDcsNormalIndex = kFirstCtcssIndex + kCtcssCount;
inline constexpr int kFirstDcsInvertedIndex = kFirstDcsNormalIndex + kDcsCount;
inline constexpr int kToneCount = kFirstDcsInvertedIndex + kDcsCount;
static_assert(kToneCount == 265);
extern const std::array<std::string_view, kCtcssCount> kCtcssTones;  // "67.0" ..
extern const std::array<std::string_view, kDcsCount> kDcsCodes;      // "017" ..

// Pair to list position; a type other than 0..2, or a code beyond its family, reads as 0 ("None").
int ToneIndex(TonePair pair);
// List position to pair; 0 and anything outside 1..264 give (0xFF, 0xFF).
TonePair ToneFromIndex(int index);
// Entry index of ToneList; entry 0 is "None" in the language.
std::string ToneText(int index, Language language);
std::vector<std::string> ToneList(Language language);
// The list position of a tone text ("None" in the language, "67.0", "D023N", "d023i", ...),
// letters in either case; nothing when the text names no tone of the list.
std::optional<int> FindTone(std::string_view text, Language language);

// --- VFO steps ---
inline constexpr std::array<std::string_view, 8> kStepList = {"5K",  "6.25K", "10K", "12.5K",
                                                              "25K", "37.5K", "50K", "100K"};
// The VFO raster: 6.25 kHz for "6.25K", "12.5K", "37.5K"; 5 kHz otherwise.
int RasterForStep(int step);

}  // namespace zr518
