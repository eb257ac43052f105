// SPDX-License-Identifier: GPL-3.0-or-later
// The fleet job against several in-process simulated radios: each radio backed up, written and
// read back on its own, a failing radio harming none of the others, Cancel, a master radio as
// the source, and dealer mode with radios that turn up one after the other.
#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include "edit/embedded_message.h"
#include "edit/unit_message.h"
#include "link/fleet_job.h"
#include "link/fleet_report.h"
#include "link/link_engine.h"
#include "sim/simulated_port_names.h"
#include "sim/simulated_radios.h"
#include "sim_process.h"
#include "storage/backup_store.h"
#include "storage/data_file.h"

namespace zr518::test {
namespace {

FleetOptions FastOptions() {
  FleetOptions options;
  options.timing.turnaroundMs = 0;
  options.timing.replyTimeoutMs = 150;  // an empty port or a silent radio is known sooner
  options.pollMs = 20;
  return options;
}

// Back-ups into the folder, as the tools keep them.
auto BackUpsIn(const QString& folder) {
  return [store = BackUpStore(QFile::encodeName(folder).toStdString())](
             const RadioImage& held, const QString& port, int unit) {
    return store.keep(held, BackUpOf::Unit(port.toStdString(), unit));
  };
}

QStringList SimPorts(int n) {
  QStringList ports;
  for (int i = 1; i <= n; ++i) ports << SimulatedPortName(i);
  return ports;
}

// Runs the job until it has finished; false when it did not within the guard time.
bool RunJob(FleetJob& job, int guardMs = 30000) {
  QEventLoop loop;
  bool done = false;
  QObject::connect(&job, &FleetJob::finished, &loop, [&] {
    done = true;
    loop.quit();
  });
  QTimer::singleShot(guardMs, &loop, &QEventLoop::quit);
  job.start();
  loop.exec();
  return done;
}

// Rows a clone write sends hold the file's bytes; the others what the radio had.
void ExpectWritten(const RadioImage& radio, const RadioImage& sent, const RadioImage& before,
                   const std::string& name) {
  const std::vector<int> rows = LinkEngine::Rows(Conversation::CloneWrite);
  for (int r = 0; r < 256; ++r) {
    const bool written = std::find(rows.begin(), rows.end(), r) != rows.end();
    ASSERT_EQ(radio.row(r), (written ? sent : before).row(r)) << name << " row " << r;
  }
}

struct Fleet {
  explicit Fleet(int n) {
    for (int i = 1; i <= n; ++i) {
      before.push_back(PatternImage(static_cast<std::uint8_t>(40 + i)));
      sims.radio(SimulatedPortName(i)).setImage(before.back());
    }
  }
  RadioSimulator& radio(int i) { return sims.radio(SimulatedPortName(i)); }

