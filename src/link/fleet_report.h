// SPDX-License-Identifier: GPL-3.0-or-later
// What a fleet job did, radio by radio: as CSV, as JSON with the same fields, and as a table for
// a terminal. Texts are in the language given (the command-line tool's is English).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/fleet_job.h"
#include "model/text_table.h"

namespace zr518 {

// The header of the CSV report, and the names of the JSON report's fields in this order.
inline constexpr char kFleetReportHeader[] =
    "unit,port,ident,backup,rows_written,verify,seconds,result,cause";

// One line per radio after the header; a field with a comma, a quote or a line break is quoted.
std::string FleetReportCsv(const std::vector<FleetRadio>& radios, Language language);
// An array of one object per radio: unit, rows_written and seconds as numbers, the rest strings.
std::string FleetReportJson(const std::vector<FleetRadio>& radios, Language language);
enum class FleetReportFormat { Csv, Json };

// The format a report file's name asks for by its suffix, ".csv" or ".json" in any case; nothing
// for another name.
std::optional<FleetReportFormat> FleetReportFormatFor(std::string_view fileName);
// The report as a file of that format holds it.
std::string FleetReport(FleetReportFormat format, const std::vector<FleetRadio>& radios,
                        Language language);

// Aligned columns with a heading line, for reading.
std::string FleetReportTable(const std::vector<FleetRadio>& radios, Language language);

}  // namespace zr518
