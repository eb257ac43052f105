// SPDX-License-Identifier: GPL-3.0-or-later
// The QT/DQT transmit deviation tuning of rows 0x81..0x8A: the band segments and tones of each
// model, the values as the tuning window shows them (decimal texts), the key and commit rules of
// its editors, and storing the values into the image (Apply). Plain functions, no Qt: the window,
// the command line and the tests share them.
//
// Layout: 0x810 DQT value, 0x811..0x81F unused (0xFF), 0x820 + 16 * k + j the QT value of segment
// k (0..8) for its tone j; positions beyond a segment's tone count are 0xFF.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/radio_image.h"
#include "model/settings_record.h"

namespace zr518 {

inline constexpr int kDeviationSegments = 9;
inline constexpr int kDeviationTones = 16;  // value columns of a segment
// The longest value text an editor takes (three digits) and the largest value a byte holds.
inline constexpr std::size_t kDeviationTextLength = 3;
inline constexpr unsigned kDeviationMax = 255;

struct DeviationSegment {
  std::string_view label;  // "136-139"
  int toneCount = 0;
  std::array<std::string_view, kDeviationTones> tones{};  // "67.0", ...; empty beyond toneCount
};

struct DeviationTables {
  ModelCode modelCode;
  std::array<DeviationSegment, kDeviationSegments> segments;
  // Segments that are not edited on their own: they copy every value of segment 0 (UHF 1 and 2).
  std::array<bool, kDeviationSegments> mirrorsSegment0;
};

// The tables of a variant; nullptr for an image whose model code is neither, which has none.
const DeviationTables* DeviationTablesFor(std::optional<ModelCode> modelCode);

// Image address of segment k's value for tone j (0-based).
constexpr Address DeviationAddress(int segment, int tone) {
  return QtDeviationAddress(segment, tone);
}

// Whether the value of segment k, tone j (0-based) can be edited: a tone of the segment, in a
// segment that does not mirror segment 0.
bool DeviationCellEditable(const DeviationTables& tables, int segment, int tone);

// What the window shows: one text per cell (empty beyond the tone count) and the DQT text.
struct DeviationTexts {
  std::array<std::array<std::string, kDeviationTones>, kDeviationSegments> qt;
  std::string dqt;
  friend bool operator==(const DeviationTexts&, const DeviationTexts&) = default;
};

// The texts for the image under the tables: decimal bytes for the tones of each segment, empty
// beyond them, and the DQT value.
DeviationTexts LoadDeviationTexts(const RadioImage& image, const DeviationTables& tables);

// The value of a text: its leading decimal digits ("" or no digit: 0), never above 255. No
// committed text is above 255; a longer one from elsewhere is capped, not wrapped.
std::uint8_t DeviationValue(std::string_view text);
// A value shown on red: its text's value is 0 (an empty text too).
bool DeviationValueIsZero(std::string_view text);

// A character typed into a value editor holding length characters, part of them selected or
// not: digits while fewer than three are held or a selection is replaced. Anything else is
// refused (Backspace and Enter are keys, not characters, and are handled by the editor).
bool DeviationCharacterAccepted(char c, std::size_t length, bool hasSelection);
// The text an editor commits: above 255 becomes "255", anything else stays as typed.
std::string CommitDeviationText(std::string_view text);

// Apply: 0x810..0x81F = 0xFF, 0x810 = the DQT value; each segment's values for its tones (an
// empty text stores 0xFF), 0xFF for every position beyond the tone count whatever the texts hold.
void ApplyDeviationToImage(RadioImage& image, const DeviationTables& tables,
                           const DeviationTexts& texts);

// The whole tables as text, one line per segment ("136-139  67.0:120 79.7:118 ..."), then the
// DQT line; for a model digit without tables the raw rows. Used by "zr518-cli deviation show".
std::string DescribeDeviation(const RadioImage& image);

}  // namespace zr518
