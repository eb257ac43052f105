// SPDX-License-Identifier: GPL-3.0-or-later
// The channel list as a CSV file. Columns: Channel,RX,TX,Decode,Encode,Power,Scan,Name with the
// texts the channel grid shows in English. This is only the file format: reading gives channel
// entries and says what is wrong with the text; whether an entry fits the band and how it is
// stored are the editing rules' (ImportChannelEntries in edit/channel_rules.h).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/channel_table.h"
#include "model/radio_image.h"

namespace zr518 {

// A channel list is a few kilobytes; anything far larger is not one.
inline constexpr std::size_t kMaxCsvSize = 1024 * 1024;

// A header line and one line per channel in use, in channel order.
std::string WriteChannelCsv(const RadioImage& image);

struct ChannelCsv {
  std::vector<ChannelEntry> entries;  // in the order of the file, each with its line
  // The first thing wrong with the text, as one line "line N: what" (fields escaped and cut);
  // when set, entries holds nothing.
  std::optional<std::string> problem;
};

// Reads RFC 4180 text (quoted fields may hold commas, doubled quotes and line breaks; a byte
// order mark, blank lines, a header line and a missing Name column are allowed). Every line is
// checked: the channel number, the frequency, tone, power and scan texts, and that no channel is
// listed twice. An empty RX field stands for an emptied channel, an empty TX for simplex, an
// empty tone for none, an empty Power for "keep", an empty Scan for no.
ChannelCsv ReadChannelCsv(std::string_view text);

}  // namespace zr518
