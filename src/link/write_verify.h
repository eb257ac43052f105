// SPDX-License-Identifier: GPL-3.0-or-later
// Checking a write by reading the radio back: which of the rows a clone write sends came back
// different, and how to name them in one line.
#pragma once

#include <string>
#include <vector>

#include "model/radio_image.h"

namespace zr518 {

// The rows a clone write sends whose bytes differ between what was sent and what the radio
// holds now, in order. Rows a write never sends are not compared.
std::vector<int> RowsNotWritten(const RadioImage& sent, const RadioImage& readBack);

// "0x12", "0x12, 0x40-0x43": runs of neighbouring rows joined, at most maxRuns runs and then
// ", ..." so that a radio that stored nothing still gives a short line.
std::string DescribeRows(const std::vector<int>& rows, std::size_t maxRuns = 8);

}  // namespace zr518
