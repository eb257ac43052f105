// SPDX-License-Identifier: GPL-3.0-or-later
// The channel list operations on whole channels: copy, paste, clear, delete (the channels after
// it move up) and insert (the channels from it move down). A channel moves with its record, its
// in-use and scan bits and its name.
#pragma once

#include <optional>
#include <string>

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

}  // namespace zr518
