// SPDX-License-Identifier: GPL-3.0-or-later
// The one write sequence against an in-process simulated radio: back-up, write and read-back as
// asked, retries, and a result that says exactly how far the radio got, a cancel in the middle of
// a block included.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <algorithm>

#include "link/link_engine.h"
#include "link/write_sequence.h"
#include "sim/simulated_port_names.h"
#include "sim/simulated_radios.h"
#include "sim_process.h"

namespace zr518::test {
namespace {

// Runs a WriteSequence against a simulated radio in the same process and compares the WriteResult
// it reports with what the radio holds and received. Bench owns the planned image, the image the
// radio starts with and the simulator; run() starts one sequence, spins a local event loop until
// finished arrives and hands back the result. Tests steer a run through WriteOptions, faults added
// to the radio, and a hook that gets the sequence before it starts. The two images must differ in
// each row written, because rowsHeld() tells new rows from old by content alone.
const QString kPort = SimulatedPortName(1);

struct Bench {
  explicit Bench(bool paced = false) : sims(SimulatedLine{.paced = paced, .bandFrom = &plan}) {
    radio().setImage(before);
  }
  RadioSimulator& radio() { return sims.radio(kPort); }

  // Runs a write of the plan to its end; the guard only keeps a broken sequence from hanging.
  WriteResult run(WriteOptions options, const std::function<void(WriteSequence&)>& during = {}) {
    WriteSequence sequence(kPort, plan, std::move(options), sims.transports());
    QEventLoop loop;
    WriteResult result;
    bool ended = false;
    QObject::connect(&sequence, &WriteSequence::finished, &loop, [&](const WriteResult& r) {
      result = r;
      ended = true;
      loop.quit();
    });
    QObject::connect(&sequence, &WriteSequence::retrying, &loop,
                     [&](WriteStep, const TransferFailure&, int) { ++retries; });
    if (during) during(sequence);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    sequence.start();
    loop.exec();
    // If the guard ended the loop, result is still default-built, and this line tells that apart
    // from a real outcome.
    EXPECT_TRUE(ended) << "the sequence did not end";
    return result;
  }

  // How many rows, in the order a write sends them, the radio now holds from the plan; every
  // row of the plan differs from what the radio held before.
  int rowsHeld() {
    int held = 0;
    for (int row : LinkEngine::Rows(Conversation::CloneWrite)) {
      // Stops at the first row that differs, so later rows do not count: with row 0x07 forgotten
      // the answer is 7, though the rows after it did arrive.
      if (radio().image().row(row) != plan.row(row)) break;
      ++held;
    }
    return held;
  }

  bool blocksReceived() {
    // A 'W' anywhere in the received bytes counts as a block sent, which lets the tests show that
    // no write was even begun.
    const auto& bytes = radio().received();
    return std::find(bytes.begin(), bytes.end(), static_cast<std::uint8_t>('W')) != bytes.end();
  }

