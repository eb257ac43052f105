// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/deviation_table.h"

#include <cstdio>

#include "model/row_regions.h"
#include "model/text_table.h"

namespace zr518 {
namespace {

// clang-format off
constexpr DeviationTables kVhf{
    ModelCode::Vhf,
    {{
        {"136-139", 12, {"67.0", "79.7", "85.4", "91.5", "97.4", "103.5", "110.9", "118.8", "131.8", "159.8", "210.7", "241.8"}},
        {"140-144", 12, {"67.0", "79.7", "88.5", "97.4", "107.2", "114.8", "123.0", "131.8", "146.2", "167.9", "210.7", "241.8"}},
        {"145-149", 11, {"67.0", "88.5", "97.4", "107.2", "114.8", "123.0", "131.8", "146.2", "159.8", "171.3", "241.8"}},
        {"150-154", 11, {"67.0", "79.7", "88.5", "97.4", "107.2", "118.8", "127.3", "136.5", "159.8", "171.3", "241.8"}},
        {"155-159", 12, {"67.0", "79.7", "88.5", "97.4", "107.2", "118.8", "127.3", "136.5", "146.2", "179.9", "225.7", "233.6"}},
        {"160-164", 13, {"67.0", "77.0", "82.5", "88.5", "94.8", "100.0", "110.9", "118.8", "131.8", "159.8", "199.5", "210.7", "241.8"}},
        {"165-169", 15, {"67.0", "71.9", "77.0", "82.5", "88.5", "94.8", "100.0", "110.9", "136.5", "165.5", "196.6", "206.5", "225.7", "233.6", "250.3"}},
        {"170-171", 13, {"67.0", "71.9", "74.4", "79.7", "88.5", "118.8", "146.2", "167.9", "179.9", "196.6", "206.5", "225.7", "233.6"}},
        {"172-174", 10, {"67.0", "74.4", "94.8", "141.3", "177.3", "196.6", "206.5", "225.7", "233.6", "250.3"}},
    }},
    {false, false, false, false, false, false, false, false, false},
};

// Segments 1 and 2 share segment 0's tones: the radio tunes 400-429 MHz as one.
constexpr DeviationTables kUhf{
    ModelCode::Uhf,
    {{
        {"400-409", 14, {"67.0", "79.7", "91.5", "97.4", "103.5", "110.9", "118.8", "127.3", "136.5", "179.9", "199.5", "210.7", "233.6", "250.3"}},
        {"410-419", 14, {"67.0", "79.7", "91.5", "97.4", "103.5", "110.9", "118.8", "127.3", "136.5", "179.9", "199.5", "210.7", "233.6", "250.3"}},
        {"420-429", 14, {"67.0", "79.7", "91.5", "97.4", "103.5", "110.9", "118.8", "127.3", "136.5", "179.9", "199.5", "210.7", "233.6", "250.3"}},
        {"430-439", 15, {"67.0", "82.5", "91.5", "97.4", "103.5", "110.9", "118.8", "127.3", "146.2", "167.9", "186.2", "203.5", "218.1", "233.6", "250.3"}},
        {"440-449", 16, {"67.0", "82.5", "88.5", "94.8", "100.0", "107.2", "114.8", "123.0", "146.2", "156.7", "179.9", "199.5", "210.7", "225.7", "241.8", "250.3"}},
        {"450-459", 15, {"67.0", "74.4", "82.5", "88.5", "91.5", "97.4", "103.5", "110.9", "123.0", "162.2", "179.9", "199.5", "218.1", "229.1", "241.8"}},
        {"460-469", 15, {"67.0", "71.9", "77.0", "82.5", "88.5", "91.5", "97.4", "103.5", "151.4", "173.8", "189.9", "206.5", "218.1", "229.1", "250.3"}},
        {"470-479", 13, {"67.0", "71.9", "77.0", "88.5", "91.5", "97.4", "103.5", "151.4", "173.8", "189.9", "206.5", "218.1", "229.1"}},
        {"480-489", 10, {"67.0", "71.9", "77.0", "88.5", "91.5", "97.4", "103.5", "151.4", "173.8", "189.9"}},
    }},
    {false, true, true, false, false, false, false, false, false},
};
// clang-format on

constexpr bool CountsMatchTones(const DeviationTables& tables) {
  // Runs at compile time through the static_assert, so a table whose counts and tone lists
  // disagree does not build.
  for (const DeviationSegment& s : tables.segments) {
    if (s.toneCount < 1 || s.toneCount > kDeviationTones) return false;
    for (int j = 0; j < kDeviationTones; ++j) {
      // Tones must be empty exactly from index toneCount on: with a count of 12, entries 0..11 are
      // filled and 12..15 are empty. A gap inside the list fails as well as a surplus tone.
      if (s.tones[static_cast<std::size_t>(j)].empty() != (j >= s.toneCount)) return false;
    }
  }
  return true;
}
// LoadDeviationTexts and DescribeDeviation index their 16-wide arrays up to toneCount without a
// test of their own; they rely on this one.
static_assert(CountsMatchTones(kVhf) && CountsMatchTones(kUhf));

// A plain range test works for a negative char too, where std::isdigit would be undefined.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

const DeviationTables* DeviationTablesFor(std::optional<ModelCode> modelCode) {
  // An empty optional equals neither code, so an unknown model falls through to nullptr. The
  // pointers go to constants of this file, and callers have nothing to free.
  if (modelCode == kVhf.modelCode) return &kVhf;
  if (modelCode == kUhf.modelCode) return &kUhf;
  return nullptr;
}

bool DeviationCellEditable(const DeviationTables& tables, int segment, int tone) {
  // The segment must be in range before it indexes the arrays below. The tone needs no upper limit
  // here, since toneCount bounds it in the return.
  if (segment < 0 || segment >= kDeviationSegments || tone < 0) return false;
  const auto k = static_cast<std::size_t>(segment);
  // With the UHF tables segment 1 refuses each tone because it mirrors segment 0; with the VHF
  // tables segment 8 takes tones 0..9.
  return !tables.mirrorsSegment0[k] && tone < tables.segments[k].toneCount;
}

DeviationTexts LoadDeviationTexts(const RadioImage& image, const DeviationTables& tables) {
  DeviationTexts texts;
  for (int k = 0; k < kDeviationSegments; ++k) {
    const auto& segment = tables.segments[static_cast<std::size_t>(k)];
    for (int j = 0; j < segment.toneCount; ++j) {
      // A mirroring segment is read from its own bytes, not from segment 0, so the texts show what
      // the image holds. A byte of 0xFF loads as "255", not as an empty text.
      texts.qt[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)] =
          std::to_string(image.byte(DeviationAddress(k, j)));
    }
  }
  texts.dqt = std::to_string(image.byte(addr::kDqtDeviation));
  return texts;
}

std::uint8_t DeviationValue(std::string_view text) {
  unsigned value = 0;
  for (const char c : text) {
    if (!IsDigit(c)) break;
    value = value * 10 + static_cast<unsigned>(c - '0');
    // Leaving here also keeps the sum from overflowing on a long text: value is at most 255 before
    // each multiplication. "1234" passes 1, 12 and 123, then returns 255 at 1234, while "12a"
    // stops at the letter and gives 12.
    if (value > kDeviationMax) return static_cast<std::uint8_t>(kDeviationMax);
  }
  return static_cast<std::uint8_t>(value);
}

bool DeviationValueIsZero(std::string_view text) { return DeviationValue(text) == 0; }

bool DeviationCharacterAccepted(char c, std::size_t length, bool hasSelection) {
  // This limits the length, not the value: "999" can be typed, and CommitDeviationText brings it
  // down to "255".
  return IsDigit(c) && (length < kDeviationTextLength || hasSelection);
}

std::string CommitDeviationText(std::string_view text) {
  // Counted without the cap: "999" is above 255 although DeviationValue gives 255 for it.
  unsigned value = 0;
  for (const char c : text) {
    if (!IsDigit(c)) break;
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (value > kDeviationMax) return std::to_string(kDeviationMax);
  }
  // The text goes back unchanged, not rebuilt from value: "007" stays "007", and an empty text
  // stays empty, which ApplyDeviationToImage stores as 0xFF for a tone.
  return std::string(text);
}

void ApplyDeviationToImage(RadioImage& image, const DeviationTables& tables,
                           const DeviationTexts& texts) {
  // The fill starts at the DQT byte itself, so the DQT value has to be written after this loop.
  for (std::size_t a = addr::kDqtDeviation; a < addr::kQtDeviationTable; ++a) {
    image.setByte(a, 0xFF);
  }
  // Unlike an empty tone text, an empty DQT text is stored as 0, because DeviationValue gives 0
  // for it.
  image.setByte(addr::kDqtDeviation, DeviationValue(texts.dqt));
  for (int k = 0; k < kDeviationSegments; ++k) {
    const auto ks = static_cast<std::size_t>(k);
    const int count = tables.segments[ks].toneCount;
    // Runs over all 16 columns, not just the tones in use, so that old bytes beyond the tone count
    // are overwritten. For VHF segment 8, with 10 tones, columns 10..15 become 0xFF.
    for (int j = 0; j < kDeviationTones; ++j) {
      // mirrorsSegment0 plays no part here: each segment stores its own texts, so those of a
      // mirroring segment must already equal segment 0's when this is called.
      const std::string& text = texts.qt[ks][static_cast<std::size_t>(j)];
      const bool stored = j < count && !text.empty();
      image.setByte(DeviationAddress(k, j), stored ? DeviationValue(text) : 0xFF);
    }
  }
}

std::string DescribeDeviation(const RadioImage& image) {
  const std::uint8_t code = Settings(image).modelCodeByte();
  const DeviationTables* tables = DeviationTablesFor(Settings(image).modelCode());
  std::string out;
  // The longest line formatted here is the one about missing tables, 57 characters and the
  // terminator with two-digit hex numbers. snprintf would cut a longer wording short, so buf has
  // to grow with it.
  char buf[64];
  if (tables == nullptr) {
    std::snprintf(buf, sizeof buf,
                  "No deviation tables for model code 0x%02X; rows 0x%02X-0x%02X:\n", code,
                  static_cast<unsigned>(rows::kDeviation.first),
                  static_cast<unsigned>(rows::kDeviation.last));
    out += buf;
    for (int r = rows::kDeviation.first; r <= rows::kDeviation.last; ++r) {
      // The row number times the row size gives the image address: row 0x81 prints as "810:".
      std::snprintf(buf, sizeof buf, "%03zX:", static_cast<std::size_t>(r) * kRowSize);
      out += buf;
      for (const std::uint8_t b : image.row(static_cast<std::size_t>(r))) {
        std::snprintf(buf, sizeof buf, " %02X", b);
        out += buf;
      }
      out += '\n';
    }
    return out;
  }
  out += Text(TextId::QtDeviation, Language::English);
  out += tables->modelCode == ModelCode::Vhf ? " (model code 1, VHF), MHz / tone Hz / value\n"
                                             : " (model code 2, UHF), MHz / tone Hz / value\n";
  for (int k = 0; k < kDeviationSegments; ++k) {
    const DeviationSegment& segment = tables->segments[static_cast<std::size_t>(k)];
    std::string tones;
    std::string values;
    for (int j = 0; j < segment.toneCount; ++j) {
      // A string_view carries no promise of a terminating zero, so its size is passed as the
      // precision. The width of 6 matches the one used for the values, which puts each value under
      // its tone.
      std::snprintf(buf, sizeof buf, " %6.*s",
                    static_cast<int>(segment.tones[static_cast<std::size_t>(j)].size()),
                    segment.tones[static_cast<std::size_t>(j)].data());
      tones += buf;
      std::snprintf(buf, sizeof buf, " %6u", image.byte(DeviationAddress(k, j)));
      values += buf;
    }
    std::snprintf(buf, sizeof buf, "%-8.*s", static_cast<int>(segment.label.size()),
                  segment.label.data());
    // buf still holds the label, padded to 8 characters; the value line starts with 8 spaces to
    // keep the columns aligned.
    out += buf + tones + '\n';
    out += std::string(8, ' ') + values + '\n';
  }
  out += Text(TextId::DqtDeviation, Language::English);
  out += ": " + std::to_string(image.byte(addr::kDqtDeviation)) + '\n';
  return out;
}

}  // namespace zr518
