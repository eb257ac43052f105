// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/memory_map.h"

namespace zr518 {
namespace {

// Turns the 4096 image bytes into two-digit hex texts for an editable table and back again.
// HexValue and Upper carry the digit rules for the key filter, the normaliser and the parser.
// MemoryMapTextsOf and ApplyMemoryMap walk the same addresses in the same order, so the text at
// index a stands for byte a in both directions.
constexpr char kHexDigits[] = "0123456789ABCDEF";

std::optional<int> HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return std::nullopt;
}

char Upper(char c) { return c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string MemoryMapRowHeading(int row) { return ByteText(static_cast<std::uint8_t>(row)) + "_"; }

std::string MemoryMapColumnHeading(int column) { return std::string(1, kHexDigits[column & 0xF]); }

std::string ByteText(std::uint8_t value) {
  // High digit first: 0x0F gives '0' from the shift and 'F' from the mask.
  return {kHexDigits[value >> 4], kHexDigits[value & 0xF]};
}

std::string MemoryMapAddressText(int row, int column) {
  return MemoryMapRowHeading(row) + MemoryMapColumnHeading(column);
}

std::optional<char> ByteEditorCharacter(char c, std::size_t length, bool hasSelection) {
  if (!HexValue(c)) return std::nullopt;
  // A full editor still takes a key when text is selected, since the key replaces the selection.
  if (length >= kByteTextLength && !hasSelection) return std::nullopt;
  return Upper(c);
}

std::string NormaliseByteText(std::string_view text) {
  std::string out;
  for (const char c : text) out += Upper(c);
  if (out.empty()) return "FF";
  if (out.size() == 1) return "0" + out;
  // Texts of more than two characters pass through uncut; ByteFromText then refuses them by their
  // length.
  return out;
}

std::optional<std::uint8_t> ByteFromText(std::string_view text) {
  if (text.size() != kByteTextLength) return std::nullopt;
  const auto high = HexValue(text[0]);
  const auto low = HexValue(text[1]);
  if (!high || !low) return std::nullopt;
  // Two digits give at most 15 * 16 + 15 = 255, so the cast loses nothing.
  return static_cast<std::uint8_t>(*high * 16 + *low);
}

MemoryMapCell CellAfterEnter(MemoryMapCell cell) {
  if (cell.column < kMemoryMapColumns - 1) return {cell.row, cell.column + 1};
  if (cell.row < kMemoryMapRows - 1) return {cell.row + 1, 0};
  return cell;
}

MemoryMapTexts MemoryMapTextsOf(const RadioImage& image) {
  MemoryMapTexts texts;
  for (std::size_t a = 0; a < kImageSize; ++a) texts[a] = ByteText(image.byte(a));
  return texts;
}

void ApplyMemoryMap(RadioImage& image, const MemoryMapTexts& texts) {
  for (std::size_t a = 0; a < kImageSize; ++a) {
    if (const auto value = ByteFromText(texts[a])) image.setByte(a, *value);
  }
}

}  // namespace zr518
