// SPDX-License-Identifier: GPL-3.0-or-later
// zr518-cli commands that work on data files only: new, info, dump, export-csv, import-csv,
// deviation show.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/command.h"
#include "model/radio_image.h"
#include "storage/safe_file.h"

namespace zr518::cli {

int RunNew(const CommandArgs& args);
int RunInfo(const CommandArgs& args);
int RunDump(const CommandArgs& args);
int RunExportCsv(const CommandArgs& args);
int RunImportCsv(const CommandArgs& args);
// deviation show FILE.dat: the deviation tuning tables as text.
int RunDeviationShow(const CommandArgs& args);
// Exit status 0 when the two images are equal, kExitDifferent when not, 2 on any failure.
int RunDiff(const CommandArgs& args);

// "-" for a file name: standard input or standard output.
inline constexpr std::string_view kStandardStream = "-";

// A file's bytes (standard input for "-"), refused beyond maxSize.
FileRead ReadInput(const std::string& path, std::size_t maxSize);
// Writes a file whole (standard output for "-"), or reports on standard error why not.
bool WriteOutputOrReport(const std::string& path, std::span<const std::uint8_t> bytes);

// Whether an output file can be written, known before any work: "-" (standard output) always
// can, any other name under the rules of CheckSaveTarget. Reports on standard error why not.
bool CheckOutputOrReport(const std::string& path);

// A command never writes over a file it takes from: when output names the same file as input
// (safe SameFile), reports so on standard error and returns false. "-" names no file.
bool DistinctOrReport(const std::string& output, std::string_view outputRole,
                      const std::string& input, std::string_view inputRole);

// Whatever went to standard output must have reached it; reports why not and returns false.
bool StandardOutputWrittenOrReport();

// Loads a data file (standard input for "-"), or reports on standard error why not ("Incorrect File
// Type.", or the system's reason the file could not be read) and gives nothing.
std::optional<RadioImage> LoadImageOrReport(const std::string& path);
// Saves atomically, or reports the system's reason on standard error and returns false.
bool SaveImageOrReport(const std::string& path, const RadioImage& image);

}  // namespace zr518::cli
