// SPDX-License-Identifier: GPL-3.0-or-later
// zr518-cli as a child process, run as a user runs it: its exit status and what it printed.
// One runner for every test that starts the CLI; the Qt-speaking end-to-end tests get the same
// run with their arguments and output as QStrings.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace zr518::test {

// The executable under test: build/zr518-cli.
std::string CliPath();

struct RunResult {
  int status = -1;  // the exit status; -1: it did not start, was killed or did not end in time
  std::string out;  // standard output, unless it went to a file
  std::string err;
  std::vector<std::string> errLines() const;
};

struct RunOptions {
  std::string stdoutFile{};   // standard output goes there instead of being captured (a device)
  std::string stdinFile{};    // what standard input reads: nothing without it
  std::string folder{};       // the command's current folder: the test process's without it
  int interruptAfterMs = -1;  // >= 0: SIGINT (Ctrl+C) after so many ms, unless it has ended
};

RunResult SpawnCli(const std::vector<std::string>& args, const RunOptions& options = {});

struct CliRun {
  int exitCode = -1;  // -1: it did not start, crashed or did not end in time
  QString out;
  QString err;
};

// SpawnCli for the tests that speak Qt.
CliRun RunCli(const QStringList& args, int interruptAfterMs = -1);

}  // namespace zr518::test
