// SPDX-License-Identifier: GPL-3.0-or-later
// Model variant and band: the band table, the default image, the model block repair and the
// adjustment of the VFO and channels after a band change.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "codes.h"
#include "radio_image.h"

namespace zr518 {

struct BandLimits {
  int lower = 136;  // whole MHz
  int upper = 174;
  friend bool operator==(const BandLimits&, const BandLimits&) = default;
};

struct BandInfo {
  int code;
  BandLimits limits;
  char modelCode;              // '1' VHF, '2' UHF
  std::string_view modelText;  // as the model information dialog lists it
};

inline constexpr std::array<BandInfo, 5> kBandTable = {{
    {0, {136, 174}, '1', " VHF  136-174MHz"},
    {1, {350, 390}, '2', " UHF1 350-390MHz"},
    {2, {400, 470}, '2', " UHF2 400-470MHz"},
    {3, {400, 480}, '2', " UHF3 400-480MHz"},
    {4, {430, 520}, '2', " UHF4 430-520MHz"},
}};
inline constexpr std::string_view kModelIdent = "ZR 530";
// The broadcast receiver frequency of a new document, 87.5 MHz.
inline constexpr Freq kDefaultFmFreq = 8750000;

// Limits of band code 0..4, nothing for any other code.
std::optional<BandLimits> BandLimitsForCode(int code);
// The largest VFO offset: the band width less 5 kHz, in units of 10 Hz (3799500 for 136-174).
Freq MaxOffset(BandLimits limits);

// Writes the edges into 0xD08..0xD0B, 0x990..0x993 and 0xFDC..0xFDF.
void WriteBandEdges(RadioImage& image, BandLimits limits);
// The edges stored at 0xD08..0xD0B, or nothing when they hold non-decimal digits.
std::optional<BandLimits> ReadBandEdges(const RadioImage& image);

// Replaces the whole image by the defaults for the limits, keeping ModelCode and BandCode.
void LoadDefaultImage(RadioImage& image, BandLimits limits);
// An image holding just the defaults for band code 0..4 (model code from the band table).
RadioImage DefaultImageForBand(int bandCode);
// Repairs a model code other than '1' / '2' ("ZR 530", '2', band 0). True when it repaired.
bool CheckModelBlock(RadioImage& image);
// '1' (VHF) or '2' (UHF): the model digits a radio may report.
inline bool IsKnownModelCode(std::uint8_t code) { return code == '1' || code == '2'; }

// After a change of limits: VFO to the lower edge with a 5 MHz offset, simplex, High, step 5K,
// no tones; every channel whose RX or TX lies outside the band (and every empty channel) is
// emptied. Returns the channels that were in use and have been discarded.
std::vector<int> ApplyBandChange(RadioImage& image, BandLimits limits);

}  // namespace zr518
