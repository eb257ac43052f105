// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/write_verify.h"

#include <cstdio>

#include "link/link_engine.h"

namespace zr518 {

// Compares a read-back with the image that was sent, over the rows the engine lists for a clone
// write, and shortens a list of rows to one line of hex runs.
std::vector<int> RowsNotWritten(const RadioImage& sent, const RadioImage& readBack) {
  std::vector<int> rows;
  for (const int row : LinkEngine::Rows(Conversation::CloneWrite)) {
    const auto r = static_cast<std::size_t>(row);
    if (sent.row(r) != readBack.row(r)) rows.push_back(row);
  }
  return rows;
}

std::string DescribeRows(const std::vector<int>& rows, std::size_t maxRuns) {
  auto hex = [](int row) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", static_cast<unsigned>(row) & 0xFFu);
    return std::string(buf);
  };
  std::string out;
  std::size_t runs = 0;
  for (std::size_t i = 0; i < rows.size();) {
    std::size_t last = i;
    while (last + 1 < rows.size() && rows[last + 1] == rows[last] + 1) ++last;
    // Checked before a run is added, so with maxRuns = 8 eight runs are printed whole and a ninth
    // turns into the dots.
    if (runs == maxRuns) {
      out += ", ...";
      break;
    }
    if (!out.empty()) out += ", ";
    out += hex(rows[i]);
    if (last > i) {
      out += '-';
      out += hex(rows[last]);
    }
    ++runs;
    i = last + 1;
  }
  return out;
}

}  // namespace zr518
