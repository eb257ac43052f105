// SPDX-License-Identifier: GPL-3.0-or-later
// zr518-cli commands that work on data files only: new, info, dump, export-csv, import-csv,
// deviation show.
#pragma once

#include <optional>
#include <string>

#include "cli/command.h"
#include "model/radio_image.h"

namespace zr518::cli {

int RunNew(const CommandArgs& args);
int RunInfo(const CommandArgs& args);
int RunDump(const CommandArgs& args);
int RunExportCsv(const CommandArgs& args);
int RunImportCsv(const CommandArgs& args);
// deviation show FILE.dat: the deviation tuning tables as text.
int RunDeviationShow(const CommandArgs& args);

// Loads a data file, or reports on standard error why not ("Incorrect File Type.", or the
// system's reason the file could not be read) and gives nothing.
std::optional<RadioImage> LoadImageOrReport(const std::string& path);
// Saves atomically, or reports the system's reason on standard error and returns false.
bool SaveImageOrReport(const std::string& path, const RadioImage& image);

}  // namespace zr518::cli
