// SPDX-License-Identifier: GPL-3.0-or-later
// zr518-cli commands that talk to a radio: read (clone the radio into a new data file), write
// (clone a data file into the radio), and the deviation tuning rows read into and written from a
// data file.
#pragma once

#include "cli/command.h"

namespace zr518::cli {

// read --port DEVICE --output FILE.dat [--retries N] [--turnaround-ms MS]
int RunRead(const CommandArgs& args);
// write --port DEVICE FILE.dat [--retries N] [--turnaround-ms MS]
int RunWrite(const CommandArgs& args);
// deviation read --port DEVICE FILE.dat [--retries N] [--turnaround-ms MS]
int RunDeviationRead(const CommandArgs& args);
// deviation write --port DEVICE FILE.dat [--retries N] [--turnaround-ms MS]
int RunDeviationWrite(const CommandArgs& args);

}  // namespace zr518::cli
