// SPDX-License-Identifier: GPL-3.0-or-later
// What the program must put on the wire for each conversation, built from the protocol's own
// rules independently of the engine, so a test compares the two.
#pragma once

#include <cstdint>
#include <vector>

#include "model/radio_image.h"

namespace zr518::test {

inline std::vector<std::uint8_t> Opening() {
  return {'P', 'R', 'O', 'G', 'R', 'A', 'M', 0x02, 0x06};
}

inline std::vector<int> CloneWriteRows() {
  std::vector<int> rows;
  for (int r = 0x00; r <= 0x80; ++r) rows.push_back(r);
  for (int r = 0x91; r <= 0xFD; ++r) rows.push_back(r);
  return rows;
}

inline std::vector<std::uint8_t> ExpectedReadWire(int firstRow, int lastRow) {
  std::vector<std::uint8_t> w = Opening();
  for (int r = firstRow; r <= lastRow; ++r) {
    const int a = r * 16;
    w.insert(w.end(), {'R', static_cast<std::uint8_t>(a >> 8), static_cast<std::uint8_t>(a & 0xFF),
                       0x10, 0x06});
  }
  w.push_back('E');
  return w;
}

inline std::vector<std::uint8_t> ExpectedWriteWire(const RadioImage& image,
                                                   const std::vector<int>& rows) {
  std::vector<std::uint8_t> w = Opening();
  for (int r : rows) {
    const int a = r * 16;
    w.insert(w.end(),
             {'W', static_cast<std::uint8_t>(a >> 8), static_cast<std::uint8_t>(a & 0xFF), 0x10});
    unsigned sum = 0;
    for (int c = 0; c < 16; ++c) {
      const std::size_t address = static_cast<std::size_t>(a) + static_cast<std::size_t>(c);
      w.push_back(image.byte(address));
      sum += image.byte(address);
    }
    w.push_back(static_cast<std::uint8_t>(sum & 0xFF));
  }
  w.push_back('E');
  return w;
}

}  // namespace zr518::test
