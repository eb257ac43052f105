// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/radio_commands.h"

#ifdef _WIN32
#include <windows.h>
#endif
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "cli/file_commands.h"
#include "edit/deviation_read.h"
#include "edit/vfo_write_check.h"
#include "link/link_session.h"
#include "link/write_sequence.h"
#include "link/write_verify.h"
#include "model/text_table.h"
#include "sim/simulated_transport.h"
#include "storage/safe_file.h"

namespace zr518::cli {
namespace {

volatile std::sig_atomic_t g_interrupted = 0;

#ifdef _WIN32
// Runs on a thread of its own that the system starts for the event.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
      g_interrupted = 1;
      return TRUE;
    default:
      return FALSE;
  }
}
#else
extern "C" void OnInterrupt(int) { g_interrupted = 1; }
#endif

}  // namespace

#ifdef _WIN32
InterruptGuard::InterruptGuard() {
  g_interrupted = 0;
  ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

InterruptGuard::~InterruptGuard() { ::SetConsoleCtrlHandler(OnConsoleEvent, FALSE); }
#else
InterruptGuard::InterruptGuard() {
  g_interrupted = 0;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    sigaction(kSignals[i], nullptr, &previous_[i]);
    if (previous_[i].sa_handler != SIG_IGN) sigaction(kSignals[i], &action, nullptr);
  }
}

InterruptGuard::~InterruptGuard() {
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    sigaction(kSignals[i], &previous_[i], nullptr);
  }
}
#endif

bool InterruptGuard::interrupted() { return g_interrupted != 0; }

std::optional<int> ParseCount(const CommandArgs& args, std::string_view option, int fallback,
                              int& status) {
  const auto text = args.option(option);
  if (!text) return fallback;
  try {
    std::size_t used = 0;
    const int value = std::stoi(*text, &used);
    if (used == text->size() && value >= 0 && value <= 1000) return value;
  } catch (const std::exception&) {
  }
  status = UsageError(args, "option " + std::string(option) + " needs a whole number 0..1000");
  return std::nullopt;
}

namespace {

std::string English(TextId id) { return TextString(id, Language::English); }

// "text (detail)" as one line.
std::string WithDetail(std::string text, const std::string& detail) {
  if (!detail.empty()) text += " (" + detail + ")";
  return text;
}

// The port's own detail comes in parentheses already, after a hint where there is one.
std::string PortOpenLine(const std::string& detail) {
  std::string line = English(TextId::CannotOpenPort);
  if (!detail.empty()) line += " " + detail;
  return line;
}

std::string FailureLine(const TransferFailure& failure) {
  switch (failure.kind) {
    case TransferFailure::Kind::NoReply:
      return WithDetail(English(TextId::RadioDidNotAnswer), failure.error.detail);
    case TransferFailure::Kind::BadReply:
      return WithDetail(English(TextId::UnexpectedReply), failure.error.detail);
    case TransferFailure::Kind::PortLost:
      return WithDetail(English(TextId::ConnectionLost), failure.error.detail);
    case TransferFailure::Kind::PortOpen:
      return PortOpenLine(failure.error.detail);
    case TransferFailure::Kind::WrongModel:
      break;
  }
  return WithDetail(English(failure.error.text), failure.error.detail);
}

class ProgressBar {
 public:
  ProgressBar() : enabled_(::isatty(STDERR_FILENO) == 1) {}
  void show(int value, int range) {
    if (!enabled_ || range <= 0) return;
    constexpr int kWidth = 40;
    const int filled = value * kWidth / range;
    std::fprintf(stderr, "\r[%s%s] %3d%% (%d/%d)", std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, ' ').c_str(), value * 100 / range, value, range);
    std::fflush(stderr);
    shown_ = true;
  }
  // Ends the bar's line so that a message can follow.
  void finish() {
    if (shown_) std::fputc('\n', stderr);
    shown_ = false;
  }

 private:
  bool enabled_;
  bool shown_ = false;
};

struct TransferResult {
  bool ok = false;
  std::string failure;  // the line that says why not
  RadioImage image;
};

