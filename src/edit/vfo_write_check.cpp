// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/vfo_write_check.h"

namespace zr518 {

std::optional<std::string_view> VfoWriteProblem(const RadioImage& image) {
  constexpr std::size_t kRxFreq = addr::kVfo + 0x0;
  constexpr std::size_t kOffsetFreq = addr::kVfo + 0x4;
  constexpr std::size_t kDuplexByte = addr::kVfo + 0xC;
  constexpr std::size_t kStepByte = addr::kVfo + 0xD;
  auto anyUnset = [&image](std::size_t first) {
    for (std::size_t a = first; a < first + 4; ++a) {
      if (image.byte(a) == 0xFF) return true;
    }
    return false;
  };
  if (image.bits(kStepByte, 3, 0) > 8) return "VFO Step";
  if (anyUnset(kRxFreq)) return "VFO RX Frequency";
  if (anyUnset(kOffsetFreq)) return "VFO Offset Frequency";
  if (image.bits(kDuplexByte, 7, 6) == 3) return "VFO Duplex";
  return std::nullopt;
}

}  // namespace zr518
