// SPDX-License-Identifier: GPL-3.0-or-later
// The open document.
#include "document.h"

namespace zr518 {

Document::Document() {
  Settings(image_).setModelCode(ModelCode::Vhf);
  Settings(image_).setBandCode(0);
  setBandLimits(limits_);
  LoadDefaultImage(image_, limits_);
  takeSnapshot();
}

void Document::setBandLimits(BandLimits limits) {
  limits_ = limits;
  maxOffset_ = MaxOffset(limits);
}

void Document::checkModelBlock() {
  CheckModelBlock(image_);
  maxOffset_ = MaxOffset(limits_);
}

void Document::newDocument() {
  LoadDefaultImage(image_, limits_);
  takeSnapshot();
  fileName_ = std::string(kUntitled);
}

void Document::adoptImage(const RadioImage& image, std::string fileName) {
  image_ = image;
  // Edges that read as numbers but make no band (a memory cleared to 0x00 reads 0-0 MHz) would
  // clamp every frequency to nothing: they count as unreadable.
  if (const auto edges = Settings(image_).bandEdges(); edges && edges->lower < edges->upper) {
    limits_ = *edges;
  } else if (const auto byCode = BandLimitsForCode(Settings(image_).bandCode())) {
    limits_ = *byCode;
  }
  checkModelBlock();
  takeSnapshot();
  fileName_ = std::move(fileName);
}

std::string BaseName(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Document::caption() const {
  return std::string(kProductName) + " [" + std::to_string(limits_.lower) + "-" +
         std::to_string(limits_.upper) +
         " MHz] [File Name: " + (isUntitled() ? std::string(kUntitled) : BaseName(fileName_)) + "]";
}

}  // namespace zr518