  // Declared before sims, which is handed a pointer to it, so it is built first and destroyed
  // last.
  RadioImage plan = PatternImage(7);
  RadioImage before = PatternImage(41);
  SimulatedRadios sims;
  int retries = 0;
};

WriteOptions Fast() {
  WriteOptions options;
  options.timing.turnaroundMs = 0;
  options.timing.replyTimeoutMs = 150;
  return options;
}

// The returned function stores through a reference, so kept must outlive the sequence that calls
// it. An empty error in SavedFile stands for a successful save.
std::function<SavedFile(const RadioImage&)> KeepIn(std::optional<RadioImage>& kept) {
  return [&kept](const RadioImage& held) {
    kept = held;
    return SavedFile{"kept.dat", std::nullopt};
  };
}

TEST(WriteSequence, EachOutcomeSaysHowFarTheRadioGot) {
  using K = SimFault::Kind;
  using R = WriteResult::Radio;
  // rows and held are separate because a confirmed row need not be stored: in the forgotten-row
  // case 238 rows are confirmed, yet only the first 7 match the plan without a gap. When a block
  // is refused at row 0x40, both are 64, for the rows 0x00 to 0x3F before it.
  struct Case {
    const char* name;
    bool backUp, verify;
    std::vector<SimFault> faults;
    bool ok;
    R radio;
    int rows;  // confirmed ...
    int held;  // ... and held by the radio in the order of the write
    WriteStep step;
    std::string cause;  // English, empty when it succeeded
  };
  // clang-format off
  const Case cases[] = {
    {"plain write", false, false, {}, true, R::Written, 238, 238, WriteStep::Write, ""},
    {"written and verified", true, true, {}, true, R::Verified, 238, 238, WriteStep::Verify, ""},
    {"another model", false, true, {{K::WrongIdent, std::nullopt, 1}}, false, R::Untouched, 0, 0,
     WriteStep::Write, "Model type is wrong!"},
    {"refused in the middle", false, true, {{K::RefuseWrite, 0x40, 0}}, false, R::HalfWritten, 64,
     64, WriteStep::Write, "the radio is half-written: 64 of 238 rows"},
    {"a row forgotten", false, true, {{K::Forget, 0x07, 1}}, false, R::Written, 238, 7,
     WriteStep::Verify, "Verification failed: the radio holds other data than was written in rows 0x07."},
    {"back-up read fails", true, true, {{K::Silence, std::nullopt, 0}}, false, R::Untouched, 0, 0,
     WriteStep::BackUp, "The radio could not be read for the back-up; nothing was written."},
    {"read-back fails", false, true, {{K::Silence, std::nullopt, 0}}, false, R::Written, 238, 238,
     WriteStep::Verify, "The radio could not be read back: the write is not verified."},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench bench;
    // The read-back's faults strike once the write is done.
    const bool atReadBack = std::string_view(c.name) == "read-back fails";
    // Silence without a row would already stop the write if it were set here, so the read-back
    // case adds it later, from the stepStarted hook.
    if (!atReadBack) {
      for (const SimFault& f : c.faults) bench.radio().addFault(f);
    }
    std::optional<RadioImage> kept;
    WriteOptions options = Fast();
    options.backUp = c.backUp;
    options.verify = c.verify;
    if (c.backUp) options.save = KeepIn(kept);
    const WriteResult result = bench.run(options, [&](WriteSequence& sequence) {
      QObject::connect(&sequence, &WriteSequence::stepStarted, &sequence, [&](WriteStep step) {
        if (!atReadBack || step != WriteStep::Verify) return;
        for (const SimFault& f : c.faults) bench.radio().addFault(f);
      });
    });
    EXPECT_EQ(result.ok, c.ok);
    EXPECT_EQ(result.radio, c.radio);
    EXPECT_EQ(result.rowsConfirmed, c.rows);
    EXPECT_EQ(result.step, c.step);
    EXPECT_EQ(bench.rowsHeld(), c.held);
    const std::string cause = Render(result.cause(), Language::English);
    // A success must render as an empty text; a failure need only contain the expected part, since
    // the full cause may add details.
    if (c.cause.empty()) {
      EXPECT_EQ(cause, "");
    } else {
      EXPECT_NE(cause.find(c.cause), std::string::npos) << cause;
    }
    if (c.backUp && c.ok) {
      ASSERT_TRUE(kept);
      EXPECT_EQ(*kept, bench.before);  // what the radio held before the write
      EXPECT_EQ(result.backUp.path, "kept.dat");
    }
    if (c.radio == R::Untouched) {
      EXPECT_FALSE(bench.blocksReceived());
    }
  }
}

TEST(WriteSequence, ABackUpThatCannotBeKeptWritesNothing) {
  Bench bench;
  WriteOptions options = Fast();
  options.backUp = true;
  options.save = [](const RadioImage&) {
    // The path is returned along with the error, because the rendered cause names the file as well
    // as the reason.
    return SavedFile{"/nowhere/b.dat", Error{TextId::FileSystemError, "read-only file system"}};
  };
  const WriteResult result = bench.run(options);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.step, WriteStep::BackUp);
  EXPECT_EQ(result.radio, WriteResult::Radio::Untouched);
  EXPECT_FALSE(bench.blocksReceived());
  EXPECT_EQ(Render(result.cause(), Language::English),
            "The back-up could not be saved; nothing was written. (/nowhere/b.dat: read-only file "
            "system)");
}

TEST(WriteSequence, RetriesComeFromTheCountThenFromTheQuestion) {
  using K = SimFault::Kind;
  for (const bool ask : {false, true}) {
    SCOPED_TRACE(ask ? "asked" : "counted");
    Bench bench;
    // The radio stays silent at row 0x30 for two attempts. The first try and the one counted retry
    // use these up, so the counted run fails there with 48 rows confirmed, while the asked run
    // gets a third attempt that succeeds.
    bench.radio().addFault(SimFault{K::Silence, 0x30, 2});
    WriteOptions options = Fast();
    options.retries = 1;
    int asked = 0;
    if (ask) {
      options.askRetry = [&asked](WriteStep step, const TransferFailure& failure) {
        EXPECT_EQ(step, WriteStep::Write);
        EXPECT_EQ(failure.kind, TransferFailure::Kind::NoReply);
        return ++asked == 1;
      };
    }
    const WriteResult result = bench.run(options);
    // One in both runs: the retry granted by the question is not announced through retrying.
    EXPECT_EQ(bench.retries, 1);
    EXPECT_EQ(asked, ask ? 1 : 0);
    EXPECT_EQ(result.ok, ask);
    EXPECT_EQ(result.radio, ask ? WriteResult::Radio::Written : WriteResult::Radio::HalfWritten);
    if (!ask) {
      EXPECT_EQ(result.rowsConfirmed, 0x30);
    }
  }
}

// A cancel at any moment of the write, a block in flight or not: the count of rows the result
// gives is what the radio holds, and the radio is let out of the conversation.
TEST(WriteSequence, ACancelledWriteCountsExactlyTheRowsTheRadioHolds) {
  // The delays run from stepStarted and must fall inside the paced write: too early confirms no
  // row, too late finds the write finished, and either fails the checks below.
  for (const int afterMs : {150, 237, 318}) {
    SCOPED_TRACE(afterMs);
    Bench bench(/*paced=*/true);
    WriteOptions options;
    options.timing.turnaroundMs = 3;
    const WriteResult result = bench.run(options, [afterMs](WriteSequence& sequence) {
      QObject::connect(&sequence, &WriteSequence::stepStarted, &sequence, [&sequence, afterMs] {
        QTimer::singleShot(afterMs, &sequence, [&sequence] { sequence.cancel(); });
      });
    });
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.radio, WriteResult::Radio::HalfWritten);
    EXPECT_GT(result.rowsConfirmed, 0);
    // Sets the sequence's own count against the radio's memory: a block in flight at the cancel
    // has to be counted exactly when the radio stored it.
    EXPECT_EQ(bench.rowsHeld(), result.rowsConfirmed);
    EXPECT_EQ(bench.radio().received().back(), static_cast<std::uint8_t>('E'));
    EXPECT_EQ(Render(result.cause(), Language::English),
              "Transfer cancelled. (the radio is half-written: " +
                  std::to_string(result.rowsConfirmed) + " of 238 rows)");
  }
}

TEST(WriteSequence, ACancelDuringTheBackUpWritesNothing) {
  Bench bench(/*paced=*/true);
  WriteOptions options;
  options.timing.turnaroundMs = 3;
  options.backUp = true;
  std::optional<RadioImage> kept;
  options.save = KeepIn(kept);
  const WriteResult result = bench.run(options, [](WriteSequence& sequence) {
    // The timer is set before start(), and its 200 ms must end while the paced back-up read is
    // still running. save is then not called, which leaves kept empty.
    QTimer::singleShot(200, &sequence, [&sequence] { sequence.cancel(); });
  });
  EXPECT_TRUE(result.cancelled);
  EXPECT_EQ(result.step, WriteStep::BackUp);
  EXPECT_EQ(result.radio, WriteResult::Radio::Untouched);
  EXPECT_FALSE(kept);
  EXPECT_FALSE(bench.blocksReceived());
  EXPECT_EQ(Render(result.cause(), Language::English), "Transfer cancelled.");
}

}  // namespace
}  // namespace zr518::test
