// SPDX-License-Identifier: GPL-3.0-or-later
// zr518-cli commands that talk to a radio: read (clone the radio into a new data file), write
// (clone a data file into the radio), and the deviation tuning rows read into and written from a
// data file.
#pragma once

#include <csignal>
#include <iterator>
#include <optional>
#include <string_view>

#include "cli/command.h"

namespace zr518::cli {

// Ctrl+C, a kill or a closed terminal (SIGHUP) ends a transfer as Cancel does, for the time the
// object lives: the signal only raises a flag the event loop looks at. A signal the command's
// parent set to be ignored (nohup) stays ignored; the handlers before come back after. On a
// Windows console the same for Ctrl+C, Ctrl+Break and closing the console window.
class InterruptGuard {
 public:
  InterruptGuard();
  ~InterruptGuard();
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;
  static bool interrupted();

 private:
#ifndef _WIN32
  static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
  struct sigaction previous_[std::size(kSignals)] = {};
#endif
};

// The whole number value of option (0..1000; fallback when not given), or a usage error.
std::optional<int> ParseCount(const CommandArgs& args, std::string_view option, int fallback,
                              int& status);

// read --port DEVICE --output FILE.dat [--retries N] [--turnaround-ms MS]
int RunRead(const CommandArgs& args);
// write --port DEVICE FILE.dat [--retries N] [--turnaround-ms MS]
int RunWrite(const CommandArgs& args);
// deviation read --port DEVICE FILE.dat [--retries N] [--turnaround-ms MS]
int RunDeviationRead(const CommandArgs& args);
// deviation write --port DEVICE FILE.dat [--retries N] [--turnaround-ms MS]
int RunDeviationWrite(const CommandArgs& args);

}  // namespace zr518::cli
