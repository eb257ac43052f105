// SPDX-License-Identifier: GPL-3.0-or-later
// The text of a channel list as a file holds it: quoted fields, records with their line numbers,
// the separator, and frequencies written as decimal MHz. Used by the channel list reader and
// writer only.
#pragma once

#include <forward_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/codes.h"
#include "storage/channel_csv.h"

namespace zr518::csv {

// A record's fields are views into the text split, or into a copy the records keep (a quoted
// field with a doubled quote): they live as long as both.
struct CsvRecord {
  int line = 0;
  std::vector<std::string_view> fields;
};
struct CsvRecords {
  std::vector<CsvRecord> records;
  std::forward_list<std::string> copies;  // nodes never move: views into them stay valid
};

// A field as written: quoted when it holds a quote, a line break or the separator, or begins or
// ends with a blank.
std::string Quoted(const std::string& field, char separator);
char Lower(char c);
// Equal but for the case of ASCII letters.
bool SameText(std::string_view a, std::string_view b);
// Splits the text into records, or says why it cannot. The records view the text.
std::optional<CsvRecords> SplitCsv(std::string_view text, char separator, EntryProblem& problem);
// The separator of the file: ',', ';' or a tab.
char DetectSeparator(std::string_view text);
// A decimal number of MHz in units of 10 Hz; maxDigits bounds the whole part.
std::optional<Freq> ParseMHz(std::string_view text, int maxDigits = 4);
// "146.520000": six decimals, as the generic layout writes frequencies.
std::string SixDecimals(Freq f);

}  // namespace zr518::csv