// Runs the conversation to its end on an event loop: retries as asked, stops on Ctrl+C.
// sim: is simulatedRadio, a radio of this run only, the same one for every conversation of a
// command: a back-up, the write and its read-back talk to one memory.
TransferResult Transfer(Conversation conversation, const std::string& port,
                        const RadioImage& source, int retries, int turnaroundMs,
                        SimulatedRadio& simulatedRadio) {
  TransferResult result;
  const QString portName = QString::fromStdString(port);
  const TransportFactory transports = simulatedRadio.transports();
  if (Status probe = transports.probe(portName); !probe) {
    result.failure = PortOpenLine(probe.error().detail);
    return result;
  }

  const InterruptGuard guard;
  QEventLoop loop;
  LinkSession session(conversation, portName, source, transports);
  LinkTiming timing;
  timing.turnaroundMs = turnaroundMs;
  session.setTiming(timing);
  ProgressBar bar;
  int attempts = 0;
  std::string failure;

  QObject::connect(&session, &LinkSession::progress, &loop,
                   [&bar](int value, int range) { bar.show(value, range); });
  QObject::connect(&session, &LinkSession::finished, &loop, [&loop] { loop.exit(0); });
  QObject::connect(&session, &LinkSession::failed, &loop, [&](const TransferFailure& f) {
    if (f.offersRetry() && attempts < retries) {
      ++attempts;
      bar.finish();
      std::fprintf(stderr, "%s: %s; retry %d of %d\n", kProgram.data(),
                   OneLine(FailureLine(f)).c_str(), attempts, retries);
      QTimer::singleShot(0, &session, [&session] { session.retry(); });
      return;
    }
    failure = FailureLine(f);
    loop.exit(1);
  });
  QTimer interruptWatch;
  QObject::connect(&interruptWatch, &QTimer::timeout, &loop, [&] {
    if (!InterruptGuard::interrupted()) return;
    session.cancel();
    failure = English(TextId::TransferCancelled);
    loop.exit(1);
  });
  interruptWatch.start(50);
  QTimer::singleShot(0, &session, [&session] { session.start(); });
  const int code = loop.exec();
  interruptWatch.stop();
  session.cancel();
  bar.finish();

  if (code != 0) {
    result.failure = failure;
    return result;
  }
  result.ok = true;
  result.image = session.image();
  if (::isatty(STDERR_FILENO) == 1) {
    const TextId done = IsRead(conversation) ? TextId::ReadingCompleted : TextId::WritingCompleted;
    std::fprintf(stderr, "%s\n", English(done).c_str());
  }
  return result;
}

// --retries and --turnaround-ms of a transfer command; nothing after a usage error.
struct TransferOptions {
  int retries = 0;
  int turnaroundMs = kTurnaroundMs;
};
std::optional<TransferOptions> ParseTransferOptions(const CommandArgs& args, int& status) {
  const auto retries = ParseCount(args, "--retries", 0, status);
  if (!retries) return std::nullopt;
  const auto turnaround = ParseCount(args, "--turnaround-ms", kTurnaroundMs, status);
  if (!turnaround) return std::nullopt;
  return TransferOptions{*retries, *turnaround};
}

}  // namespace

int RunRead(const CommandArgs& args) {
  int status = kExitUsage;
  const auto retries = ParseCount(args, "--retries", 0, status);
  if (!retries) return status;
  const auto turnaround = ParseCount(args, "--turnaround-ms", kTurnaroundMs, status);
  if (!turnaround) return status;
  const std::string output = *args.option("--output");
  // Known before a read that takes a quarter of a minute: the file could not be saved there.
  if (!CheckOutputOrReport(output)) return kExitFailure;
  SimulatedRadio simulatedRadio;
  const TransferResult result = Transfer(Conversation::CloneRead, *args.option("--port"),
                                         RadioImage{}, *retries, *turnaround, simulatedRadio);
  if (!result.ok) return Fail(result.failure);
  // Only a complete read reaches the file, and the file appears whole or not at all.
  if (!SaveImageOrReport(output, result.image)) return kExitFailure;
  return kExitOk;
}

