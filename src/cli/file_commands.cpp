// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/file_commands.h"

#include <cerrno>
#include <cstdio>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "edit/channel_import.h"
#include "edit/deviation_table.h"
#include "model/band_setup.h"
#include "model/channel_table.h"
#include "model/codes.h"
#include "model/display_text.h"
#include "model/settings_record.h"
#include "model/text_table.h"
#include "storage/channel_csv.h"
#include "storage/data_file.h"
#include "storage/image_diff.h"
#include "storage/safe_file.h"
#include "storage/same_file.h"

namespace zr518::cli {
namespace {

// Carries out the commands that work on data files: creating, describing, dumping and comparing
// them, and moving channel lists in and out as CSV. A command loads its image, builds its result
// in memory and writes or prints it at the end. The "OrReport" helpers print their own message
// when something fails, so a command just returns the failure status. A path equal to
// kStandardStream stands for standard input or output, and the helpers treat it apart from real
// files.
constexpr Language kEnglish = Language::English;

std::string English(TextId id) { return TextString(id, kEnglish); }

// The bytes of a text field of the image, up to the first fill byte when stopAtFill, escaped.

// "1-3, 7, 9-10"
std::string ChannelRanges(const std::vector<int>& channels) {
  // Needs the channels in ascending order. i marks the start of a run and j its last member: for
  // 1, 2, 3, 7 the first pass stops at j = 2 and writes "1-3", and the next starts at 7. A run of
  // two is written as a range too.
  std::string out;
  for (std::size_t i = 0; i < channels.size();) {
    std::size_t j = i;
    while (j + 1 < channels.size() && channels[j + 1] == channels[j] + 1) ++j;
    if (!out.empty()) out += ", ";
    out += std::to_string(channels[i]);
    if (j > i) {
      out += '-';
      out += std::to_string(channels[j]);
    }
    i = j + 1;
  }
  return out;
}

std::string ModelLine(const RadioImage& image) {
  const ConstSettingsRecord settings = Settings(image);
  const std::string line = DisplayText(settings.identification());
  if (settings.modelCode() == ModelCode::Vhf) return line + ", VHF (model code 1)";
  if (settings.modelCode() == ModelCode::Uhf) return line + ", UHF (model code 2)";
  // A code that is neither VHF nor UHF is shown as its raw byte, so an unusual file can still be
  // described.
  char code[48];
  std::snprintf(code, sizeof code, ", unknown model code 0x%02X", settings.modelCodeByte());
  return line + code;
}

std::string BandLine(const RadioImage& image) {
  std::string line = std::to_string(Settings(image).bandCode());
  // Without known band edges the line holds the bare code.
  if (const auto limits = Settings(image).bandEdges()) {
    line += " (" + std::to_string(limits->lower) + "-" + std::to_string(limits->upper) + " MHz)";
  }
  return line;
}

std::string VfoLine(const RadioImage& image) {
  const auto vfo = Vfo(image);
  // Indexed by the value of VfoDuplex, so the order must be off, plus, minus to match its codes 0,
  // 1 and 2.
  static constexpr TextId kDuplex[] = {TextId::DuplexOff, TextId::Plus, TextId::Minus};
  std::string line = "RX " + FormatMHz(vfo.rxFreq()) + " MHz";
  line += ", offset " + FormatMHz(vfo.offsetFreq()) + " MHz";
  line += ", duplex " + English(kDuplex[static_cast<int>(VfoDuplex(image))]);
  line += ", step " + std::string(kStepList[static_cast<std::size_t>(VfoStep(image))]);
  line += ", decode " + ToneText(ToneIndex(vfo.decode()), kEnglish);
  line += ", encode " + ToneText(ToneIndex(vfo.encode()), kEnglish);
  line += ", power " + TxPowerText(vfo.txPower(), kEnglish);
  line += ", " + English(vfo.narrow() ? TextId::Narrow : TextId::Wide);
  return line;
}

}  // namespace

// kind becomes Read only at the very end. A failed read of standard input returns with the default
// kind and the reason in detail, so callers must test kind before they use the bytes.
FileRead ReadInput(const std::string& path, std::size_t maxSize) {
  if (path != kStandardStream) return ReadRegularFile(path, maxSize);
  FileRead read;
  std::uint8_t buffer[4096];
  for (;;) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, stdin);
    read.bytes.insert(read.bytes.end(), buffer, buffer + got);
    // Tested after each block, so endless input stops at most 4096 bytes past the limit. Input of
    // exactly maxSize bytes is accepted.
    if (read.bytes.size() > maxSize) {
      read.kind = FileRead::Kind::TooLarge;
      read.bytes.clear();
      return read;
    }
    // A short block means the end of the input or an error; ferror below tells which.
    if (got < sizeof buffer) break;
  }
  if (std::ferror(stdin) != 0) {
    // The C standard does not require fread to set errno, so EIO stands in when it is zero.
    read.detail = std::error_code(errno != 0 ? errno : EIO, std::generic_category()).message();
    read.bytes.clear();
    return read;
  }
  read.kind = FileRead::Kind::Read;
  return read;
}

