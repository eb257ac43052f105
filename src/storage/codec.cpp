// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/codec.h"

#include <array>
#include <cstring>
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

namespace {

// Walks data as a pass that eliminates b does, calling flag(byte) for each flag byte in order
// (literals need no walk: they are the other bytes, in order). Stops after the count-th b.
template <class FlagSink>
std::size_t WalkFlags(std::span<const std::uint8_t> data, std::uint8_t b, std::size_t count,
                      FlagSink&& flag) {
  std::size_t pos = 0;
  std::size_t seen = 0;
  int slot = 0;  // position in the current group, or literals counted so far in run mode
  std::uint8_t bits = 0;
  while (seen < count) {
    if (data[pos++] == b) {
      if (slot >= kGroupSlots) {
        flag(static_cast<std::uint8_t>(0x80 + (slot - kGroupSlots)));
        bits = 0;
        slot = -1;
      } else {
        bits = static_cast<std::uint8_t>(bits | (1u << (6 - slot)));
      }
      ++seen;
    }
    ++slot;
    if (slot == kGroupSlots && bits != 0) {
      flag(bits);
      bits = 0;
      slot = 0;
    } else if (slot == kLongestRun) {
      flag(kFullLiteralRun);
      bits = 0;
      slot = 0;
    }
  }
  if (bits != 0) flag(bits);
  return pos;
}

// One pass undone into out (whose storage is reused); an error says why it cannot be.
std::optional<Error> ExpandPassInto(std::span<const std::uint8_t> data, std::size_t maxOutput,
                                    ByteVector& out) {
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

  // Every literal and every b lands in the output, so its size is known before the first flag.
  out.resize(literalCount + count);
  std::uint8_t* to = out.data();
  const std::uint8_t* literal = data.data() + flagEnd;
  const std::uint8_t* const end = data.data() + data.size();
  std::size_t flagPos = kHeaderSize + kFlagHeaderSize;
  std::size_t written = 0;  // b's written so far
  while (written < count) {
    if (flagPos >= flagEnd) return Malformed("flags run out");
    const std::uint8_t flag = data[flagPos++];
    if (flag >= 0x80) {
      const std::size_t run = std::size_t{flag} - 0x80 + kGroupSlots;
      if (static_cast<std::size_t>(end - literal) < run) return Malformed("literals run out");
      std::memcpy(to, literal, run);
      to += run;
      literal += run;
      if (run != static_cast<std::size_t>(kLongestRun)) {
        *to++ = b;
        ++written;
      }
    } else {
      for (int bit = 6; bit >= 0 && written < count; --bit) {
        if (flag & (1u << bit)) {
          *to++ = b;
          ++written;
        } else {
          if (literal == end) return Malformed("literals run out");
          *to++ = *literal++;
        }
      }
    }
  }
  if (literal != end) std::memcpy(to, literal, static_cast<std::size_t>(end - literal));
  return std::nullopt;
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

  // The flags are counted first: most passes do not pay off, and those cost no allocation.
  std::size_t flagCount = 0;
  WalkFlags(data, b, count, [&flagCount](std::uint8_t) { ++flagCount; });
  const std::size_t flagSection = kFlagHeaderSize + flagCount;
  if (flagSection > kMax24 || count > kMax24) return std::nullopt;
  // Accepted when the result is at most one byte longer than the data, or when it removes many.
  const std::size_t literalCount = length - count;
  const std::size_t resultSize = kHeaderSize + flagSection + literalCount;
  if (resultSize > length + 1 && count < kAlwaysAcceptCount) return std::nullopt;

  ByteVector out;
  out.reserve(resultSize);
  Put24(out, flagSection);
  out.push_back(b);
  Put24(out, count);
  out.resize(resultSize);
  std::uint8_t* flag = out.data() + kHeaderSize + kFlagHeaderSize;
  WalkFlags(data, b, count, [&flag](std::uint8_t value) { *flag++ = value; });
  std::uint8_t* literal = flag;
  for (const std::uint8_t value : data) {
    if (value != b) *literal++ = value;
  }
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
  ByteVector out;
  if (auto error = ExpandPassInto(data, maxOutput, out)) return *error;
  return out;
}

Result<ByteVector> ExpandData(std::span<const std::uint8_t> data, std::size_t maxOutput) {
  if (data.empty()) return Malformed("no data");
  const int passes = data.back();
  ByteVector current(data.begin(), data.end() - 1);
  ByteVector next;
  const std::size_t stageLimit = StageLimit(maxOutput);
  for (int pass = passes; pass > 0; --pass) {
    if (auto error = ExpandPassInto(current, pass == 1 ? maxOutput : stageLimit, next)) {
      return *error;
    }
    current.swap(next);
  }
  if (current.size() > maxOutput) {
    return Malformed("expands beyond " + std::to_string(maxOutput) + " bytes");
  }
  return current;
}

}  // namespace zr518
