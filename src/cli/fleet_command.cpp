// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/fleet_command.h"

#include <unistd.h>

#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <string>

#include "cli/file_commands.h"
#include "cli/radio_commands.h"
#include "edit/unit_message.h"
#include "link/cable_ports.h"
#include "link/fleet_job.h"
#include "link/fleet_report.h"
#include "link/link_engine.h"
#include "sim/simulated_radios.h"
#include "storage/backup_store.h"
#include "storage/data_file.h"

namespace zr518::cli {
namespace {

// Turns the command line into one FleetJob, runs that job on a Qt event loop and reports what came
// of it. The helpers that check options share a convention: an empty optional means the error is
// already reported and status holds the exit code, so RunFleetWrite returns status at once. All of
// these checks come before a data file is loaded or the job starts. During the run the job's
// signals drive the progress lines on standard error; afterwards its radios fill the table on
// standard output and the optional report file.
std::string English(const Phrase& phrase) { return Render(phrase, Language::English); }

// One line per radio on a terminal, each rewritten in place as its radio moves on; elsewhere a
// plain line whenever a radio changes its state.
class FleetProgress {
 public:
  explicit FleetProgress(const FleetJob& job) : job_(job), terminal_(::isatty(STDERR_FILENO)) {}

  void added(int index) {
    if (!terminal_) return;
    // Between calls the cursor rests on the line just below the last radio, and lines_ counts the
    // lines above it. This holds only while radios are added in index order, one line each.
    lines_ = index + 1;
    std::fprintf(stderr, "%s\n", line(index).c_str());
    std::fflush(stderr);
  }
  void changed(int index, bool stateChanged) {
    if (terminal_) {
      // With three radios shown, index 0 is 3 lines up and index 2 is 1 line up. Moving down by
      // the same number afterwards puts the cursor back where the next call expects it.
      const int up = lines_ - index;
      std::fprintf(stderr, "\x1b[%dA\r\x1b[2K%s\x1b[%dB\r", up, line(index).c_str(), up);
      std::fflush(stderr);
    } else if (stateChanged) {
      std::fprintf(stderr, "%s\n", line(index).c_str());
    }
  }

 private:
  std::string line(int index) const {
    const FleetRadio& r = job_.radios()[static_cast<std::size_t>(index)];
    std::string text = "unit " + std::to_string(r.unit) + " " + r.port.toStdString() + ": " +
                       English(FleetStatePhrase(r.state, r.cause));
    // The bar needs a known total, which also keeps the divisions below from dividing by zero.
    if (terminal_ && !r.finished() && r.total > 0) {
      constexpr int kWidth = 24;
      // Integer division rounds down: 100 of 256 gives 9 of 24 marks and 39%. done must stay
      // within 0..total, since a negative fill count would become a huge string length.
      const int filled = r.done * kWidth / r.total;
      text += " [" + std::string(static_cast<std::size_t>(filled), '#') +
              std::string(static_cast<std::size_t>(kWidth - filled), ' ') + "] " +
              std::to_string(r.done * 100 / r.total) + "%";
      // A negative msLeft leaves the time out. The rest is rounded up to whole seconds, so 1 ms
      // shows as 1 s and 1001 ms as 2 s.
      if (const qint64 left = r.msLeft(); left >= 0) {
        text += ", " + std::to_string((left + 999) / 1000) + " s left";
      }
    }
    return OneLine(text);
  }