std::string InputName(const std::string& path) {
  return path == kStandardStream ? "standard input" : path;
}

// True means that no failure is known yet. For standard output that is settled later by
// StandardOutputWrittenOrReport, while a failed file write is reported here.
bool WriteOutputOrReport(const std::string& path, std::span<const std::uint8_t> bytes) {
  if (path == kStandardStream) {
    // A short write shows in the check of standard output when the program ends.
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    return true;
  }
  const Status saved = WriteFileAtomically(path, bytes);
  if (!saved) Fail(path + ": " + saved.error().detail);
  return saved.ok();
}

bool CheckOutputOrReport(const std::string& path) {
  // Standard output has no path to test beforehand.
  if (path == kStandardStream) return true;
  const Status target = CheckSaveTarget(path);
  if (!target) Fail(path + ": " + target.error().detail);
  return target.ok();
}

bool DistinctOrReport(const std::string& output, std::string_view outputRole,
                      const std::string& input, std::string_view inputRole) {
  // The stream name is ruled out first because it is not a path that SameFile could compare. The
  // two roles only word the message, as in "a.dat: the channel list would replace the data file
  // (the same file)".
  if (output == kStandardStream || input == kStandardStream || !SameFile(output, input)) {
    return true;
  }
  std::string line = output;
  line += ": the ";
  line += outputRole;
  line += " would replace the ";
  line += inputRole;
  line += " (the same file)";
  Fail(line);
  return false;
}

bool StandardOutputWrittenOrReport() {
  // Cleared so that an error left over from an earlier call is not reported as the cause.
  errno = 0;
  // fflush pushes out what is still buffered, and ferror catches a write that failed earlier. In
  // the second case errno may still be zero, hence the fallback to EIO.
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return true;
  const int error = errno != 0 ? errno : EIO;
  Fail("standard output: " + std::error_code(error, std::generic_category()).message());
  return false;
}

// An empty result means the message is already printed, so callers add none. Refused input is
// reported as the wrong file type, unreadable input with the reason from the read.
std::optional<RadioImage> LoadImageOrReport(const std::string& path) {
  LoadOutcome outcome = path == kStandardStream
                            ? LoadDataFileRead(ReadInput(path, kMaxDataFileSize))
                            : LoadDataFile(path);
  switch (outcome.kind) {
    case LoadOutcome::Kind::Loaded:
      return outcome.image;
    case LoadOutcome::Kind::Refused:
      Fail(InputName(path) + ": " + English(TextId::IncorrectFileType));
      break;
    case LoadOutcome::Kind::Unreadable:
      Fail(InputName(path) + ": " + outcome.detail);
      break;
  }
  return std::nullopt;
}

bool SaveImageOrReport(const std::string& path, const RadioImage& image) {
  return WriteOutputOrReport(path, EncodeDataFile(image));
}

int RunNew(const CommandArgs& args) {
  // The dereference relies on --band being a required option in the command table; so does the one
  // of --output below.
  const std::string band = *args.option("--band");
  // The length test comes first, so an empty text is never indexed and "03" is refused. The digit
  // itself is the band code: '3' - '0' is 3.
  if (band.size() != 1 || band[0] < '0' || band[0] >= '0' + static_cast<int>(kBandTable.size())) {
    return UsageError(args, "band code must be 0..4, not '" + band + "'");
  }
  const RadioImage image = DefaultImageForBand(band[0] - '0');
  return SaveImageOrReport(*args.option("--output"), image) ? kExitOk : kExitFailure;
}

int RunInfo(const CommandArgs& args) {
  const std::string& path = args.operands()[0];
  const auto image = LoadImageOrReport(path);
  if (!image) return kExitFailure;
  // Filled in ascending order, as ChannelRanges needs it.
  std::vector<int> inUse;
  for (int n = 1; n <= kChannelCount; ++n) {
    if (IsChannelInUse(*image, n)) inUse.push_back(n);
  }
  std::string channels = std::to_string(inUse.size()) + " in use";
  if (!inUse.empty()) {
    channels += ": ";
    channels += ChannelRanges(inUse);
  }
  // A file name may itself hold a line break; OneLine keeps it from breaking up the listing.
  std::printf("File:     %s\n", OneLine(path).c_str());
  std::printf("Model:    %s\n", ModelLine(*image).c_str());
  std::printf("Band:     %s\n", BandLine(*image).c_str());
  std::printf("Channels: %s\n", channels.c_str());
  std::printf("Message:  \"%s\"\n",
              DisplayText(Settings(*image).text(settings::kEmbeddedMessage)).c_str());
  std::printf("VFO:      %s\n", VfoLine(*image).c_str());
  return kExitOk;
}

