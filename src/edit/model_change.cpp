// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/model_change.h"

#include <algorithm>

namespace zr518 {
namespace {

constexpr Address kWorkModeByte = 0xC91;  // work mode in bits 6..5

const BandInfo& Band(int entry) {
  return kBandTable[static_cast<std::size_t>(std::clamp(entry, 0, kModelEntryCount - 1))];
}

}  // namespace

int ModelEntry(const RadioImage& image) {
  const std::uint8_t code = image.byte(addr::kBandCode);
  return code < kModelEntryCount ? code : 0;
}

LimitRange AllowedLimitRange(int entry) {
  if (Band(entry).modelCode == '1') return {136, 174};
  return {350, 520};
}

BandLimits ClampBandLimits(BandLimits limits, LimitRange range) {
  limits.lower = std::clamp(limits.lower, range.minimum, range.maximum - 1);
  limits.upper = std::clamp(limits.upper, range.minimum + 1, range.maximum);
  if (limits.upper <= limits.lower) limits.upper = limits.lower + 1;
  return limits;
}

BandLimits InitialModelLimits(const RadioImage& image, int entry) {
  if (const auto edges = ReadBandEdges(image);
      edges && edges->lower < edges->upper &&
      ClampBandLimits(*edges, AllowedLimitRange(entry)) == *edges) {
    return *edges;
  }
  return Band(entry).limits;
}

ModelChangeResult ApplyModelChange(Document& document, int entry, BandLimits limits) {
  RadioImage& image = document.image();
  const BandInfo& band = Band(entry);
  const std::uint8_t modelBefore = image.byte(addr::kModelCode);
  const bool unsavedWork = document.isModified();

  ModelChangeResult result;
  result.limits = ClampBandLimits(limits, AllowedLimitRange(band.code));
  image.setByte(addr::kModelCode, static_cast<std::uint8_t>(band.modelCode));
  image.setByte(addr::kBandCode, static_cast<std::uint8_t>(band.code));
  document.setBandLimits(result.limits);
  WriteBandEdges(image, result.limits);
  image.setBits(kWorkModeByte, 6, 5, 0);
  document.checkModelBlock();
  // The other variant's memory means something else at many addresses: start from its defaults.
  if (image.byte(addr::kModelCode) != modelBefore) {
    LoadDefaultImage(image, result.limits);
    result.imageReplaced = true;
  }
  result.discarded = ApplyBandChange(image, result.limits);
  // Unsaved work stays unsaved: a snapshot now would let Exit drop it without a question.
  if (!unsavedWork) document.takeSnapshot();
  document.setCurrentFileName(std::string(kUntitled));
  return result;
}

}  // namespace zr518
