// SPDX-License-Identifier: GPL-3.0-or-later
// zr518-cli as a child process for the end-to-end tests: its exit status and what it printed.
#pragma once

#include <QString>
#include <QStringList>

namespace zr518::test {

struct CliRun {
  int exitCode = -1;  // -1: it did not start, crashed or did not end in time
  QString out;
  QString err;
};

// Runs zr518-cli with args to its end. interruptAfterMs >= 0: sends it SIGINT (Ctrl+C) after so
// many milliseconds, unless it has ended by then.
CliRun RunCli(const QStringList& args, int interruptAfterMs = -1);

}  // namespace zr518::test
