// SPDX-License-Identifier: GPL-3.0-or-later
// The channel list as a CSV file, in the generic layout other programming programs exchange:
// columns found by their header name (Location, Name, Frequency, Duplex, Offset, Tone, rToneFreq,
// cToneFreq, DtcsCode, DtcsPolarity, RxDtcsCode, CrossMode, Mode, TStep, Skip, Power, Comment,
// and this radio's own BCL, VOX, Option, BeatShift and TxStop at the end). The older layout
// Channel,RX,TX,Decode,Encode,Power,Scan,Name is still read when its header (or no header) is
// seen. This is only the file format: reading gives channel entries and says what is wrong with
// the text; whether an entry fits the band and how it is stored are the editing rules'
// (edit/channel_rules.h).
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/channel_table.h"
#include "model/radio_image.h"

namespace zr518 {

// A channel list is a few kilobytes; anything far larger is not one.
inline constexpr std::size_t kMaxCsvSize = 1024 * 1024;

// The columns written, in this order.
inline constexpr std::string_view kChannelCsvHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE,BCL,VOX,"
    "Option,BeatShift,TxStop";

// A header line and one line per channel in use, in channel order. Reading what this writes and
// storing it gives the same bytes back.
std::string WriteChannelCsv(const RadioImage& image);
// The same for the channels named (those in use among them), with separator between the fields
// (',' or ';' for a file, a tab for the clipboard as spreadsheets read it).
std::string WriteChannelList(const RadioImage& image, std::span<const int> channels,
                             char separator);

// Reads RFC 4180 text separated by ',', ';' or tabs (quoted fields may hold separators, doubled
// quotes and line breaks; a byte order mark, CR LF line ends, blank lines and a trailing empty
// field are allowed). Every row is checked in one pass, so a file with problems is named in full.
ChannelList ReadChannelCsv(std::string_view text);

}  // namespace zr518
