// SPDX-License-Identifier: GPL-3.0-or-later
// zr518-cli fleet write: one data file, or a master radio, into many radios at once, with a
// report of what became of each.
#pragma once

#include <string_view>

#include "cli/command.h"

namespace zr518::cli {

// Holds the option help of the fleet command and declares the function that runs it. The command
// table in main.cpp stores both in one entry: COMMAND --help prints this text below the synopsis,
// and any other use parses the words by the entry's option lists before calling RunFleetWrite. The
// text is printed as it stands, so it carries its own line ends, the last one included. Its ranges
// and defaults repeat by hand what the parsing code enforces, such as 0..99999 and 1 for
// --first-unit, so a change in one place needs the same change in the other.
inline constexpr std::string_view kFleetWriteDetails =
    "  FILE.dat             data file to send (or --from-port); it is never changed\n"
    "  --port DEVICE        a port with a radio; give it once per radio, in the order of\n"
    "                       their unit numbers (sim:1, sim:2, ... are simulated radios)\n"
    "  --ports auto         every programming cable plugged in: the USB serial adapters with a\n"
    "                       chip the cable rule names\n"
    "  --from-port DEVICE   read the master radio on DEVICE once and write its image instead of\n"
    "                       a file; when that read fails nothing is written\n"
    "  --backup-dir DIR     read each radio first and keep it in DIR as\n"
    "                       ZR518-backup-DATE_TIME-PORT-unitNN.dat; a radio whose back-up fails\n"
    "                       gets nothing written\n"
    "  --no-verify          do not read each radio back after its write (the read-back compares\n"
    "                       the rows written and names any that differ)\n"
    "  --message TEMPLATE   each radio's embedded message: {n} is its unit number, {n:0W} the\n"
    "                       number with zeros up to W digits (UNIT {n:02} gives UNIT 07); a\n"
    "                       message that does not fit the radio's 16 characters stops the job\n"
    "                       before anything is sent\n"
    "  --first-unit N       the first unit number (0..99999, default 1)\n"
    "  --keep-going         dealer mode: watch the ports and program each radio that answers\n"
    "                       as the next unit, until --count N radios are done (0 or none: until\n"
    "                       Ctrl+C); a radio must leave its port before the next one is taken\n"
    "  --report FILE        write the report as CSV (.csv, header unit,port,ident,backup,\n"
    "                       rows_written,verify,seconds,result,cause) or JSON (.json)\n"
    "  --retries N          start a failed conversation again, up to N times per radio and\n"
    "                       conversation (0..1000, default 0)\n"
    "  --turnaround-ms MS   pause after each reply and after End (0..1000, default 20)\n"
    "A failing radio never stops the others. Progress goes to standard error (one line per\n"
    "radio, updated in place on a terminal), the report as a table to standard output.\n"
    "Exit status 0 when every radio succeeded, 2 when any failed, 1 for a usage error.\n";

// fleet write FILE.dat --port P1 --port P2 ... [options]
int RunFleetWrite(const CommandArgs& args);

}  // namespace zr518::cli
