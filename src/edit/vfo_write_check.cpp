// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/vfo_write_check.h"

#include "model/channel_table.h"

namespace zr518 {

// Tests the VFO record in a fixed order and names the first setting that fails. One 0xFF among a
// frequency's four bytes is enough to fail it. The names are literals, so the returned view
// outlives the image.
std::optional<std::string_view> VfoWriteProblem(const RadioImage& image) {
  const ConstChannelRecord vfo = Vfo(image);
  auto anyUnset = [&vfo](int first) {
    for (int i = first; i < first + 4; ++i) {
      if (vfo.byte(i) == 0xFF) return true;
    }
    return false;
  };
  if (vfo.step() > 8) return "VFO Step";
  if (anyUnset(rec::kRxFreq)) return "VFO RX Frequency";
  if (anyUnset(rec::kOffsetFreq)) return "VFO Offset Frequency";
  if (vfo.bits(rec::kDuplex) == 3) return "VFO Duplex";
  return std::nullopt;
}

}  // namespace zr518
