// SPDX-License-Identifier: GPL-3.0-or-later
// The differences between two images in words: channel by channel and field by field, then the
// VFO, then every other row that differs as hexadecimal. zr518-cli diff prints these lines.
#pragma once

#include <string>
#include <vector>

#include "model/radio_image.h"

namespace zr518 {

// One line per difference, in address order of what they describe: channels 1..128
// ("channel 5: RX 145.50000 -> 145.52500"), the VFO ("VFO: step 5K -> 12.5K"), then each other
// row that differs ("row C90: ..." and its counterpart). Empty exactly when the images are equal
// byte for byte: a difference the words do not cover is shown as the bytes themselves.
std::vector<std::string> DescribeImageDifferences(const RadioImage& before,
                                                  const RadioImage& after);

}  // namespace zr518
