// SPDX-License-Identifier: GPL-3.0-or-later
// The channel list operations on whole channels: copy, paste, clear, delete (the channels after
// it move up) and insert (the channels from it move down), one channel or a block of them, and
// moving and sorting a block. A channel moves with its record, its in-use and scan bits and its
// name.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/radio_image.h"

namespace zr518 {

struct ChannelCopy {
  RadioImage::Row record{};
  bool scanned = false;
  std::string name;
};

// Nothing for an empty channel (not in use, or its first byte 0xFF).
std::optional<ChannelCopy> CopyChannel(const RadioImage& image, int channel);
// The copy becomes channel n, in use.
void PasteChannel(RadioImage& image, int channel, const ChannelCopy& copy);
// Channel n becomes empty: record 16 x 0xFF, not in use, not scanned, no name.
void ClearChannel(RadioImage& image, int channel);
// Channels n+1..128 move to n..127; channel 128 becomes empty.
void DeleteChannel(RadioImage& image, int channel);
// Whether Insert would push a channel out at the end: channel 128 is in use or holds a record
// the channel dialog has written (byte 14 not 0xFF).
bool InsertLosesLastChannel(const RadioImage& image);
// Channels n..127 move to n+1..128 (the old channel 128 is lost); channel n becomes empty.
void InsertChannel(RadioImage& image, int channel);

// --- Blocks of channels. The channels named are valid channel numbers in ascending order. ---

// A copied block: one entry per row, nothing for a row that was empty.
using ChannelBlock = std::vector<std::optional<ChannelCopy>>;

// The rows named, in order; empty when every one of them is empty (nothing to copy).
ChannelBlock CopyChannels(const RadioImage& image, std::span<const int> channels);
// The block from channel first down, an empty entry emptying its channel. A block that would
// run past channel 128 changes nothing: false.
bool PasteChannels(RadioImage& image, int first, const ChannelBlock& block);
void ClearChannels(RadioImage& image, std::span<const int> channels);
// Each channel named is taken out and the channels after it move up; as many empty channels
// come in at the end.
void DeleteChannels(RadioImage& image, std::span<const int> channels);
// Whether inserting count empty channels would push a channel out at the end (see
// InsertLosesLastChannel).
bool InsertLosesChannels(const RadioImage& image, int count);
// count empty channels at channel n; the channels from n move down, the last count are lost.
void InsertChannels(RadioImage& image, int channel, int count);
// Each channel named changes places with its neighbour above (step -1) or below (step +1) that
// is not named itself, so a block moves as one. Nothing moves, and false, when the block
// already touches channel 1 or 128.
bool MoveChannels(RadioImage& image, std::span<const int> channels, int step);

// A block as bytes, for the clipboard between windows and programs: exact, names and all.
std::string EncodeChannelBlock(const ChannelBlock& block);
// Nothing for bytes that are not a block EncodeChannelBlock wrote (of at most 128 rows).
std::optional<ChannelBlock> DecodeChannelBlock(std::string_view bytes);

enum class ChannelSortKey { Frequency, Name };
// The channels in the places named, reordered: channels in use by receive frequency, or by name
// (unnamed ones after the named), equal keys keeping their order; empty channels last.
void SortChannels(RadioImage& image, std::span<const int> channels, ChannelSortKey key);

}  // namespace zr518
