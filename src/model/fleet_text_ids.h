// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of programming many radios at once (resources/texts.tsv 1900..1915): the causes the
// fleet job gives, the states it shows, and the refusals of a unit's message.
#pragma once

#include "model/text_ids.h"

namespace zr518::fleet_text {

inline constexpr TextId kCauseWithDetail{1900};  // "%1 (%2)"
inline constexpr TextId kCauseAndDetail{1901};   // "%1 %2"
inline constexpr TextId kHalfWritten{1902};
inline constexpr TextId kMessageBadTemplate{1903};
inline constexpr TextId kMessageTooLong{1904};
inline constexpr TextId kMessageNoCode{1905};
inline constexpr TextId kMasterReadFailed{1906};
inline constexpr TextId kStateWaiting{1910};
inline constexpr TextId kStateBackingUp{1911};
inline constexpr TextId kStateWriting{1912};
inline constexpr TextId kStateVerifying{1913};
inline constexpr TextId kStateDone{1914};
inline constexpr TextId kStateFailed{1915};

}  // namespace zr518::fleet_text
