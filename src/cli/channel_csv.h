// SPDX-License-Identifier: GPL-3.0-or-later
// The channel list of an image as CSV, for zr518-cli export-csv and import-csv. Columns:
// Channel,RX,TX,Decode,Encode,Power,Scan,Name with the texts the channel grid shows in English.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "model/radio_image.h"
#include "model/result.h"

namespace zr518::cli {

// A channel list is a few kilobytes; anything far larger is not one.
inline constexpr std::size_t kMaxCsvSize = 1024 * 1024;

// A header line and one line per channel in use.
std::string ExportChannelsCsv(const RadioImage& image);

// Writes the channels listed in the CSV into the image; channels not listed keep what they hold,
// and a row whose RX field is empty empties its channel. Every row is checked before anything is
// written: on the first bad row the image is left untouched and the error's detail names the row
// and what is wrong with it.
Status ImportChannelsCsv(RadioImage& image, std::string_view csv);

}  // namespace zr518::cli