  const FleetJob& job_;
  bool terminal_;
  int lines_ = 0;
};

// The ports of --port (repeatable) or --ports auto, or a usage error.
std::optional<QStringList> Ports(const CommandArgs& args, int& status) {
  const std::vector<std::string> given = args.values("--port");
  const auto all = args.option("--ports");
  if (all && !given.empty()) {
    status = UsageError(args, "give either --port or --ports auto");
    return std::nullopt;
  }
  QStringList ports;
  if (all) {
    if (*all != "auto") {
      status = UsageError(args, "option --ports takes only the value auto");
      return std::nullopt;
    }
    ports = CableSerialPorts();
    if (ports.isEmpty()) {
      status = Fail("no programming cable found (USB serial adapters the cable rule names)");
      return std::nullopt;
    }
  }
  for (const std::string& port : given) ports << QString::fromStdString(port);
  if (ports.isEmpty()) {
    status = UsageError(args, "option --port or --ports auto is missing");
    return std::nullopt;
  }
  // removeDuplicates returns how many entries it dropped, so any repeat is refused instead of
  // being quietly merged, which would shift the unit numbers of the ports after it.
  if (ports.removeDuplicates() > 0) {
    status = UsageError(args, "a port is given twice");
    return std::nullopt;
  }
  if (const auto master = args.option("--from-port");
      master && ports.contains(QString::fromStdString(*master))) {
    status = UsageError(args, "the master radio's port is one of the ports to write");
    return std::nullopt;
  }
  return ports;
}

// --first-unit N: 0..99999.
std::optional<int> FirstUnit(const CommandArgs& args, int& status) {
  const auto text = args.option("--first-unit");
  if (!text) return 1;
  try {
    std::size_t used = 0;
    const int value = std::stoi(*text, &used);
    // stoi stops at the first character that is no digit, so "12x" gives 12 with used at 2 of 3
    // and is refused. Text without a number, or a number too large for int, throws and ends in the
    // same usage error.
    if (used == text->size() && value >= 0 && value <= 99999) return value;
  } catch (const std::exception&) {
  }
  status = UsageError(args, "option --first-unit needs a whole number 0..99999");
  return std::nullopt;
}

// Reads what the options say into the job's options, or reports a usage error.
std::optional<FleetOptions> Options(const CommandArgs& args, int& status) {
  FleetOptions options;
  // Each option is parsed only when the one before it was good, so one error at most is reported.
  // An empty result passes down the chain, which is why testing the last one is enough.
  const auto retries = ParseCount(args, "--retries", 0, status);
  const auto turnaround =
      retries ? ParseCount(args, "--turnaround-ms", kTurnaroundMs, status) : std::nullopt;
  const auto count = turnaround ? ParseCount(args, "--count", 0, status) : std::nullopt;
  const auto first = count ? FirstUnit(args, status) : std::nullopt;
  if (!first) return std::nullopt;
  options.retries = *retries;
  options.timing.turnaroundMs = *turnaround;
  options.count = *count;
  options.firstUnit = *first;
  options.verify = !args.flag("--no-verify");
  options.keepGoing = args.flag("--keep-going");
  if (args.option("--count") && !options.keepGoing) {
    status = UsageError(args, "option --count belongs to --keep-going");
    return std::nullopt;
  }
  if (const auto folder = args.option("--backup-dir")) {
    // The back-up store and, further down, the message pattern are captured by value, because the
    // job calls these functions after this one has returned.
    options.save = [store = BackUpStore(*folder)](const RadioImage& held, const QString& port,
                                                  int unit) {
      return store.keep(held, BackUpOf::Unit(port.toStdString(), unit));
    };
  }
  std::optional<std::u32string> pattern;
  if (const auto message = args.option("--message")) {
    pattern = QString::fromStdString(*message).toStdU32String();
  }
  // The same checks as a single write: a VFO record the radio cannot use is never sent.
  options.prepare = [pattern](const RadioImage& source, int unit) {
    return FleetUnitImage(source, pattern, unit);
  };
  return options;
}

// --report FILE.csv or FILE.json: which of the two (none without --report), checked before
// anything is sent; nothing after a usage error.
std::optional<std::optional<FleetReportFormat>> ReportFormat(const CommandArgs& args, int& status) {
  const auto path = args.option("--report");
  // The outer optional holds an empty inner one here: no report wanted, and no error. Returning
  // std::nullopt instead would tell the caller that a usage error had occurred.
  if (!path) return std::optional<FleetReportFormat>();
  const std::optional<FleetReportFormat> format = FleetReportFormatFor(*path);
  if (!format) {
    status = UsageError(args, "option --report needs a file name ending in .csv or .json");
    return std::nullopt;
  }
  if (Status target = CheckSaveTarget(*path); !target) {
    status = Fail(*path + ": " + target.error().detail);
    return std::nullopt;
  }
  return format;
}

// Runs the job to its end; Ctrl+C cancels it cleanly.
void Run(FleetJob& job) {
  const InterruptGuard guard;
  QEventLoop loop;
  FleetProgress progress(job);
  // The signals are connected before the job starts so that none is missed. With loop as the
  // context object the connections end when it is destroyed, so the job, which outlives this
  // function, cannot call into a progress object that is gone.
  QObject::connect(&job, &FleetJob::radioAdded, &loop, [&](int i) { progress.added(i); });
  QObject::connect(&job, &FleetJob::radioStateChanged, &loop,
                   [&](int i, FleetState) { progress.changed(i, true); });
  QObject::connect(&job, &FleetJob::radioProgress, &loop,
                   [&](int i, int, int) { progress.changed(i, false); });
  QObject::connect(&job, &FleetJob::finished, &loop, [&loop] { loop.quit(); });
  QTimer interruptWatch;
  QObject::connect(&interruptWatch, &QTimer::timeout, &loop, [&job] {
    if (InterruptGuard::interrupted()) job.cancel();
  });
  interruptWatch.start(50);
  job.start();
  loop.exec();
}

}  // namespace

int RunFleetWrite(const CommandArgs& args) {
  int status = kExitUsage;
  const auto ports = Ports(args, status);
  if (!ports) return status;
  const auto options = Options(args, status);
  if (!options) return status;
  const auto format = ReportFormat(args, status);
  if (!format) return status;
  const auto master = args.option("--from-port");
  // True when both sources are given or neither is, so exactly one of them gets past this line.
  if (master.has_value() == !args.operands().empty()) {
    return UsageError(args, "give either a data file or --from-port");
  }
  RadioImage source;
  if (!master) {
    const std::optional<RadioImage> image = LoadImageOrReport(args.operands().front());
    if (!image) return kExitFailure;
    source = *image;
  }

  // A simulated radio starts with the file's band, as a radio the file was read from would.
  SimulatedRadios simulated(SimulatedLine{.bandFrom = &source});
  // The job uses transports from simulated, which in turn points at source. Their order of
  // declaration matters: the job is destroyed first and source last.
  FleetJob job(*ports, source, *options, simulated.transports());
  if (master) job.setMasterPort(QString::fromStdString(*master));
  Run(job);

  // The table is left out only when the job failed before it had any radio; a run that ended
  // without radios and without a failure still prints it.
  if (!job.radios().empty() || job.jobFailure().empty()) {
    std::fputs(FleetReportTable(job.radios(), Language::English).c_str(), stdout);
  }
  if (*format) {
    const std::string report = FleetReport(**format, job.radios(), Language::English);
    // The inner format is set only when --report was given, so the option is there to dereference.
    const std::string path = *args.option("--report");
    if (Status saved = WriteFileAtomically(
            path, std::span(reinterpret_cast<const std::uint8_t*>(report.data()), report.size()));
        !saved) {
      Fail(path + ": " + saved.error().detail);
      return kExitFailure;
    }
  }
  if (!job.jobFailure().empty()) return Fail(English(job.jobFailure()));
  return job.succeeded() ? kExitOk : kExitFailure;
}

}  // namespace zr518::cli
