// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/codec.h"

#include <algorithm>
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
constexpr std::size_t kGroupSlots = 7;
constexpr std::size_t kLongestRun = 134;  // literals covered by the 0xFF flag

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

// Writes the flags of a pass that eliminates b from data (count of them) to flags, which has
// room for every flag, and returns how many it wrote. Literals need no walk: they are the other
// bytes, in order. The walk goes from one b to the next (memchr), so the literals between them
// cost nothing each: a group flag is due as soon as a group of seven positions holding a b is
// complete; a group without a b becomes a run, ended by the next b (a run flag) or after 134
// literals (0xFF, and counting restarts).
std::size_t WriteFlags(std::span<const std::uint8_t> data, std::uint8_t b, std::size_t count,
                       std::uint8_t* flags) {
  std::uint8_t* const first = flags;
  const std::uint8_t* pos = data.data();
  const std::uint8_t* const end = data.data() + data.size();
  std::size_t slot = 0;  // position in the current group, or literals counted so far in a run
  std::uint8_t bits = 0;
  for (std::size_t seen = 0; seen < count; ++seen) {
    const auto* next =
        static_cast<const std::uint8_t*>(std::memchr(pos, b, static_cast<std::size_t>(end - pos)));
    std::size_t literals = static_cast<std::size_t>(next - pos);
    pos = next + 1;
    if (bits != 0 && slot + literals >= kGroupSlots) {  // the literals complete the group
      *flags++ = bits;
      bits = 0;
      literals -= kGroupSlots - slot;
      slot = 0;
    }
    slot += literals;
    if (bits == 0) {  // in a run: every 134 literals make a 0xFF
      for (; slot >= kLongestRun; slot -= kLongestRun) *flags++ = kFullLiteralRun;
    }
    if (slot >= kGroupSlots) {  // the b ends a run
      *flags++ = static_cast<std::uint8_t>(0x80 + (slot - kGroupSlots));
      slot = 0;
    } else {
      bits = static_cast<std::uint8_t>(bits | (1u << (6 - slot)));
      if (++slot == kGroupSlots) {
        *flags++ = bits;
        bits = 0;
        slot = 0;
      }
    }
  }
  if (bits != 0) *flags++ = bits;
  return static_cast<std::size_t>(flags - first);
}

// One elimination pass over data into out (whose storage is reused); false when the pass does
// not pay off or its counts would not fit the 24-bit fields.
bool CompressPassInto(std::span<const std::uint8_t> data, ByteVector& out) {
  const std::size_t length = data.size();
  // The byte eliminated is the most frequent one, the higher value on equal counts: the one
  // with the largest count * 256 + value. Data shorter than the table is looked through instead
  // of the table (a value that does not occur has a key below 256 and never wins; 0xFF, count 0,
  // stands for empty data).
  std::array<std::size_t, 256> keys;
  for (std::size_t value = 0; value < keys.size(); ++value) keys[value] = value;
  for (const std::uint8_t value : data) keys[value] += 256;
  std::size_t best = 0xFF;
  if (length < keys.size()) {
    for (const std::uint8_t value : data) best = std::max(best, keys[value]);
  } else {
    best = std::ranges::max(keys);
  }
  const std::size_t count = best >> 8;
  const auto b = static_cast<std::uint8_t>(best);
  if (count > kMax24) return false;

  // Every flag but 0xFF holds at least one b, and a 0xFF stands for 134 literals.
  const std::size_t literalCount = length - count;
  const std::size_t flagRoom = count + literalCount / kLongestRun + 1;
  const std::size_t start = kHeaderSize + kFlagHeaderSize;
  out.resize(start + flagRoom + literalCount);
  const std::size_t flagCount = WriteFlags(data, b, count, out.data() + start);
  const std::size_t flagSection = kFlagHeaderSize + flagCount;
  if (flagSection > kMax24) return false;
  // Accepted when the result is at most one byte longer than the data, or when it removes many.
  const std::size_t resultSize = kHeaderSize + flagSection + literalCount;
  if (resultSize > length + 1 && count < kAlwaysAcceptCount) return false;

  std::uint8_t* header = out.data();
  for (const std::size_t value : {flagSection >> 16, flagSection >> 8, flagSection}) {
    *header++ = static_cast<std::uint8_t>(value);
  }
  *header++ = b;
  for (const std::size_t value : {count >> 16, count >> 8, count}) {
    *header++ = static_cast<std::uint8_t>(value);
  }
  // The literals: the runs between the b's, in order.
  std::uint8_t* literal = out.data() + start + flagCount;
  const std::uint8_t* pos = data.data();
  const std::uint8_t* const end = data.data() + data.size();
  while (pos != end) {
    const auto* next =
        static_cast<const std::uint8_t*>(std::memchr(pos, b, static_cast<std::size_t>(end - pos)));
    const std::uint8_t* stop = next ? next : end;
    std::memcpy(literal, pos, static_cast<std::size_t>(stop - pos));
    literal += stop - pos;
    pos = next ? next + 1 : end;
  }
  out.resize(resultSize);
  return true;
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
      if (run != kLongestRun) {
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
  ByteVector out;
  if (!CompressPassInto(data, out)) return std::nullopt;
  return out;
}

ByteVector CompressData(std::span<const std::uint8_t> data) {
  ByteVector current(data.begin(), data.end());
  ByteVector next;
  int passes = 0;
  // A 256th pass could not be recorded in the count byte, so it is never made.
  while (passes < kMaxPasses && CompressPassInto(current, next)) {
    current.swap(next);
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
