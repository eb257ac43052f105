// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/list_operations.h"

#include "model/channel_table.h"

namespace zr518 {

namespace {

void MoveChannel(RadioImage& image, int from, int to) {
  image.setRow(static_cast<std::size_t>(to), image.row(static_cast<std::size_t>(from)));
  SetChannelInUse(image, to, IsChannelInUse(image, from));
  SetChannelScanned(image, to, IsChannelScanned(image, from));
  SetChannelName(image, to, ChannelName(image, from));
}

}  // namespace

std::optional<ChannelCopy> CopyChannel(const RadioImage& image, int channel) {
  if (!IsValidChannel(channel) || !IsChannelInUse(image, channel) ||
      image.byte(ChannelAddress(channel)) == 0xFF)
    return std::nullopt;
  return ChannelCopy{image.row(static_cast<std::size_t>(channel)), IsChannelScanned(image, channel),
                     ChannelName(image, channel)};
}

void PasteChannel(RadioImage& image, int channel, const ChannelCopy& copy) {
  if (!IsValidChannel(channel)) return;
  image.setRow(static_cast<std::size_t>(channel), copy.record);
  SetChannelInUse(image, channel, true);
  SetChannelScanned(image, channel, copy.scanned);
  SetChannelName(image, channel, copy.name);
}

void ClearChannel(RadioImage& image, int channel) {
  EmptyChannel(image, channel, EmptiedBy::ListOperation);
}

void DeleteChannel(RadioImage& image, int channel) {
  if (!IsValidChannel(channel)) return;
  for (int i = channel; i < kChannelCount; ++i) MoveChannel(image, i + 1, i);
  EmptyChannel(image, kChannelCount, EmptiedBy::ListOperation);
}

bool InsertLosesLastChannel(const RadioImage& image) {
  return IsChannelInUse(image, kChannelCount) ||
         image.byte(ChannelAddress(kChannelCount) + rec::kSpare14) != 0xFF;
}

void InsertChannel(RadioImage& image, int channel) {
  if (!IsValidChannel(channel)) return;
  for (int i = kChannelCount - 1; i >= channel; --i) MoveChannel(image, i, i + 1);
  EmptyChannel(image, channel, EmptiedBy::ListOperation);
}

}  // namespace zr518
