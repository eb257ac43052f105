// SPDX-License-Identifier: GPL-3.0-or-later
// zr518-cli: data files and radio transfers from the command line. main() only parses the
// command line and dispatches through the command table; the commands live beside it.
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/command.h"
#include "cli/file_commands.h"
#include "cli/fleet_command.h"
#include "cli/radio_commands.h"
#include "storage/safe_file.h"
#include "version.h"

namespace zr518::cli {
namespace {

// To add a command, add its entry here (options listed take a value; "required" must be given).
// NOLINTNEXTLINE(readability-function-size): a table of data, made on first use, not steps.
const std::vector<Command>& Commands() {
  // clang-format off
  static const std::vector<Command> kCommands = {
      {"new", "new --band CODE --output FILE.dat",
       "write a data file holding the default image of band CODE (0..4)",
       {"--band", "--output"}, {"--band", "--output"}, 0, 0, false, RunNew},
      {"info", "info FILE.dat",
       "show the model, band, channels in use, embedded message and VFO of a data file",
       {}, {}, 1, 1, false, RunInfo},
      {"dump", "dump FILE.dat", "print the 4096 image bytes as 256 rows of 16 in hexadecimal",
       {}, {}, 1, 1, false, RunDump},
      {"export-csv", "export-csv FILE.dat [--output FILE.csv]",
       "write the channels in use as CSV (to standard output without --output)",
       {"--output"}, {}, 1, 1, false, RunExportCsv,
       "The generic layout other programming programs read and write, one line per channel in\n"
       "use: Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,\n"
       "DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,\n"
       "DVCODE (written empty), then this radio's own BCL,VOX,Option,BeatShift,TxStop.\n"
       "Frequencies in MHz with six decimals, the simplest Duplex (+ or - and Offset, off for a\n"
       "channel that may not transmit) and Tone mode (Tone, TSQL, DTCS or Cross with CrossMode),\n"
       "Mode FM or NFM, TStep 6.25 for a channel on the 6.25 kHz raster, Skip S for a channel not\n"
       "scanned, Power High/Mid/Low. import-csv reads back exactly what this writes.\n"
       "FILE.dat may be - for standard input, and FILE.csv - for standard output.\n"},
      {"import-csv",
       "import-csv FILE.dat CHANNELS.csv --output NEW.dat [--replace] [--skip-invalid]",
       "write the channels of a CSV list into a copy of a data file",
       {"--output"}, {"--output"}, 2, 2, false, RunImportCsv,
       "CHANNELS.csv: the generic layout of export-csv, its columns found by their header names\n"
       "(any order, unknown columns ignored, , or ; between fields), or the older layout\n"
       "Channel,RX,TX,Decode,Encode,Power,Scan,Name. Location and Frequency are needed; tones may\n"
       "be written 67, 67.0, 023 or D023N; names are upper-cased and longer ones cut to 5 letters\n"
       "with a warning. A listed channel gets the row's values as the channel grid would store\n"
       "them (a row without Frequency empties it); what a row does not give (Power, Mode, BCL, ...)\n"
       "keeps what the channel has. Frequencies must lie in the band: RX on the 5 or 6.25 kHz\n"
       "raster, TX on the one the grid chooses for that RX (6.25 kHz when RX lies on both and TStep\n"
       "is 6.25, 12.5 or 37.5). Every problem is named (line, column, value, why); with any, nothing\n"
       "is written. FILE.dat is not changed.\n"
       "  --replace       empty every channel the list does not name, so that an exported and\n"
       "                  edited list comes back exactly (without it, those channels stay)\n"
       "  --skip-invalid  leave out the rows with problems and import the others\n"
       "FILE.dat or CHANNELS.csv may be - for standard input, NEW.dat - for standard output.\n",
       {"--replace", "--skip-invalid"}},
      {"diff", "diff A.dat B.dat", "show how two data files differ, channel by channel and field by field",
       {}, {}, 2, 2, false, RunDiff,
       "One line per difference: \"channel 5: RX 145.50000 -> 145.52500\", a channel that became\n"
       "used or empty with all its fields, then the VFO (\"VFO: step 5K -> 12.5K\"), then every\n"
       "other 16-byte row that differs as two lines of hexadecimal (\"row C90: ...\" and \"-> ...\").\n"
       "Stored bytes no field shows (an empty channel's record) are shown as hexadecimal too, so\n"
       "no output means the files hold the same image. One of the files may be - for standard\n"
       "input.\n"
       "Exit status, as with diff(1): 0 the images are the same, 1 they differ, 2 trouble (a file\n"
       "that cannot be read, or a usage error).\n",
       {}, kExitFailure},
      {"read", "read --port DEVICE --output FILE.dat [--retries N] [--turnaround-ms MS]",
       "clone the radio into a new data file (DEVICE: /dev/ttyUSB0, COM1, sim: for the "
       "simulated radio)",
       {"--port", "--output", "--retries", "--turnaround-ms"}, {"--port", "--output"}, 0, 0, true,
       RunRead,
       "  --port DEVICE       serial port: a device path (/dev/ttyUSB0), a name under /dev\n"
       "                      (ttyUSB0), COM1.. (/dev/ttyS0..), or sim: for the simulated radio\n"
       "  --output FILE.dat   data file to create; written only when the whole read has\n"
       "                      succeeded, an existing file stays as it was otherwise\n"
       "  --retries N         start again from the handshake after a failed exchange, up to N\n"
       "                      times (0..1000, default 0)\n"
       "  --turnaround-ms MS  pause after each reply and after End (0..1000, default 20, what\n"
       "                      the radio expects)\n"
       "A progress bar goes to standard error when it is a terminal.\n"},
      {"write",
       "write --port DEVICE FILE.dat [--backup BACKUP.dat] [--verify] [--retries N] "
       "[--turnaround-ms MS]",
       "clone a data file into the radio (rows 0x81-0x90 and 0xFE-0xFF stay as the radio has them)",
       {"--port", "--backup", "--retries", "--turnaround-ms"}, {"--port"}, 1, 1, true, RunWrite,
       "  FILE.dat            data file to send; nothing is sent when its VFO record is unusable\n"
       "                      or the radio's identification differs from its model block\n"
       "  --port DEVICE       serial port: a device path (/dev/ttyUSB0), a name under /dev\n"
       "                      (ttyUSB0), COM1.. (/dev/ttyS0..), or sim: for the simulated radio\n"
       "  --backup BACKUP.dat read the whole radio first and keep it in BACKUP.dat; when that\n"
       "                      read or the saving fails, nothing is written\n"
       "  --verify            read the radio back after the write and compare the rows written;\n"
       "                      rows that differ are named and the command fails\n"
       "  --retries N         start again from the handshake after a failed exchange, up to N\n"
       "                      times (0..1000, default 0), for each transfer\n"
       "  --turnaround-ms MS  pause after each reply and after End (0..1000, default 20, what\n"
       "                      the radio expects)\n"
       "A progress bar goes to standard error when it is a terminal.\n",
       {"--verify"}},
      {"deviation read",
       "deviation read --port DEVICE FILE.dat [--accept-model] [--retries N] [--turnaround-ms MS]",
       "read the radio's deviation tuning (rows 0x81-0x8A) into a data file",
       {"--port", "--retries", "--turnaround-ms"}, {"--port"}, 1, 1, true, RunDeviationRead,
       "  FILE.dat            data file whose rows 0x81-0x8A and model digit (0xD06) take what\n"
       "                      the radio holds; replaced only when the whole read has succeeded,\n"
       "                      it stays exactly as it was otherwise\n"
       "  --accept-model      take the radio's model digit when it differs from the file's;\n"
       "                      without it such a read changes nothing and fails\n"
       "  --port DEVICE       serial port: a device path (/dev/ttyUSB0), a name under /dev\n"
       "                      (ttyUSB0), COM1.. (/dev/ttyS0..), or sim: for the simulated radio\n"
       "  --retries N         start again from the handshake after a failed exchange, up to N\n"
       "                      times (0..1000, default 0)\n"
       "  --turnaround-ms MS  pause after each reply and after End (0..1000, default 20, what\n"
       "                      the radio expects)\n"
       "A progress bar goes to standard error when it is a terminal.\n",
       {"--accept-model"}},
      {"deviation write", "deviation write --port DEVICE FILE.dat [--retries N] [--turnaround-ms MS]",
       "write the deviation tuning (rows 0x81-0x8A) of a data file into the radio",
       {"--port", "--retries", "--turnaround-ms"}, {"--port"}, 1, 1, true, RunDeviationWrite,
       "  FILE.dat            data file whose rows 0x81-0x8A are sent, and nothing else; nothing\n"
       "                      is sent when the radio's identification differs from its model\n"
       "                      block (0xD00-0xD06)\n"
       "  --port DEVICE       serial port: a device path (/dev/ttyUSB0), a name under /dev\n"
       "                      (ttyUSB0), COM1.. (/dev/ttyS0..), or sim: for the simulated radio\n"
       "  --retries N         start again from the handshake after a failed exchange, up to N\n"
       "                      times (0..1000, default 0)\n"
       "  --turnaround-ms MS  pause after each reply and after End (0..1000, default 20, what\n"
       "                      the radio expects)\n"
       "A progress bar goes to standard error when it is a terminal.\n"},
      {"fleet write",
       "fleet write FILE.dat (--port DEVICE... | --ports auto) [--from-port DEVICE] "
       "[--backup-dir DIR] [--no-verify] [--message TEMPLATE] [--first-unit N] "
       "[--keep-going [--count N]] [--report FILE.csv|FILE.json] [--retries N]",
       "write one data file (or a master radio) into many radios at once, each backed up, "
       "personalised, written and verified",
       {"--port", "--ports", "--from-port", "--backup-dir", "--message", "--first-unit", "--count",
        "--report", "--retries", "--turnaround-ms"},
       {}, 0, 1, true, RunFleetWrite, kFleetWriteDetails, {"--no-verify", "--keep-going"},
       kExitUsage, {"--port"}},
      {"deviation show", "deviation show FILE.dat",
       "show the deviation tuning of a data file: tones and values per band segment, DQT value",
       {}, {}, 1, 1, false, RunDeviationShow},
  };
  // clang-format on
  return kCommands;
}

// group: "deviation " for the commands of that group only, empty for the whole help.
void PrintHelp(const std::string& group = {}) {
  // The group ends in a space, so it can be printed directly in front of COMMAND and also serves
  // as the prefix that selects the group's entries.
  if (!group.empty()) {
    std::printf("usage: %s %sCOMMAND [ARGUMENTS]\n\nCommands:\n", kProgram.data(), group.c_str());
  } else {
    std::printf("usage: %s COMMAND [ARGUMENTS]\n", kProgram.data());
    std::printf("Command-line tool of the ZR518 radio programming software.\n\nCommands:\n");
  }
  for (const Command& command : Commands()) {
    // Every name starts with an empty string, so the whole help lists all commands through the
    // same test.
    if (!command.name.starts_with(group)) continue;
    // A string_view need not end in a zero byte, so its length is passed as the precision, which
    // printf expects as an int.
    std::printf("  %s %.*s\n      %.*s\n", kProgram.data(),
                static_cast<int>(command.synopsis.size()), command.synopsis.data(),
                static_cast<int>(command.description.size()), command.description.data());
  }
  if (!group.empty()) {
    std::printf("\n%s %sCOMMAND --help shows a command's options.\n", kProgram.data(),
                group.c_str());
    return;
  }
  std::printf(
      "\nBand codes: 0 136-174 MHz, 1 350-390 MHz, 2 400-470 MHz, 3 400-480 MHz, 4 430-520 MHz.\n"
      "Options: --help, --version; COMMAND --help shows a command's options. An option's value\n"
      "may also be given as --option=VALUE; -o FILE is short for --output FILE and -p DEVICE\n"
      "for --port DEVICE.\n"
      "Exit status: 0 success, 1 usage error, 2 any other failure (reason on standard error);\n"
      "diff: 0 same, 1 different, 2 trouble.\n");
}

// For errors found before a command is known; after that UsageError takes the command itself. The
// message may quote a word from the command line, so it goes through OneLine. The exit status is
// returned so that the caller can report and return in one statement.
int GeneralUsageError(const std::string& message) {
  std::fprintf(stderr, "%s: %s\nusage: %s COMMAND [ARGUMENTS] (see %s --help)\n", kProgram.data(),
               OneLine(message).c_str(), kProgram.data(), kProgram.data());
  return kExitUsage;
}

// Parse asks this of a command's flags, options and repeatable lists, which hold a handful of
// names each, so a linear search is enough.
bool Contains(const std::vector<std::string_view>& list, std::string_view item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// The short forms: "-o FILE" or "-oFILE" for --output, "-p DEVICE" for --port.
struct ShortOption {
  // Compared with the character right after the single dash.
  char letter;
  // The long name, dashes included, that takes the letter's place. Parse then looks it up in the
  // command's own lists, so "dump -p X" is refused as an unknown option '--port'.
  std::string_view name;
};
constexpr ShortOption kShortOptions[] = {{'o', "--output"}, {'p', "--port"}};

// "-oFILE" -> "--output=FILE", "-o" -> "--output"; any other word as it is.
std::string LongForm(const std::string& word) {
  // Leaves alone an empty word, the "-" that stands for a standard stream, the "--" that ends the
  // options, and words already in long form.
  if (word.size() < 2 || word[0] != '-' || word[1] == '-') return word;
  for (const ShortOption& option : kShortOptions) {
    if (word[1] != option.letter) continue;
    std::string name(option.name);
    // Everything after the letter is the value, even with an equals sign in it: "-oa=b.dat"
    // becomes "--output=a=b.dat", and Parse splits that at the first sign into --output and
    // "a=b.dat".
    return word.size() == 2 ? name : name + "=" + word.substr(2);
  }
  // An unknown letter is passed on unchanged, so that Parse names it in its error just as it was
  // typed.
  return word;
}

// Parses the words after the command name, or reports a usage error.
std::unique_ptr<CommandArgs> Parse(const Command& command, const std::vector<std::string>& words,
                                   int& status) {
  // The transparent comparison std::less<> lets the check for required options search with a
  // string_view without building a string.
  std::map<std::string, std::string, std::less<>> options;
  CommandArgs::Lists lists;
  std::vector<std::string> operands;
  bool onlyOperands = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // After "--" a word is no longer expanded, so a file called "-old.dat" keeps its name rather
    // than being read as the short option -o.
    const std::string word = onlyOperands ? words[i] : LongForm(words[i]);
    // A lone "-" is shorter than two characters and so counts as an operand, which lets it name
    // standard input.
    if (onlyOperands || word.size() < 2 || word[0] != '-') {
      operands.push_back(word);
      continue;
    }
    // Must come before the option lookup, which would refuse "--" as an unknown option. The word
    // itself is not kept as an operand.
    if (word == "--") {
      onlyOperands = true;
      continue;
    }
    // Without an equals sign find gives npos, and substr(0, npos) is then the whole word.
    const auto equals = word.find('=');
    const std::string name = word.substr(0, equals);
    if (Contains(command.flags, name)) {
      if (equals != std::string::npos) {
        status = UsageError(command, "option " + name + " takes no value");
        return nullptr;
      }
      // emplace does not replace an entry that exists and reports false, which is how a repeated
      // flag is noticed. A flag is stored with an empty value, which an option that takes a value
      // can never have, as those are refused below.
      if (!options.emplace(name, std::string()).second) {
        status = UsageError(command, "option " + name + " is given twice");
        return nullptr;
      }
      continue;
    }
    if (!Contains(command.options, name)) {
      status = UsageError(command, "unknown option '" + name + "'");
      return nullptr;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = word.substr(equals + 1);
    } else if (i + 1 < words.size()) {
      // The next word is taken as the value whatever it looks like, so "--output -" works.
      // Advancing i keeps the loop from reading that word again as an operand or an option.
      value = words[++i];
    } else {
      status = UsageError(command, "option " + name + " needs a value");
      return nullptr;
    }
    // Catches both "--output=" and an empty word given as the value.
    if (value.empty()) {
      status = UsageError(command, "option " + name + " needs a value");
      return nullptr;
    }
    // A repeatable option is kept twice: lists holds every value in the order given, while options
    // keeps the first. After "--port sim:1 --port sim:2" the list has both and the map has sim:1.
    // The map entry also lets a repeatable option satisfy the check for required ones.
    if (Contains(command.repeatable, name)) lists[name].push_back(value);
    if (!options.emplace(name, value).second && !Contains(command.repeatable, name)) {
      status = UsageError(command, "option " + name + " is given twice");
      return nullptr;
    }
  }
  // Checked after all words have been read, so options may stand before, between or after the file
  // names.
  for (std::string_view required : command.required) {
    if (options.find(required) == options.end()) {
      status = UsageError(command, "option " + std::string(required) + " is missing");
      return nullptr;
    }
  }
  const int count = static_cast<int>(operands.size());
  if (count < command.minOperands) {
    status = UsageError(command, "a file name is missing");
    return nullptr;
  }
  if (count > command.maxOperands) {
    // With more operands than allowed, index maxOperands is the first surplus one: for a command
    // that takes a single file, "a.dat b.dat" names 'b.dat'.
    status = UsageError(command, "unexpected argument '" + operands[command.maxOperands] + "'");
    return nullptr;
  }
  return std::make_unique<CommandArgs>(command, std::move(options), std::move(operands),
                                       std::move(lists));
}

int Main(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  if (words.empty()) return GeneralUsageError("no command given");
  // Help is looked for among all words and before parsing, so "read --help" works although --port
  // and --output are missing. It wins over any command that would otherwise run.
  const bool wantsHelp = std::any_of(
      words.begin(), words.end(), [](const std::string& w) { return w == "--help" || w == "-h"; });
  // Only the first word counts here; after a command name, --version goes through Parse like any
  // other option.
  if (words[0] == "--version") {
    std::printf("%s %s\n", kProgram.data(), kVersion.data());
    return kExitOk;
  }
  const auto& commands = Commands();
  auto named = [&commands](const std::string& name) {
    return std::find_if(commands.begin(), commands.end(),
                        [&](const Command& c) { return c.name == name; });
  };
  // A command of a group ("deviation read") is named by two words.
  std::size_t nameWords = 1;
  // One word is tried first and two only when that finds nothing, so "deviation read" costs a
  // second search and the file name in "dump FILE.dat" is never taken for part of a command name.
  auto command = named(words[0]);
  if (command == commands.end() && words.size() > 1) {
    command = named(words[0] + " " + words[1]);
    if (command != commands.end()) nameWords = 2;
  }
  if (command == commands.end()) {
    // The added space makes the whole first word count: "deviation" matches "deviation read",
    // whereas "dev" is no group.
    const bool isGroup = std::any_of(commands.begin(), commands.end(), [&](const Command& c) {
      return c.name.starts_with(words[0] + " ");
    });
    // Has to precede the test for a leading dash, or a plain --help would be reported as an
    // unknown option. For a group such as "deviation --help" only its own commands are listed;
    // anything else unknown gets the whole help.
    if (wantsHelp) {
      PrintHelp(isGroup ? words[0] + " " : std::string());
      return kExitOk;
    }
    if (words[0].starts_with("-")) return GeneralUsageError("unknown option '" + words[0] + "'");
    if (isGroup) {
      // The group alone has no second word to quote, so it needs its own message before words[1]
      // is used.
      if (words.size() < 2) return GeneralUsageError(words[0] + ": a command is missing");
      return GeneralUsageError(words[0] + ": unknown command '" + words[1] + "'");
    }
    return GeneralUsageError("unknown command '" + words[0] + "'");
  }
  if (wantsHelp) {
    std::printf("usage: %s %.*s\n  %.*s\n", kProgram.data(),
                static_cast<int>(command->synopsis.size()), command->synopsis.data(),
                static_cast<int>(command->description.size()), command->description.data());
    // Not all commands have details; dump, for one, has only its synopsis and description. The
    // details end in their own line break, so none is added.
    if (!command->details.empty()) {
      std::printf("\n%.*s", static_cast<int>(command->details.size()), command->details.data());
    }
    return kExitOk;
  }
  // Drops the one or two words of the name, so that Parse sees only options and operands and does
  // not count "read" in "deviation read" as a file.
  words.erase(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(nameWords));
  int status = kExitUsage;
  const auto args = Parse(*command, words, status);
  if (!args) return status;
  // Transfers run on Qt's event loop; file commands need none.
  std::unique_ptr<QCoreApplication> application;
  // Created only once the arguments have proved good, and kept in a local variable so that it
  // lives until run has returned. QCoreApplication keeps a reference to argc, which as a parameter
  // of this function lasts as long.
  if (command->needsEventLoop) application = std::make_unique<QCoreApplication>(argc, argv);
  return command->run(*args);
}

#ifdef _WIN32
// A Windows console shows the texts as UTF-8 (the Chinese ones too) and takes the escape
// sequences that redraw the progress lines; the standard streams carry bytes unchanged (no
// "\r\n" for "\n"), so a dump or a data file through a pipe is the same as on any system.
void PrepareConsole() {
  ::SetConsoleOutputCP(CP_UTF8);
  for (const DWORD which : {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    const HANDLE handle = ::GetStdHandle(which);
    DWORD mode = 0;
    // Fails for a stream that goes to a file or a pipe, so only a real console is changed. The new
    // flag is added to the mode just read, which keeps the console's other settings.
    if (::GetConsoleMode(handle, &mode)) {
      ::SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    }
  }
  // Standard input matters as much as output: in text mode a data file read from a pipe would have
  // its "\r\n" pairs shortened and would end at the first 0x1A byte.
  for (FILE* stream : {stdin, stdout, stderr}) ::_setmode(::_fileno(stream), _O_BINARY);
}
#endif

// What went to standard output must have reached it: "dump > full-disk.txt" is no success.
int CheckStandardOutput(int status) {
  // A status other than success is kept, so that a complaint about the stream does not replace the
  // result the command has already given.
  if (status != kExitOk) return status;
  return StandardOutputWrittenOrReport() ? status : kExitFailure;
}

}  // namespace
}  // namespace zr518::cli

// The preparations come first because both must be in force before a command reads, writes or
// creates a file.
int main(int argc, char** argv) {
#ifdef _WIN32
  zr518::cli::PrepareConsole();
#endif
  // Installed before Main runs, so that a signal arriving while a command is saving is already
  // covered.
  zr518::RemoveTemporaryFilesOnSignals();
  // The inner call finishes first, so the check sees all that the command printed. Help and
  // version texts pass through it too, so "--help" into a full disk does not end with status 0.
  return zr518::cli::CheckStandardOutput(zr518::cli::Main(argc, argv));
}
