// SPDX-License-Identifier: GPL-3.0-or-later
// What a completed deviation read does to the document: the ten tuning rows (0x81..0x8A) and the
// model digit the radio reported come in together, because the rows are laid out after that
// model's tables. A digit other than the document's is never taken silently: the deviation window
// asks, zr518-cli wants --accept-model. The one home of the rule; both call it.
#pragma once

#include <cstdint>
#include <optional>

#include "model/radio_image.h"
#include "model/text_table.h"

namespace zr518 {

// The model digit of read (the staging image of a completed deviation read) where it differs
// from the document's; nothing when they agree.
std::optional<std::uint8_t> DeviationReadModelChange(const RadioImage& document,
                                                     const RadioImage& read);

// "The radio is model 2 (UHF), the data is for model 1 (VHF)."
Phrase DeviationModelDiffers(const RadioImage& document, const RadioImage& read);

enum class ModelChange { Refuse, Accept };

// Takes the tuning rows and the model digit of read into document. When the digit differs and
// change is Refuse, the document stays as it was and false comes back.
bool MergeDeviationRead(RadioImage& document, const RadioImage& read, ModelChange change);

}  // namespace zr518