int RunDump(const CommandArgs& args) {
  const auto image = LoadImageOrReport(args.operands()[0]);
  if (!image) return kExitFailure;
  for (std::size_t row = 0; row < kRowCount; ++row) {
    // Four characters for a three-digit offset and its colon, three for each byte, and the closing
    // null. The 8 leaves room for offsets of up to six digits.
    char line[8 + 3 * kRowSize];
    // snprintf returns the number of characters written, so at is always the place where the next
    // byte goes.
    int at = std::snprintf(line, sizeof line, "%03zX:", row * kRowSize);
    for (std::size_t col = 0; col < kRowSize; ++col) {
      at += std::snprintf(line + at, sizeof line - static_cast<std::size_t>(at), " %02X",
                          image->byte(row * kRowSize + col));
    }
    std::puts(line);
  }
  return kExitOk;
}

int RunDeviationShow(const CommandArgs& args) {
  const auto image = LoadImageOrReport(args.operands()[0]);
  if (!image) return kExitFailure;
  // fputs adds no line break, unlike puts, so the text has to bring its own.
  std::fputs(DescribeDeviation(*image).c_str(), stdout);
  return kExitOk;
}

int RunExportCsv(const CommandArgs& args) {
  // Without --output the list goes to standard output.
  const std::string output = args.option("--output").value_or(std::string(kStandardStream));
  // A channel list written over the data file it comes from would lose the file.
  if (!DistinctOrReport(output, "channel list", args.operands()[0], "data file")) {
    return kExitFailure;
  }
  const auto image = LoadImageOrReport(args.operands()[0]);
  if (!image) return kExitFailure;
  const std::string csv = WriteChannelCsv(*image);
  // The span only views the characters of csv, which must therefore stay alive until the write
  // returns.
  return WriteOutputOrReport(
             output, std::span(reinterpret_cast<const std::uint8_t*>(csv.data()), csv.size()))
             ? kExitOk
             : kExitFailure;
}

int RunImportCsv(const CommandArgs& args) {
  const std::string& csvPath = args.operands()[1];
  // The first read would use up standard input and leave nothing for the second. This is a usage
  // error, found before anything is read.
  if (args.operands()[0] == kStandardStream && csvPath == kStandardStream) {
    return UsageError(args, "standard input can stand for only one of the two files");
  }
  // The output may replace the data file it starts from (both are read whole first and the
  // output is written only as a whole), but not the channel list: that would lose the list.
  if (!DistinctOrReport(*args.option("--output"), "data file", csvPath, "channel list")) {
    return kExitFailure;
  }
  auto image = LoadImageOrReport(args.operands()[0]);
  if (!image) return kExitFailure;
  // Only a regular file (or standard input) is read: a named pipe or a device would hold the
  // command up for ever.
  const FileRead file = ReadInput(csvPath, kMaxCsvSize);
  // ReadInput sets no detail for oversized standard input, so this case has its own message.
  if (file.kind == FileRead::Kind::TooLarge) {
    return Fail(InputName(csvPath) + ": the file is too large for a channel list");
  }
  if (file.kind != FileRead::Kind::Read) return Fail(InputName(csvPath) + ": " + file.detail);
  const std::string text(file.bytes.begin(), file.bytes.end());
  // The changes are collected in plan.image, and no file is touched until the save at the end.
  const ChannelImport plan =
      PlanChannelImport(*image, ReadChannelCsv(text), args.flag("--replace"));
  const std::string where = InputName(csvPath) + ": ";
  // Fail is used here just for its printing. Its status is dropped, so warnings alone do not stop
  // the import or change the exit status.
  for (const EntryProblem& warning : plan.warnings) Fail(where + "warning: " + warning.text());
  for (const EntryProblem& problem : plan.problems) Fail(where + problem.text());
  // With --skip-invalid the bad rows are still listed above, but the command goes on and succeeds
  // if the save does.
  if (!plan.problems.empty() && !args.flag("--skip-invalid")) {
    return Fail("nothing written: " + std::to_string(plan.problems.size()) +
                (plan.problems.size() == 1 ? " row" : " rows") +
                " with problems (--skip-invalid imports the others)");
  }
  return SaveImageOrReport(*args.option("--output"), plan.image) ? kExitOk : kExitFailure;
}

int RunDiff(const CommandArgs& args) {
  const std::string& first = args.operands()[0];
  const std::string& second = args.operands()[1];
  if (first == kStandardStream && second == kStandardStream) {
    // For diff, status 1 already says that the files differ, so UsageError returns the status from
    // the command's own table entry rather than a fixed one.
    return UsageError(args, "standard input can stand for only one of the two files");
  }
  const auto before = LoadImageOrReport(first);
  if (!before) return kExitFailure;
  const auto after = LoadImageOrReport(second);
  if (!after) return kExitFailure;
  const std::vector<std::string> lines = DescribeImageDifferences(*before, *after);
  for (const std::string& line : lines) std::puts(line.c_str());
  // A difference that could not be shown is trouble, not an answer.
  if (!StandardOutputWrittenOrReport()) return kExitFailure;
  // No lines means no differences found: 0 for alike, 1 for different, and 2 from the failure
  // returns above.
  return lines.empty() ? kExitOk : kExitDifferent;
}

}  // namespace zr518::cli
