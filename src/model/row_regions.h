// SPDX-License-Identifier: GPL-3.0-or-later
// The regions of rows that the conversations move and that the radio keeps to itself, named
// once: the clone read, the clone write, the deviation read and write all take their rows (and
// their counts) from here.
#pragma once

#include <array>

#include "model/radio_image.h"

namespace zr518 {

// Rows first..last of the image, both included.
struct RowRegion {
  int first = 0;
  int last = -1;
  constexpr int count() const { return last - first + 1; }
  constexpr bool contains(int row) const { return row >= first && row <= last; }
};

namespace rows {

// Every row: what a clone read brings.
inline constexpr RowRegion kImage{0x00, static_cast<int>(kRowCount) - 1};

// The deviation tuning that deviation reads and writes move: the DQT row, then one row per band
// segment of the QT table.
inline constexpr RowRegion kDeviation{
    static_cast<int>(addr::kDqtDeviation / kRowSize),
    static_cast<int>(addr::kQtDeviationTable / kRowSize) + kQtDeviationSegments - 1};

// The radio's own rows, which a clone write leaves as the radio has them: its deviation tuning
// (the rows above and the spare ones after them) and its private data.
inline constexpr RowRegion kRadioTuning{kDeviation.first, 0x90};
inline constexpr RowRegion kRadioPrivate{0xFE, 0xFF};

// What a clone write sends: every row but the radio's own, in two runs.
inline constexpr std::array<RowRegion, 2> kCloneWrite = {
    RowRegion{kImage.first, kRadioTuning.first - 1},
    RowRegion{kRadioTuning.last + 1, kRadioPrivate.first - 1}};

inline constexpr int kCloneReadCount = kImage.count();
inline constexpr int kCloneWriteCount = kCloneWrite[0].count() + kCloneWrite[1].count();
inline constexpr int kDeviationCount = kDeviation.count();

static_assert(kRadioPrivate.last == kImage.last);
static_assert(kCloneReadCount == 256 && kCloneWriteCount == 238 && kDeviationCount == 10);

}  // namespace rows
}  // namespace zr518
