// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/list_operations.h"

#include <algorithm>

#include "model/channel_table.h"

namespace zr518 {

namespace {

// Everything that belongs to one channel, as it is, whether in use or not.
struct ChannelState {
  // The flags and the name have accessors of their own beside the record row, so moving a channel
  // means carrying all four fields.
  RadioImage::Row record{};
  bool inUse = false;
  bool scanned = false;
  std::string name;
};

ChannelState TakeChannel(const RadioImage& image, int channel) {
  // The channel number is used directly as the row number, without an offset.
  return {image.row(static_cast<std::size_t>(channel)), IsChannelInUse(image, channel),
          IsChannelScanned(image, channel), ChannelName(image, channel)};
}

void PutChannel(RadioImage& image, int channel, const ChannelState& state) {
  image.setRow(static_cast<std::size_t>(channel), state.record);
  // The flag goes back as it was taken, so a channel out of use stays so after a move;
  // PasteChannel sets it instead.
  SetChannelInUse(image, channel, state.inUse);
  SetChannelScanned(image, channel, state.scanned);
  SetChannelName(image, channel, state.name);
}

void MoveChannel(RadioImage& image, int from, int to) {
  // This is a copy: the channel at from keeps its contents until the caller overwrites or empties
  // it.
  PutChannel(image, to, TakeChannel(image, from));
}

void SwapChannels(RadioImage& image, int a, int b) {
  // Channel a is saved first because the move overwrites it.
  const ChannelState first = TakeChannel(image, a);
  MoveChannel(image, b, a);
  PutChannel(image, b, first);
}

// A channel the grid shows: in use and with a receive frequency.
bool HoldsChannel(const ChannelState& state) { return state.inUse && state.record[0] != 0xFF; }

}  // namespace

std::optional<ChannelCopy> CopyChannel(const RadioImage& image, int channel) {
  // The range test comes first, so an invalid number is not used to address the image.
  if (!IsValidChannel(channel) || !IsChannelInUse(image, channel) ||
      image.byte(ChannelAddress(channel)) == 0xFF)
    return std::nullopt;
  return ChannelCopy{image.row(static_cast<std::size_t>(channel)), IsChannelScanned(image, channel),
                     ChannelName(image, channel)};
}

void PasteChannel(RadioImage& image, int channel, const ChannelCopy& copy) {
  if (!IsValidChannel(channel)) return;
  image.setRow(static_cast<std::size_t>(channel), copy.record);
  // A ChannelCopy has no in-use flag, since CopyChannel makes one just from channels in use.
  SetChannelInUse(image, channel, true);
  SetChannelScanned(image, channel, copy.scanned);
  SetChannelName(image, channel, copy.name);
}

void ClearChannel(RadioImage& image, int channel) {
  EmptyChannel(image, channel, EmptiedBy::ListOperation);
}

void DeleteChannel(RadioImage& image, int channel) {
  if (!IsValidChannel(channel)) return;
  // Ascending order matters: each channel is read before it is overwritten. Deleting 126 moves 127
  // to 126 and 128 to 127; the other way round, channel 128 would be copied into all of them.
  for (int i = channel; i < kChannelCount; ++i) MoveChannel(image, i + 1, i);
  // After the loop the last channel still has its old contents, which would otherwise stand there
  // twice.
  EmptyChannel(image, kChannelCount, EmptiedBy::ListOperation);
}

bool InsertLosesLastChannel(const RadioImage& image) { return InsertLosesChannels(image, 1); }

bool InsertLosesChannels(const RadioImage& image, int count) {
  // With count 3 this looks at channels 126..128. A count above 128 starts at channel 1, and a
  // count of 0 starts past the end and finds nothing.
  for (int n = std::max(1, kChannelCount - count + 1); n <= kChannelCount; ++n) {
    if (IsChannelInUse(image, n) || image.byte(ChannelAddress(n) + rec::kSpare14) != 0xFF)
      return true;
  }
  return false;
}

void InsertChannel(RadioImage& image, int channel) {
  if (!IsValidChannel(channel)) return;
  // Descending, the reverse of DeleteChannel, so that each channel is copied down before its own
  // place is overwritten. Inserting at 126 moves 127 to 128, then 126 to 127.
  for (int i = kChannelCount - 1; i >= channel; --i) MoveChannel(image, i, i + 1);
  EmptyChannel(image, channel, EmptiedBy::ListOperation);
}

ChannelBlock CopyChannels(const RadioImage& image, std::span<const int> channels) {
  ChannelBlock block;
  bool any = false;
  for (const int n : channels) {
    // An empty row keeps its entry, so that rows keep their spacing on paste. Channel numbers are
    // not kept: 5 and 9 copied together are pasted next to each other.
    block.push_back(CopyChannel(image, n));
    any = any || block.back().has_value();
  }
  if (!any) block.clear();
  return block;
}

bool PasteChannels(RadioImage& image, int first, const ChannelBlock& block) {
  // Checked before any write, so a paste happens in full or not at all. From channel 126 three
  // entries fit, ending at 128; four would reach 129 and are refused.
  if (!IsValidChannel(first) || first + static_cast<int>(block.size()) - 1 > kChannelCount)
    return false;
  int n = first;
  for (const std::optional<ChannelCopy>& copy : block) {
    if (copy) {
      PasteChannel(image, n, *copy);
    } else {
      ClearChannel(image, n);
    }
    ++n;
  }
  return true;
}

void ClearChannels(RadioImage& image, std::span<const int> channels) {
  for (const int n : channels) ClearChannel(image, n);
}

void DeleteChannels(RadioImage& image, std::span<const int> channels) {
  // From the last one up, so that the numbers of those still to go stay where they were.
  for (auto n = channels.rbegin(); n != channels.rend(); ++n) DeleteChannel(image, *n);
}

void InsertChannels(RadioImage& image, int channel, int count) {
  // The position stays the same, as each pass pushes the empty channels already inserted one
  // further down.
  for (int i = 0; i < count; ++i) InsertChannel(image, channel);
}

bool MoveChannels(RadioImage& image, std::span<const int> channels, int step) {
  if (channels.empty() || (step != -1 && step != 1)) return false;
  // The first and last entries stand for the whole list, which therefore must be ascending. min
  // and max leave just the edge in the direction of the move to be tested.
  if (channels.front() + std::min(step, 0) < 1 ||
      channels.back() + std::max(step, 0) > kChannelCount)
    return false;
  // Upwards from the top, downwards from the bottom: a neighbour that is passed travels on
  // past the rest of its block, so a block moves as one and scattered channels each move one.
  if (step < 0) {
    // Moving 3 and 4 up swaps 3 with 2, then 4 with 3: the old channel 2 ends at 4 and the block
    // stays together. In the opposite order it would land between them.
    for (const int n : channels) SwapChannels(image, n, n - 1);
  } else {
    for (auto n = channels.rbegin(); n != channels.rend(); ++n) SwapChannels(image, *n, *n + 1);
  }
  return true;
}

void SortChannels(RadioImage& image, std::span<const int> channels, ChannelSortKey key) {
  struct Entry {
    ChannelState state;
    Freq rx = 0;
  };
  std::vector<Entry> entries;
  entries.reserve(channels.size());
  // Every channel is taken out before the first one is written back, since the places written are
  // the same ones read.
  for (const int n : channels)
    entries.push_back({TakeChannel(image, n), Channel(image, n).rxFreq()});
  const auto before = [key](const Entry& a, const Entry& b) {
    const bool usedA = HoldsChannel(a.state);
    const bool usedB = HoldsChannel(b.state);
    if (usedA != usedB) return usedA;
    // Two empty channels count as equal; the stable sort then keeps their order.
    if (!usedA) return false;
    if (key == ChannelSortKey::Frequency) return a.rx < b.rx;
    if (a.state.name.empty() != b.state.name.empty()) return !a.state.name.empty();
    // Names compare by byte, not by number or alphabet: "CH10" comes before "CH2", and "B" before
    // "a".
    return a.state.name < b.state.name;
  };
  std::stable_sort(entries.begin(), entries.end(), before);
  for (std::size_t i = 0; i < entries.size(); ++i) PutChannel(image, channels[i], entries[i].state);
}

namespace {

// "ZR518CH1", then per row: 1 when it holds a channel, else 0; the 16 bytes of the record; 1
// when scanned; the name in 5 bytes, 0xFF after its end. An empty row is all zeros after its 0.
constexpr std::string_view kBlockMagic = "ZR518CH1";
constexpr std::size_t kNameBytes = 5;
// With 16-byte records a row is 23 bytes: the flag at 0, the record at 1..16, the scan flag at 17
// and the name at 18..22. Encoder and decoder both use these offsets.
constexpr std::size_t kBlockRowBytes = 1 + kRowSize + 1 + kNameBytes;

}  // namespace

std::string EncodeChannelBlock(const ChannelBlock& block) {
  std::string bytes(kBlockMagic);
  for (const std::optional<ChannelCopy>& copy : block) {
    std::string row(kBlockRowBytes, '\0');
    if (copy) {
      row[0] = 1;
      std::copy(copy->record.begin(), copy->record.end(), row.begin() + 1);
      row[1 + kRowSize] = copy->scanned ? 1 : 0;
      // A name over 5 bytes is cut and a shorter one filled up, so "AB" becomes 41 42 FF FF FF.
      std::string name = copy->name.substr(0, kNameBytes);
      name.resize(kNameBytes, '\xFF');
      std::copy(name.begin(), name.end(), row.begin() + 2 + kRowSize);
    }
    bytes += row;
  }
  return bytes;
}

std::optional<ChannelBlock> DecodeChannelBlock(std::string_view bytes) {
  if (!bytes.starts_with(kBlockMagic)) return std::nullopt;
  bytes.remove_prefix(kBlockMagic.size());
  // The length must be a whole number of rows: 46 bytes are two, 47 are refused. The magic alone
  // decodes to nothing, so an empty block does not come back as one.
  if (bytes.empty() || bytes.size() % kBlockRowBytes != 0 ||
      bytes.size() / kBlockRowBytes > static_cast<std::size_t>(kChannelCount))
    return std::nullopt;
  ChannelBlock block;
  for (std::size_t at = 0; at < bytes.size(); at += kBlockRowBytes) {
    const std::string_view row = bytes.substr(at, kBlockRowBytes);
    const auto flag = static_cast<unsigned char>(row[0]);
    const auto scanned = static_cast<unsigned char>(row[1 + kRowSize]);
    // One bad flag rejects the whole block, including rows already decoded, so that no partial
    // block gets out.
    if (flag > 1 || scanned > 1) return std::nullopt;
    if (flag == 0) {
      block.emplace_back();
      continue;
    }
    ChannelCopy copy;
    std::copy(row.begin() + 1, row.begin() + 1 + kRowSize, copy.record.begin());
    copy.scanned = scanned == 1;
    const std::string_view name = row.substr(2 + kRowSize, kNameBytes);
    // A name of full length has no 0xFF, and find then returns npos; the min turns that into 5.
    copy.name = std::string(name.substr(0, std::min(name.find('\xFF'), kNameBytes)));
    block.emplace_back(std::move(copy));
  }
  return block;
}

}  // namespace zr518
