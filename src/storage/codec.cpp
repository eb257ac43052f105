// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/codec.h"

#include <array>
#include <limits>
#include <string>

namespace zr518 {
namespace {

constexpr std::size_t kMax24 = 0xFFFFFF;
constexpr std::size_t kHeaderSize = 3;      // F
constexpr std::size_t kFlagHeaderSize = 4;  // b and n, counted in F
constexpr std::uint8_t kFullLiteralRun = 0xFF;
constexpr int kGroupSlots = 7;
constexpr int kLongestRun = 134;  // literals covered by the 0xFF flag

void Put24(ByteVector& out, std::size_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 16));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

std::size_t Get24(std::span<const std::uint8_t> data, std::size_t at) {
  return (std::size_t{data[at]} << 16) | (std::size_t{data[at + 1]} << 8) | data[at + 2];
}

Error Malformed(std::string what) { return Error{TextId::IncorrectFileType, std::move(what)}; }

// Intermediate stages of a valid file may be longer than its final output. A kept pass grows
// data of length L by at most one byte, or, when it eliminates 1100 bytes or more, by at most
// L/134 + 7 (every flag but 0xFF stands for at least one eliminated byte), which is a growth
// only once L exceeds 7644. Over 255 passes that compounds to less than 6.7 (L + 938), so no
// stage of a file that expands to maxOutput bytes is ever larger than this.
std::size_t StageLimit(std::size_t maxOutput) {
  constexpr std::size_t kCap = std::numeric_limits<std::size_t>::max() / 16;
  if (maxOutput >= kCap) return kCap;
  return maxOutput * 8 + 2048;
}

}  // namespace

std::optional<ByteVector> CompressPass(std::span<const std::uint8_t> data) {
  const std::size_t length = data.size();
  std::array<std::size_t, 256> counts{};
  for (std::uint8_t value : data) ++counts[value];
  // On equal counts the higher byte value is the one eliminated.
  int eliminated = 0xFF;
  for (int value = 0xFE; value >= 0; --value) {
    if (counts[value] > counts[eliminated]) eliminated = value;
  }
  const std::size_t count = counts[eliminated];
  const auto b = static_cast<std::uint8_t>(eliminated);

  ByteVector flags;
  ByteVector literals;
  literals.reserve(length - count);
  std::size_t pos = 0;
  std::size_t seen = 0;
  int slot = 0;  // position in the current group, or literals counted so far in run mode
  std::uint8_t bits = 0;
  while (seen < count) {
    const std::uint8_t value = data[pos++];
    if (value == b) {
      if (slot >= kGroupSlots) {
        flags.push_back(static_cast<std::uint8_t>(0x80 + (slot - kGroupSlots)));
        bits = 0;
        slot = -1;
      } else {
        bits = static_cast<std::uint8_t>(bits | (1u << (6 - slot)));
      }
      ++seen;
    } else {
      literals.push_back(value);
    }
    ++slot;
    if (slot == kGroupSlots && bits != 0) {
      flags.push_back(bits);
      bits = 0;
      slot = 0;
    } else if (slot == kLongestRun) {
      flags.push_back(kFullLiteralRun);
      bits = 0;
      slot = 0;
    }
  }
  if (bits != 0) flags.push_back(bits);
  literals.insert(literals.end(), data.begin() + static_cast<std::ptrdiff_t>(pos), data.end());

  const std::size_t flagSection = kFlagHeaderSize + flags.size();
  if (flagSection > kMax24 || count > kMax24) return std::nullopt;
  // Accepted when the result is at most one byte longer than the data, or when it removes many.
  const std::size_t resultSize = kHeaderSize + flagSection + literals.size();
  if (resultSize > length + 1 && count < kAlwaysAcceptCount) return std::nullopt;

  ByteVector out;
  out.reserve(resultSize);
  Put24(out, flagSection);
  out.push_back(b);
  Put24(out, count);
  out.insert(out.end(), flags.begin(), flags.end());
  out.insert(out.end(), literals.begin(), literals.end());
  return out;
}

ByteVector CompressData(std::span<const std::uint8_t> data) {
  ByteVector current(data.begin(), data.end());
  int passes = 0;
  // A 256th pass could not be recorded in the count byte, so it is never made.
  while (passes < kMaxPasses) {
    auto next = CompressPass(current);
    if (!next) break;
    current = std::move(*next);
    ++passes;
  }
  current.push_back(static_cast<std::uint8_t>(passes));
  return current;
}

Result<ByteVector> ExpandPass(std::span<const std::uint8_t> data, std::size_t maxOutput) {
  if (data.size() < kHeaderSize + kFlagHeaderSize) return Malformed("pass header cut short");
  const std::size_t flagSection = Get24(data, 0);
  if (flagSection < kFlagHeaderSize) return Malformed("flag section too short");
  if (flagSection > data.size() - kHeaderSize) return Malformed("flag section runs past the end");
  const std::uint8_t b = data[3];
  const std::size_t count = Get24(data, 4);
  const std::size_t flagEnd = kHeaderSize + flagSection;
  const std::size_t literalCount = data.size() - flagEnd;
  if (count > maxOutput || literalCount > maxOutput - count) {
    return Malformed("expands beyond " + std::to_string(maxOutput) + " bytes");
  }

  ByteVector out;
  out.reserve(literalCount + count);
  std::size_t flagPos = kHeaderSize + kFlagHeaderSize;
  std::size_t literalPos = flagEnd;
  std::size_t written = 0;  // b's written so far
  while (written < count) {
    if (flagPos >= flagEnd) return Malformed("flags run out");
    const std::uint8_t flag = data[flagPos++];
    if (flag >= 0x80) {
      const std::size_t run = std::size_t{flag} - 0x80 + kGroupSlots;
      if (data.size() - literalPos < run) return Malformed("literals run out");
      out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(literalPos),
                 data.begin() + static_cast<std::ptrdiff_t>(literalPos + run));
      literalPos += run;
      if (run != static_cast<std::size_t>(kLongestRun)) {
        out.push_back(b);
        ++written;
      }
    } else {
      for (int bit = 6; bit >= 0 && written < count; --bit) {
        if (flag & (1u << bit)) {
          out.push_back(b);
          ++written;
        } else {
          if (literalPos >= data.size()) return Malformed("literals run out");
          out.push_back(data[literalPos++]);
        }
      }
    }
  }
  out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(literalPos), data.end());
  return out;
}

Result<ByteVector> ExpandData(std::span<const std::uint8_t> data, std::size_t maxOutput) {
  if (data.empty()) return Malformed("no data");
  const int passes = data.back();
  ByteVector current(data.begin(), data.end() - 1);
  const std::size_t stageLimit = StageLimit(maxOutput);
  for (int pass = passes; pass > 0; --pass) {
    auto expanded = ExpandPass(current, pass == 1 ? maxOutput : stageLimit);
    if (!expanded) return expanded.error();
    current = std::move(expanded.value());
  }
  if (current.size() > maxOutput) {
    return Malformed("expands beyond " + std::to_string(maxOutput) + " bytes");
  }
  return current;
}

}  // namespace zr518
