// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/deviation_read.h"

#include <cstdio>
#include <string>

#include "model/row_regions.h"
#include "model/settings_record.h"

namespace zr518 {

namespace {

// Merges a finished deviation read into the document, or words the question to ask when the two
// models differ. The model bytes are compared first, and a refused mismatch returns before
// anything is written, so the document changes as a whole or not at all. When the merge goes
// ahead, the tuning rows are copied and the model byte follows them.
Phrase ModelName(std::uint8_t code) {
  char digit[8];
  // A printable code shows as its character, 0x31 as "1"; one outside that range shows in hex,
  // 0xFF as "0xFF".
  std::snprintf(digit, sizeof digit, code >= 0x20 && code < 0x7F ? "%c" : "0x%02X", code);
  const std::optional<ModelCode> model = ModelCodeOf(code);
  const char* band = !model ? "?" : *model == ModelCode::Vhf ? "VHF" : "UHF";
  return Phrase::Literal(std::string(digit) + " (" + band + ")");
}

}  // namespace

std::optional<std::uint8_t> DeviationReadModelChange(const RadioImage& document,
                                                     const RadioImage& read) {
  const std::uint8_t radio = Settings(read).modelCodeByte();
  if (radio == Settings(document).modelCodeByte()) return std::nullopt;
  return radio;
}

Phrase DeviationModelDiffers(const RadioImage& document, const RadioImage& read) {
  return Phrase{
      TextId::DeviationModelDiffers,
      {ModelName(Settings(read).modelCodeByte()), ModelName(Settings(document).modelCodeByte())}};
}

bool MergeDeviationRead(RadioImage& document, const RadioImage& read, ModelChange change) {
  if (DeviationReadModelChange(document, read) && change == ModelChange::Refuse) return false;
  for (int row = rows::kDeviation.first; row <= rows::kDeviation.last; ++row) {
    const auto r = static_cast<std::size_t>(row);
    document.setRow(r, read.row(r));
  }
  Settings(document).setModelCodeByte(Settings(read).modelCodeByte());
  return true;
}

}  // namespace zr518
