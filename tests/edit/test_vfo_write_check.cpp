// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "edit/vfo_write_check.h"
#include "model/band_setup.h"

using namespace zr518;

namespace {

struct VfoCase {
  const char* what;
  std::size_t address;  // VFO byte to change
  std::uint8_t value;
  std::optional<std::string_view> problem;
};

// The first setting a radio would refuse is named; each case spoils one byte of a good record.
// clang-format off
const VfoCase kCases[] = {
  {"default record",         0x000, 0x00, std::nullopt},
  {"step code 9",            0x00D, 0x09, "VFO Step"},
  {"rx byte unset",          0x002, 0xFF, "VFO RX Frequency"},
  {"offset byte unset",      0x007, 0xFF, "VFO Offset Frequency"},
  {"duplex bits 3",          0x00C, 0xC0, "VFO Duplex"},
};
// clang-format on

}  // namespace

TEST(VfoWriteCheck, NamesTheFirstSettingARadioWouldRefuse) {
  for (const VfoCase& c : kCases) {
    RadioImage image = DefaultImageForBand(0);
    if (c.problem) image.setByte(c.address, c.value);
    EXPECT_EQ(VfoWriteProblem(image), c.problem) << c.what;
  }
}
