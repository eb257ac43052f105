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
#include "settings_record.h"

namespace zr518 {

struct BandInfo {
  int code;
  BandLimits limits;
  ModelCode modelCode;
  std::string_view modelText;  // as the model information dialog lists it
};

inline constexpr std::array<BandInfo, 5> kBandTable = {{
    {0, {136, 174}, ModelCode::Vhf, " VHF  136-174MHz"},
    {1, {350, 390}, ModelCode::Uhf, " UHF1 350-390MHz"},
    {2, {400, 470}, ModelCode::Uhf, " UHF2 400-470MHz"},
    {3, {400, 480}, ModelCode::Uhf, " UHF3 400-480MHz"},
    {4, {430, 520}, ModelCode::Uhf, " UHF4 430-520MHz"},
}};

// The whole MHz a variant covers: from the lowest lower edge to the highest upper edge of its
// bands (136..174 for VHF, 350..520 for UHF).
constexpr BandLimits VariantRange(ModelCode code) {
  BandLimits range{0, 0};
  for (const BandInfo& band : kBandTable) {
    if (band.modelCode != code) continue;
    if (range.lower == 0 || band.limits.lower < range.lower) range.lower = band.limits.lower;
    if (band.limits.upper > range.upper) range.upper = band.limits.upper;
  }
  return range;
}
// The broadcast receiver frequency of a new document, 87.5 MHz.
inline constexpr Freq kDefaultFmFreq = 8750000;

// Limits of band code 0..4, nothing for any other code.
std::optional<BandLimits> BandLimitsForCode(int code);
// The largest VFO offset: the band width less 5 kHz, in units of 10 Hz (3799500 for 136-174).
Freq MaxOffset(BandLimits limits);

// Replaces the whole image by the defaults for the limits, keeping ModelCode and BandCode.
void LoadDefaultImage(RadioImage& image, BandLimits limits);
// An image holding just the defaults for band code 0..4 (model code from the band table).
RadioImage DefaultImageForBand(int bandCode);
// Repairs a model code that is neither VHF nor UHF ("ZR 530", UHF, band 0). True when it
// repaired.
bool CheckModelBlock(RadioImage& image);

// After a change of limits: VFO to the lower edge with a 5 MHz offset, simplex, High, step 5K,
// no tones; every channel whose RX or TX lies outside the band (and every empty channel) is
// emptied. Returns the channels that were in use and have been discarded.
std::vector<int> ApplyBandChange(RadioImage& image, BandLimits limits);

}  // namespace zr518
