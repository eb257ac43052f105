// SPDX-License-Identifier: GPL-3.0-or-later
// The byte-elimination codec of the data files: repeated passes that each remove the most frequent
// byte value and describe where it stood with flag bytes. The format is fixed bit for bit so that
// files of every build of the program are interchangeable (doc/file-format.md).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "model/result.h"

namespace zr518 {

using ByteVector = std::vector<std::uint8_t>;

// The pass count is stored in one byte.
inline constexpr int kMaxPasses = 255;
// A pass that eliminates at least this many bytes is kept even when it does not pay off.
inline constexpr std::size_t kAlwaysAcceptCount = 1100;
// Expansion refuses anything larger: a data file holds 4112 bytes once expanded.
inline constexpr std::size_t kDefaultExpandLimit = 4112;

// One elimination pass over data; nothing when the pass does not pay off (and when its counts
// would not fit the 24-bit fields).
std::optional<ByteVector> CompressPass(std::span<const std::uint8_t> data);

// As many passes as pay off (at most kMaxPasses), followed by the pass count.
ByteVector CompressData(std::span<const std::uint8_t> data);

// Undoes one pass. Refuses, before allocating anything, a pass whose output would exceed
// maxOutput, and refuses any flag or literal that runs past the end of its section.
// Errors carry TextId::IncorrectFileType with a short description of the fault.
Result<ByteVector> ExpandPass(std::span<const std::uint8_t> data, std::size_t maxOutput);

// Reads the trailing pass count and undoes that many passes. Safe on any input: the output never
// exceeds maxOutput bytes, intermediate stages stay within a fixed multiple of it, and malformed
// data yields an error (TextId::IncorrectFileType), never a crash or a hang.
Result<ByteVector> ExpandData(std::span<const std::uint8_t> data,
                              std::size_t maxOutput = kDefaultExpandLimit);

}  // namespace zr518
