// SPDX-License-Identifier: GPL-3.0-or-later
// zr518-cli commands that talk to a radio: read (clone the radio into a new data file) and write
// (clone a data file into the radio).
#pragma once

#include "cli/command.h"

namespace zr518::cli {

// read --port DEVICE --output FILE.dat [--retries N] [--turnaround-ms MS]
int RunRead(const CommandArgs& args);
// write --port DEVICE FILE.dat [--retries N] [--turnaround-ms MS]
int RunWrite(const CommandArgs& args);

}  // namespace zr518::cli
