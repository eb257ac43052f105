// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/fleet_report.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

namespace zr518 {
namespace {

// Turns the results of the radios into CSV, JSON or an aligned table, all built from the same
// array of text fields. FieldsOf() makes that array for a radio and HeaderFields() cuts the column
// names out of kFleetReportHeader. Names and values meet by position only, so a changed column has
// to be changed alike in the header, in FieldsOf(), in kFields and in kNumber. Quoting and padding
// come last, separately for each format.
constexpr std::size_t kFields = 9;
using Fields = std::array<std::string, kFields>;

std::string VerifyWord(FleetRadio::Verify verify) {
  switch (verify) {
    case FleetRadio::Verify::Passed:
      return "ok";
    case FleetRadio::Verify::Failed:
      return "failed";
    case FleetRadio::Verify::NotRun:
      break;
  }
  return "skipped";
}

// Rounds to tenths of a second: 12345 ms gives "12.3".
std::string Seconds(qint64 ms) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(ms) / 1000.0);
  return buf;
}

// The fields of one radio in the order of the header, as text.
Fields FieldsOf(const FleetRadio& r, Language language) {
  // There are two results only: every state but Done counts as failed, so the report is meaningful
  // once the job has finished.
  return {std::to_string(r.unit),
          r.port.toStdString(),
          r.ident,
          r.backUp.toStdString(),
          std::to_string(r.rowsWritten),
          VerifyWord(r.verify),
          Seconds(r.elapsedMs),
          r.ok() ? "ok" : "failed",
          r.ok() ? std::string() : Render(r.cause, language)};
}

Fields HeaderFields() {
  Fields names;
  std::string header = kFleetReportHeader;
  for (std::size_t i = 0; i < kFields; ++i) {
    // Each pass cuts one name off the front. The last name has no comma after it, so find() gives
    // npos, substr() takes the whole rest and the header becomes empty.
    const std::size_t comma = header.find(',');
    names[i] = header.substr(0, comma);
    header = comma == std::string::npos ? std::string() : header.substr(comma + 1);
  }
  return names;
}

std::string CsvField(const std::string& text) {
  // Text without special characters goes out bare. Otherwise it is wrapped in quotes and its own
  // quotes are doubled: say "hi" becomes "say ""hi""".
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    // Where char is signed, the bytes of non-ASCII UTF-8 are negative and would pass for control
    // characters below; unsigned, they are copied as they are.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", u);
      out += buf;
    } else {
      out += c;
    }
  }
  return out + '"';
}

// Characters a terminal shows, for lining up columns: UTF-8 continuation bytes take no place.
std::size_t Width(const std::string& text) {
  // "é" is two bytes in UTF-8, 0xC3 and 0xA9; the second is a continuation byte, so the count is
  // 1.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

std::string FleetReportCsv(const std::vector<FleetRadio>& radios, Language language) {
  std::string out = std::string(kFleetReportHeader) + "\n";
  for (const FleetRadio& r : radios) {
    const Fields fields = FieldsOf(r, language);
    for (std::size_t i = 0; i < kFields; ++i) {
      if (i > 0) out += ',';
      out += CsvField(fields[i]);
    }
    out += '\n';
  }
  return out;
}

std::string FleetReportJson(const std::vector<FleetRadio>& radios, Language language) {
  const Fields names = HeaderFields();
  // unit, rows_written and seconds are numbers.
  constexpr std::array<bool, kFields> kNumber = {true,  false, false, false, true,
                                                 false, true,  false, false};
  std::string out = "[";
  for (std::size_t n = 0; n < radios.size(); ++n) {
    const Fields fields = FieldsOf(radios[n], language);
    out += n == 0 ? "\n  {" : ",\n  {";
    for (std::size_t i = 0; i < kFields; ++i) {
      if (i > 0) out += ", ";
      out += JsonString(names[i]) + ": " + (kNumber[i] ? fields[i] : JsonString(fields[i]));
    }
    out += '}';
  }
  // Without radios the array closes on its opening line, as "[]".
  return out + (radios.empty() ? "]\n" : "\n]\n");
}

std::optional<FleetReportFormat> FleetReportFormatFor(std::string_view fileName) {
  const auto endsWith = [fileName](std::string_view suffix) {
    // Must come first: for a name shorter than the suffix the subtraction below would wrap around.
    if (fileName.size() < suffix.size()) return false;
    const std::string_view end = fileName.substr(fileName.size() - suffix.size());
    return std::equal(end.begin(), end.end(), suffix.begin(), [](char a, char b) {
      // Only the name is lowered, so the suffixes passed in have to be lower case.
      return std::tolower(static_cast<unsigned char>(a)) == b;
    });
  };
  if (endsWith(".csv")) return FleetReportFormat::Csv;
  if (endsWith(".json")) return FleetReportFormat::Json;
  return std::nullopt;
}

std::string FleetReport(FleetReportFormat format, const std::vector<FleetRadio>& radios,
                        Language language) {
  return format == FleetReportFormat::Json ? FleetReportJson(radios, language)
                                           : FleetReportCsv(radios, language);
}

std::string FleetReportTable(const std::vector<FleetRadio>& radios, Language language) {
  std::vector<Fields> rows{HeaderFields()};
  for (const FleetRadio& r : radios) rows.push_back(FieldsOf(r, language));
  std::array<std::size_t, kFields> widths{};
  for (const Fields& row : rows) {
    for (std::size_t i = 0; i < kFields; ++i) widths[i] = std::max(widths[i], Width(row[i]));
  }
  std::string out;
  for (const Fields& row : rows) {
    std::string line;
    for (std::size_t i = 0; i < kFields; ++i) {
      line += row[i];
      // Two spaces separate the columns: a 5 wide text in an 8 wide column gets 3 + 2 = 5 spaces.
      if (i + 1 < kFields) line += std::string(widths[i] - Width(row[i]) + 2, ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + '\n';
  }
  return out;
}

}  // namespace zr518
