// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the memory map editor, the service table of all 4096 bytes in hexadecimal: cell,
// heading and address texts, the byte editor's key rule and normalising, where Enter moves on,
// and writing the table back. Plain functions, no Qt.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/radio_image.h"

namespace zr518 {

inline constexpr int kMemoryMapRows = static_cast<int>(kRowCount);    // 256
inline constexpr int kMemoryMapColumns = static_cast<int>(kRowSize);  // 16
inline constexpr std::size_t kByteTextLength = 2;

// "00_" .. "FF_": the heading of a row.
std::string MemoryMapRowHeading(int row);
// "0" .. "F": the heading of a column.
std::string MemoryMapColumnHeading(int column);
// "0F": a byte as two upper-case hex digits.
std::string ByteText(std::uint8_t value);
// The address label of a cell: the row heading's first three characters and the column heading,
// "1A_5" for 0x1A5. Before any cell has been entered the label reads "0000".
std::string MemoryMapAddressText(int row, int column);
inline constexpr std::string_view kMemoryMapInitialAddress = "0000";

// A character typed into the byte editor holding length characters: 0-9, A-F and a-f (given as
// upper case) while fewer than two are held or a selection is replaced; nothing otherwise.
std::optional<char> ByteEditorCharacter(char c, std::size_t length, bool hasSelection);
// What the editor's text becomes in the cell: "" -> "FF", "7" -> "07", upper case.
std::string NormaliseByteText(std::string_view text);
// The byte of a normalised two-digit text; nothing when the text is not one.
std::optional<std::uint8_t> ByteFromText(std::string_view text);

// Where Enter leaves the current cell: the next column, from the last column the first column of
// the next row; on the last row's last column it stays.
struct MemoryMapCell {
  int row = 0;
  int column = 0;
  friend bool operator==(const MemoryMapCell&, const MemoryMapCell&) = default;
};
MemoryMapCell CellAfterEnter(MemoryMapCell cell);

// The table's texts, row by row: what the editor shows for the image and what OK writes back.
using MemoryMapTexts = std::array<std::string, kImageSize>;
MemoryMapTexts MemoryMapTextsOf(const RadioImage& image);
// OK: every byte from its cell. A cell that does not hold two hex digits (the editor never leaves
// one) keeps the image's byte rather than writing something it does not say.
void ApplyMemoryMap(RadioImage& image, const MemoryMapTexts& texts);

}  // namespace zr518
