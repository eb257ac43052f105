// SPDX-License-Identifier: GPL-3.0-or-later
// The embedded message of one radio among many: a template such as "UNIT {n:02}" filled in with
// the radio's unit number, checked and stored by the rule of the embedded message dialog, so the
// bytes are those the dialog would store for the same text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/radio_image.h"
#include "model/result.h"
#include "model/text_ids.h"

namespace zr518 {

// The message of unit as the codes to store: {n} is the number, {n:0W} the number with zeros in
// front up to W digits (W 1..16), {{ and }} the braces themselves. A character must have a code
// of its own and be no control code (the dialog takes neither); U+00FF is refused as well, as its
// code 0xFF marks an unused place and would read back as nothing. At most 16 characters.
// Failure: Error{TextId::FleetMessageBadTemplate, the template} or
// Error{TextId::FleetMessageTooLong / TextId::FleetMessageNoCode, the message made}, both in UTF-8.
Result<std::string> UnitMessageCodes(std::u32string_view pattern, int unit);

// The image with unit's message from the template as its embedded message; nothing else changes.
Result<RadioImage> PersonaliseImage(const RadioImage& image, std::u32string_view pattern, int unit);

// The image unit gets in a fleet write: refused as a single write refuses it when the VFO record
// is one the radio would not accept (Error{TextId::SettingIncorrect, "\"VFO Step\""}), else the
// source with unit's message from pattern, or the source as it is without a pattern.
Result<RadioImage> FleetUnitImage(const RadioImage& source,
                                  const std::optional<std::u32string>& pattern, int unit);

}  // namespace zr518
