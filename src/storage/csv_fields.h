// SPDX-License-Identifier: GPL-3.0-or-later
// The text of a channel list as a file holds it: quoted fields, records with their line numbers,
// the separator, and frequencies written as decimal MHz. Used by the channel list reader and
// writer only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/codes.h"
#include "storage/channel_csv.h"

namespace zr518::csv {

struct CsvRecord {
  int line = 0;
  std::vector<std::string> fields;
};

// A field as written: quoted when it holds a quote, a line break or the separator, or begins or
// ends with a blank.
std::string Quoted(const std::string& field, char separator);
char Lower(char c);
// Equal but for the case of ASCII letters.
bool SameText(std::string_view a, std::string_view b);
// Splits the text into records, or says why it cannot.
std::optional<std::vector<CsvRecord>> SplitCsv(std::string_view text, char separator,
                                               EntryProblem& problem);
// The separator of the file: ',', ';' or a tab.
char DetectSeparator(std::string_view text);
// A decimal number of MHz in units of 10 Hz; maxDigits bounds the whole part.
std::optional<Freq> ParseMHz(const std::string& text, int maxDigits = 4);
// "146.520000": six decimals, as the generic layout writes frequencies.
std::string SixDecimals(Freq f);

}  // namespace zr518::csv