  RadioImage file = PatternImage(7);
  std::vector<RadioImage> before;
  SimulatedRadios sims{SimulatedLine{.paced = false, .bandFrom = &file}};
  QTemporaryDir dir;
};

FleetOptions WithMessage(FleetOptions options, std::u32string pattern) {
  options.prepare = [pattern](const RadioImage& source, int unit) {
    return PersonaliseImage(source, pattern, unit);
  };
  return options;
}

TEST(FleetJob, FourRadiosAreEachBackedUpWrittenWithTheirOwnMessageAndVerified) {
  Fleet fleet(4);
  FleetOptions options = WithMessage(FastOptions(), U"UNIT {n:02}");
  options.save = BackUpsIn(fleet.dir.filePath(QStringLiteral("backups")));
  options.firstUnit = 7;
  FleetJob job(SimPorts(4), fleet.file, options, fleet.sims.transports());
  std::vector<int> added;
  QObject::connect(&job, &FleetJob::radioAdded, &job, [&](int i) { added.push_back(i); });
  ASSERT_TRUE(RunJob(job));
  EXPECT_TRUE(job.succeeded());
  EXPECT_EQ(added, (std::vector<int>{0, 1, 2, 3}));
  ASSERT_EQ(job.radios().size(), 4u);
  for (int i = 1; i <= 4; ++i) {
    const FleetRadio& r = job.radios()[static_cast<std::size_t>(i - 1)];
    const std::string name = "radio " + std::to_string(i);
    EXPECT_EQ(r.unit, 6 + i) << name;
    EXPECT_EQ(r.port, SimulatedPortName(i)) << name;
    EXPECT_EQ(r.state, FleetState::Done) << name;
    EXPECT_EQ(r.ident, "ZR 5301") << name;
    EXPECT_EQ(r.rowsWritten, 238) << name;
    EXPECT_EQ(r.verify, FleetRadio::Verify::Passed) << name;
    EXPECT_EQ(r.done, r.total) << name;
    EXPECT_EQ(r.total, 256 + 238 + 256) << name;
    EXPECT_TRUE(r.cause.empty()) << name;
    // Its memory is the file with its own message; the back-up what it held before.
    RadioImage expected = fleet.file;
    WriteEmbeddedMessage(expected, (i < 4 ? "UNIT 0" : "UNIT ") + std::to_string(6 + i));
    ExpectWritten(fleet.radio(i).image(), expected, fleet.before[static_cast<std::size_t>(i - 1)],
                  name);
    const LoadOutcome kept = LoadDataFile(QFile::encodeName(r.backUp).toStdString());
    ASSERT_TRUE(kept.loaded()) << name << " " << r.backUp.toStdString();
    EXPECT_EQ(*kept.image, fleet.before[static_cast<std::size_t>(i - 1)]) << name;
    EXPECT_TRUE(r.backUp.contains(
        QStringLiteral("sim%1-unit%2").arg(i).arg(6 + i, 2, 10, QLatin1Char('0'))))
        << r.backUp.toStdString();
  }
}

TEST(FleetJob, OneRadioFailingHarmsNoneOfTheOthers) {
  struct Case {
    const char* name;
    std::vector<SimFault> faults;  // on radio 2
    bool backUp;
    std::string cause;  // part of radio 2's cause in English
    int rowsWritten;
    FleetRadio::Verify verify;
    bool written;  // radio 2 holds blocks of the file
  };
  using K = SimFault::Kind;
  // clang-format off
  const Case cases[] = {
    {"refused from a middle row", {{K::RefuseWrite, 0x40, 0}}, true,
     "the radio is half-written: 64 of 238 rows", 64, FleetRadio::Verify::NotRun, true},
    {"acknowledged but not stored", {{K::Forget, 0x91, 1}, {K::Forget, 0x92, 1}}, false,
     "rows 0x91-0x92", 238, FleetRadio::Verify::Failed, true},
    {"back-up read fails", {{K::Silence, std::nullopt, 0}}, true,
     "could not be read for the back-up", 0, FleetRadio::Verify::NotRun, false},
    {"another model", {{K::WrongIdent, std::nullopt, 0}}, false,
     "Model type is wrong!", 0, FleetRadio::Verify::NotRun, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    Fleet fleet(4);
    for (const SimFault& f : c.faults) fleet.radio(2).addFault(f);
    FleetOptions options = FastOptions();
    if (c.backUp) options.save = BackUpsIn(fleet.dir.path());
    FleetJob job(SimPorts(4), fleet.file, options, fleet.sims.transports());
    ASSERT_TRUE(RunJob(job)) << c.name;
    EXPECT_FALSE(job.succeeded()) << c.name;
    for (int i = 1; i <= 4; ++i) {
      const FleetRadio& r = job.radios()[static_cast<std::size_t>(i - 1)];
      if (i != 2) {
        EXPECT_TRUE(r.ok()) << c.name << " radio " << i;
        ExpectWritten(fleet.radio(i).image(), fleet.file,
                      fleet.before[static_cast<std::size_t>(i - 1)], c.name);
        continue;
      }
      EXPECT_EQ(r.state, FleetState::Failed) << c.name;
      const std::string cause = Render(r.cause, Language::English);
      EXPECT_NE(cause.find(c.cause), std::string::npos) << c.name << ": " << cause;
      EXPECT_EQ(r.rowsWritten, c.rowsWritten) << c.name;
      EXPECT_EQ(r.verify, c.verify) << c.name;
      EXPECT_EQ(fleet.radio(2).image().row(0x10) == fleet.file.row(0x10), c.written) << c.name;
      // A back-up was kept whenever one could be read, before the first block went out.
      EXPECT_EQ(!r.backUp.isEmpty(), c.backUp && c.cause.find("back-up") == std::string::npos)
          << c.name;
    }
  }
}

TEST(FleetJob, RetriesAreTheRadiosOwn) {
  Fleet fleet(2);
  fleet.radio(1).addFault({SimFault::Kind::Silence, 0x20, 2});
  FleetOptions options = FastOptions();
  options.retries = 2;
  FleetJob job(SimPorts(2), fleet.file, options, fleet.sims.transports());
  ASSERT_TRUE(RunJob(job));
  EXPECT_TRUE(job.succeeded()) << Render(job.radios()[0].cause, Language::English);
  ExpectWritten(fleet.radio(1).image(), fleet.file, fleet.before[0], "radio 1");
}

TEST(FleetJob, CancelStopsEveryRadioAndSaysWhichIsHalfWritten) {
  Fleet fleet(3);
  FleetOptions options = FastOptions();
  FleetJob job(SimPorts(3), fleet.file, options, fleet.sims.transports());
  // Radio 1 is cancelled in the middle of its write; the others wherever they are.
  QObject::connect(&job, &FleetJob::radioProgress, &job, [&job](int index, int done, int) {
    if (index == 0 && done == 100) job.cancel();
  });
  ASSERT_TRUE(RunJob(job));
  EXPECT_FALSE(job.succeeded());
  const FleetRadio& first = job.radios()[0];
  EXPECT_EQ(first.state, FleetState::Failed);
  EXPECT_EQ(first.rowsWritten, 100);
  EXPECT_EQ(Render(first.cause, Language::English),
            "Transfer cancelled. (the radio is half-written: 100 of 238 rows)");
  for (const FleetRadio& r : job.radios()) EXPECT_TRUE(r.finished());
  // Nothing more reaches the radios once the job has ended.
  const std::size_t heard = fleet.radio(1).received().size();
  QEventLoop settle;
  QTimer::singleShot(100, &settle, &QEventLoop::quit);
  settle.exec();
  EXPECT_EQ(fleet.radio(1).received().size(), heard);
}

TEST(FleetJob, AMasterRadioIsReadOnceAndCloned) {
  Fleet fleet(3);
  const RadioImage master = PatternImage(99);
  fleet.sims.radio(SimulatedPortName(9)).setImage(master);
  FleetJob job(SimPorts(3), RadioImage{}, FastOptions(), fleet.sims.transports());
  job.setMasterPort(SimulatedPortName(9));
  ASSERT_TRUE(RunJob(job));
  EXPECT_TRUE(job.succeeded());
  for (int i = 1; i <= 3; ++i) {
    ExpectWritten(fleet.radio(i).image(), master, fleet.before[static_cast<std::size_t>(i - 1)],
                  "radio " + std::to_string(i));
  }
  EXPECT_EQ(fleet.sims.radio(SimulatedPortName(9)).image(), master);
}

TEST(FleetJob, NothingStartsWhenTheSourceFailsOrAMessageDoesNotFit) {
  struct Case {
    const char* name;
    bool master;
    std::u32string pattern;
    std::string failure;
  };
  // clang-format off
  const Case cases[] = {
    {"silent master", true, U"", "The master radio could not be read"},
    {"message of unit 10 too long", false, U"0123456789ABCDE{n}",
     "The message \"0123456789ABCDE10\" is longer"},
  };
  // clang-format on
  for (const Case& c : cases) {
    Fleet fleet(3);
    FleetOptions options =
        c.pattern.empty() ? FastOptions() : WithMessage(FastOptions(), c.pattern);
    options.firstUnit = 8;
    FleetJob job(SimPorts(3), fleet.file, options, fleet.sims.transports());
    if (c.master) {
      fleet.sims.radio(SimulatedPortName(9)).addFault({SimFault::Kind::Silence, 0x30, 0});
      job.setMasterPort(SimulatedPortName(9));
    }
    ASSERT_TRUE(RunJob(job)) << c.name;
    EXPECT_FALSE(job.succeeded()) << c.name;
    EXPECT_TRUE(job.radios().empty()) << c.name;
    const std::string failure = Render(job.jobFailure(), Language::English);
    EXPECT_NE(failure.find(c.failure), std::string::npos) << c.name << ": " << failure;
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(fleet.radio(i).received().empty()) << c.name;
  }
}

TEST(FleetJob, DealerModeProgramsRadiosAsTheyTurnUpAndEachOnlyOnce) {
  Fleet fleet(2);
  // Radio 2 answers first, radio 1 a few polls later; until then the ports are empty.
  fleet.radio(1).addFault({SimFault::Kind::Silence, std::nullopt, 6});
  fleet.radio(2).addFault({SimFault::Kind::Silence, std::nullopt, 2});
  FleetOptions options = WithMessage(FastOptions(), U"DEALER {n}");
  options.keepGoing = true;
  options.count = 3;  // more than will come: the job waits until it is cancelled
  FleetJob job(SimPorts(2), fleet.file, options, fleet.sims.transports());
  QObject::connect(&job, &FleetJob::radioStateChanged, &job, [&job](int index, FleetState s) {
    // Both radios done: a while more of polling must not program either of them again.
    if (index == 1 && s == FleetState::Done) {
      QTimer::singleShot(300, &job, [&job] { job.cancel(); });
    }
  });
  ASSERT_TRUE(RunJob(job));
  ASSERT_EQ(job.radios().size(), 2u);
  EXPECT_EQ(job.radios()[0].port, SimulatedPortName(2));
  EXPECT_EQ(job.radios()[0].unit, 1);
  EXPECT_EQ(job.radios()[1].port, SimulatedPortName(1));
  EXPECT_EQ(job.radios()[1].unit, 2);
  for (const FleetRadio& r : job.radios()) EXPECT_TRUE(r.ok()) << r.port.toStdString();
  EXPECT_EQ(ReadEmbeddedMessage(fleet.radio(2).image()), "DEALER 1");
  EXPECT_EQ(ReadEmbeddedMessage(fleet.radio(1).image()), "DEALER 2");
  // A poll is the handshake and End, nothing else: no radio is left in programming mode.
  EXPECT_FALSE(fleet.radio(1).inProgramMode());
  EXPECT_FALSE(fleet.radio(2).inProgramMode());
}

TEST(FleetJob, DealerModeEndsAfterTheCount) {
  Fleet fleet(2);
  fleet.radio(2).addFault({SimFault::Kind::Silence, std::nullopt, 0});  // never a radio there
  FleetOptions options = FastOptions();
  options.keepGoing = true;
  options.count = 1;
  FleetJob job(SimPorts(2), fleet.file, options, fleet.sims.transports());
  ASSERT_TRUE(RunJob(job));
  EXPECT_TRUE(job.succeeded());
  ASSERT_EQ(job.radios().size(), 1u);
  EXPECT_EQ(job.radios()[0].port, SimulatedPortName(1));
}

TEST(FleetReport, TheFormatFollowsTheSuffixOfTheName) {
  using F = FleetReportFormat;
  // clang-format off
  const std::pair<const char*, std::optional<F>> cases[] = {
      {"report.csv", F::Csv}, {"/a/b.JSON", F::Json}, {"x.Csv", F::Csv}, {".json", F::Json},
      {"report.txt", std::nullopt}, {"report.csv.bak", std::nullopt}, {"csv", std::nullopt},
      {"", std::nullopt},
  };
  // clang-format on
  for (const auto& [name, format] : cases) EXPECT_EQ(FleetReportFormatFor(name), format) << name;
}

}  // namespace
}  // namespace zr518::test