namespace {

// Why a write did not succeed, as the single transfers have always said it.
std::string FailureText(const WriteResult& result) {
  std::string why = result.cancelled ? English(TextId::TransferCancelled)
                    : result.failure ? FailureLine(*result.failure)
                                     : std::string();
  switch (result.step) {
    case WriteStep::BackUp:
      if (result.backUp.error) return English(TextId::BackUpSaveFailed);
      return English(TextId::BackUpReadFailed) + " " + why;
    case WriteStep::Write:
      return why;
    case WriteStep::Verify:
      if (!result.rowsDiffering.empty()) {
        std::string line = English(TextId::VerifyFailed);
        line.replace(line.find("%1"), 2, DescribeRows(result.rowsDiffering));
        return line;
      }
      return English(TextId::VerifyReadFailed) + " " + why;
  }
  return why;
}

// What the radio holds after a write that did not succeed, in parentheses after the reason:
// " (the radio is half-written: 73 of 238 rows; write it again before unplugging it)".
std::string RadioStateNote(const WriteResult& result) {
  std::string note = " (" + Render(result.radioState(), Language::English);
  if (result.mustWriteAgain()) note += "; " + English(TextId::WriteAgainBeforeUnplugging);
  return note + ")";
}

// The line a write prints for how it ended: the words a single transfer uses, then what the radio
// holds now.
int ReportWrite(const WriteResult& result) {
  if (result.ok) {
    if (::isatty(STDERR_FILENO) == 1 && result.radio == WriteResult::Radio::Verified) {
      std::fprintf(stderr, "%s\n", English(TextId::WritingVerified).c_str());
    }
    return kExitOk;
  }
  return Fail(FailureText(result) + RadioStateNote(result));
}

// Runs the write sequence to its end on an event loop: retries as asked, a progress bar per
// conversation, Ctrl+C cancels (the exchange in flight is let finish, so the rows count).
WriteResult RunSequence(const std::string& port, const RadioImage& image, WriteOptions options,
                        const TransportFactory& transports) {
  const InterruptGuard guard;
  QEventLoop loop;
  const bool verify = options.verify;
  WriteSequence sequence(QString::fromStdString(port), image, std::move(options), transports);
  ProgressBar bar;
  WriteResult result;
  QObject::connect(&sequence, &WriteSequence::progress, &loop,
                   [&bar](int value, int range) { bar.show(value, range); });
  QObject::connect(&sequence, &WriteSequence::stepStarted, &loop, [&](WriteStep step) {
    // The step before has completed.
    bar.finish();
    if (::isatty(STDERR_FILENO) != 1) return;
    if (step == WriteStep::Write && sequence.done() > 0) {
      std::fprintf(stderr, "%s\n", English(TextId::ReadingCompleted).c_str());
    } else if (step == WriteStep::Verify) {
      std::fprintf(stderr, "%s\n", English(TextId::WritingCompleted).c_str());
    }
  });
  QObject::connect(&sequence, &WriteSequence::retrying, &loop,
                   [&](WriteStep, const TransferFailure& f, int attempt) {
                     bar.finish();
                     std::fprintf(stderr, "%s: %s; retry %d of %d\n", kProgram.data(),
                                  OneLine(FailureLine(f)).c_str(), attempt, sequence.retries());
                   });
  QObject::connect(&sequence, &WriteSequence::finished, &loop, [&](const WriteResult& r) {
    result = r;
    loop.exit(0);
  });
  QTimer interruptWatch;
  QObject::connect(&interruptWatch, &QTimer::timeout, &loop, [&] {
    if (InterruptGuard::interrupted()) sequence.cancel();
  });
  interruptWatch.start(50);
  sequence.start();
  loop.exec();
  interruptWatch.stop();
  bar.finish();
  if (::isatty(STDERR_FILENO) == 1) {
    if (result.ok && !verify) {
      std::fprintf(stderr, "%s\n", English(TextId::WritingCompleted).c_str());
    } else if (result.step == WriteStep::Verify && (result.ok || !result.rowsDiffering.empty())) {
      std::fprintf(stderr, "%s\n", English(TextId::ReadingCompleted).c_str());
    }
  }
  return result;
}

}  // namespace

