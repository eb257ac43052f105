// SPDX-License-Identifier: GPL-3.0-or-later
// The check of the VFO record that must pass before the image may be written into a radio.
#pragma once

#include <optional>
#include <string_view>

#include "model/radio_image.h"

namespace zr518 {

// The name of the first VFO setting a radio would not accept ("VFO Step", "VFO RX Frequency",
// "VFO Offset Frequency", "VFO Duplex"), shown in double quotes after text 1641; nothing when
// the record may be written.
std::optional<std::string_view> VfoWriteProblem(const RadioImage& image);

}  // namespace zr518
