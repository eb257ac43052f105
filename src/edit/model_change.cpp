// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/model_change.h"

#include <algorithm>

namespace zr518 {
namespace {

// Carries out a change of variant and band and supplies the limits offered beforehand. Entries are
// looked up through this function, which pulls an index outside the table to its nearest end.
// ApplyModelChange clamps the limits first and then uses that one result for the document, the
// settings and the channels.
const BandInfo& Band(int entry) {
  return kBandTable[static_cast<std::size_t>(std::clamp(entry, 0, kModelEntryCount - 1))];
}

}  // namespace

int ModelEntry(const RadioImage& image) {
  const std::uint8_t code = Settings(image).bandCode();
  return code < kModelEntryCount ? code : 0;
}

LimitRange AllowedLimitRange(int entry) {
  const BandLimits range = VariantRange(Band(entry).modelCode);
  return {range.lower, range.upper};
}

BandLimits ClampBandLimits(BandLimits limits, LimitRange range) {
  limits.lower = std::clamp(limits.lower, range.minimum, range.maximum - 1);
  limits.upper = std::clamp(limits.upper, range.minimum + 1, range.maximum);
  // Reached when the limits are equal or reversed: 160..150 in the range 136..174 becomes
  // 160..161. Lower is at most maximum - 1 here, so the new upper limit stays in range.
  if (limits.upper <= limits.lower) limits.upper = limits.lower + 1;
  return limits;
}

BandLimits InitialModelLimits(const RadioImage& image, int entry) {
  if (const auto edges = Settings(image).bandEdges();
      edges && edges->lower < edges->upper &&
      ClampBandLimits(*edges, AllowedLimitRange(entry)) == *edges) {
    return *edges;
  }
  return Band(entry).limits;
}

ModelChangeResult ApplyModelChange(Document& document, int entry, BandLimits limits) {
  SettingsRecord block = Settings(document.image());
  const BandInfo& band = Band(entry);
  // Both values must be read before the writes below, which change the model code and may
  // themselves mark the document as modified.
  const std::uint8_t modelBefore = block.modelCodeByte();
  const bool unsavedWork = document.isModified();

  ModelChangeResult result;
  result.limits = ClampBandLimits(limits, AllowedLimitRange(band.code));
  block.setModelCode(band.modelCode);
  block.setBandCode(static_cast<std::uint8_t>(band.code));
  document.setBandLimits(result.limits);
  block.setBandEdges(result.limits);
  block.setWorkMode(WorkMode::Vfo);
  document.checkModelBlock();
  // The other variant's memory means something else at many addresses: start from its defaults.
  if (block.modelCodeByte() != modelBefore) {
    LoadDefaultImage(document.image(), result.limits);
    result.imageReplaced = true;
  }
  // Runs last, so the channels checked against the limits are those of the image that stays,
  // defaults included.
  result.discarded = ApplyBandChange(document.image(), result.limits);
  // Unsaved work stays unsaved: a snapshot now would let Exit drop it without a question.
  if (!unsavedWork) document.takeSnapshot();
  document.setCurrentFileName(std::string(kUntitled));
  return result;
}

}  // namespace zr518