int RunWrite(const CommandArgs& args) {
  int status = kExitUsage;
  const auto options = ParseTransferOptions(args, status);
  if (!options) return status;
  // The radio's old memory kept over the file being written would lose the file's edits if the
  // write then failed: refused before anything is sent.
  const auto backup = args.option("--backup");
  if (backup && !DistinctOrReport(*backup, "back-up", args.operands().front(), "file to write")) {
    return kExitFailure;
  }
  const std::optional<RadioImage> image = LoadImageOrReport(args.operands().front());
  if (!image) return kExitFailure;
  if (const auto setting = VfoWriteProblem(*image)) {
    return Fail(English(TextId::SettingIncorrect) + " \"" + std::string(*setting) + "\"");
  }
  // Known before the radio is read for a quarter of a minute: the back-up could not be kept.
  if (backup && !CheckOutputOrReport(*backup)) return kExitFailure;
  const std::string port = *args.option("--port");
  // The simulated radio is one of the file's model and band from the start, as a radio the file
  // was read from would be.
  SimulatedRadio simulatedRadio(SimulatedLine{.bandFrom = &*image});
  const TransportFactory transports = simulatedRadio.transports();
  if (Status probe = transports.probe(QString::fromStdString(port)); !probe) {
    const std::string line = PortOpenLine(probe.error().detail);
    return Fail(backup ? English(TextId::BackUpReadFailed) + " " + line : line);
  }
  WriteOptions write;
  write.retries = options->retries;
  write.timing.turnaroundMs = options->turnaroundMs;
  write.verify = args.flag("--verify");
  if (backup) {
    // What the radio held is safe in a file before the first block overwrites it.
    write.backUp = true;
    write.save = [path = *backup](const RadioImage& held) {
      SavedFile saved{path, std::nullopt};
      if (!SaveImageOrReport(path, held)) saved.error = Error{TextId::BackUpSaveFailed, {}};
      return saved;
    };
  }
  return ReportWrite(RunSequence(port, *image, std::move(write), transports));
}

}  // namespace zr518::cli

namespace zr518::cli {

int RunDeviationRead(const CommandArgs& args) {
  int status = kExitUsage;
  const auto options = ParseTransferOptions(args, status);
  if (!options) return status;
  const std::string& file = args.operands().front();
  const std::optional<RadioImage> image = LoadImageOrReport(file);
  if (!image) return kExitFailure;
  if (!CheckOutputOrReport(file)) return kExitFailure;
  SimulatedRadio simulatedRadio(SimulatedLine{.bandFrom = &*image});
  const TransferResult result =
      Transfer(Conversation::DeviationRead, *args.option("--port"), *image, options->retries,
               options->turnaroundMs, simulatedRadio);
  if (!result.ok) return Fail(result.failure);
  // The tuning rows and the model digit the radio reported (the tables follow it); the rest of
  // the file stays as it was. The file is replaced whole, and only now that every row is in.
  RadioImage updated = *image;
  const ModelChange change =
      args.flag("--accept-model") ? ModelChange::Accept : ModelChange::Refuse;
  if (!MergeDeviationRead(updated, result.image, change)) {
    return Fail(Render(DeviationModelDiffers(*image, result.image), Language::English) +
                " Nothing was changed; --accept-model takes the radio's model and tuning.");
  }
  if (!SaveImageOrReport(file, updated)) return kExitFailure;
  return kExitOk;
}

int RunDeviationWrite(const CommandArgs& args) {
  int status = kExitUsage;
  const auto options = ParseTransferOptions(args, status);
  if (!options) return status;
  const std::optional<RadioImage> image = LoadImageOrReport(args.operands().front());
  if (!image) return kExitFailure;
  // The conversation checks the radio's identification before it sends the first row.
  SimulatedRadio simulatedRadio(SimulatedLine{.bandFrom = &*image});
  const TransferResult written =
      Transfer(Conversation::DeviationWrite, *args.option("--port"), *image, options->retries,
               options->turnaroundMs, simulatedRadio);
  if (!written.ok) return Fail(written.failure);
  return kExitOk;
}

}  // namespace zr518::cli
