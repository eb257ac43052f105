// SPDX-License-Identifier: GPL-3.0-or-later
// zr518-cli read and write against zr518-radio-sim: the file that results (or does not), what
// the radio holds afterwards, exit statuses and the one line on standard error.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include "cli_run.h"
#include "expected_wire.h"
#include "link/link_engine.h"
#include "model/band_setup.h"
#include "model/channel_table.h"
#include "model/settings_record.h"
#include "sim_process.h"
#include "storage/data_file.h"

namespace zr518::test {
namespace {

// Runs the command line tool as a process against a simulated radio, mostly one started by
// SimProcess on a port of its own, and checks the file on disk, the radio's memory and the error
// text. PatternImage gives memories that can be told apart, so a compared row shows which side it
// came from. Faults are handed to the simulator as options when it starts. A test waits for the
// simulator to end, or stops it, before asking for the bytes it received or the memory it saved.
// Most runs add kFast.
const QStringList kFast{QStringLiteral("--turnaround-ms"), QStringLiteral("0")};

TEST(CliTransfer, ReadWritesTheRadiosMemoryToANewFile) {
  const RadioImage memory = PatternImage(1);
  SimProcess sim(memory);
  ASSERT_TRUE(sim.started());
  const QString out = QDir(sim.dir()).filePath(QStringLiteral("read.dat"));
  const CliRun run = RunCli(QStringList{QStringLiteral("read"), QStringLiteral("--port"),
                                        sim.port(), QStringLiteral("--output"), out} +
                            kFast);
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  const LoadOutcome loaded = LoadDataFile(out.toStdString());
  ASSERT_TRUE(loaded.loaded());
  EXPECT_EQ(*loaded.image, memory);
  // The simulator must have ended before its record of received bytes is compared; the record then
  // covers the whole conversation, End included.
  ASSERT_TRUE(sim.waitForExit());
  EXPECT_EQ(sim.received(), ExpectedReadWire(0x00, 0xFF));
}

TEST(CliTransfer, WriteClonesTheFileIntoTheRadioExceptItsOwnRows) {
  const RadioImage memory = PatternImage(1);
  SimProcess sim(memory);
  ASSERT_TRUE(sim.started());
  const RadioImage document = PatternImage(2);
  const QString file = QDir(sim.dir()).filePath(QStringLiteral("doc.dat"));
  ASSERT_TRUE(SaveDataFile(file.toStdString(), document));
  const CliRun run = RunCli(
      QStringList{QStringLiteral("write"), QStringLiteral("--port"), sim.port(), file} + kFast);
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  ASSERT_TRUE(sim.waitForExit());
  EXPECT_EQ(sim.received(), ExpectedWriteWire(document, CloneWriteRows()));
  const auto saved = sim.savedMemory();
  ASSERT_TRUE(saved);
  for (int r = 0; r < 256; ++r) {
    // The ranges are spelled out by hand, as a check that does not lean on CloneWriteRows. They
    // hold 129 + 109 = 238 rows; rows 0x81 to 0x90 and the last two, 0xFE and 0xFF, must keep what
    // the radio had.
    const bool sent = r <= 0x80 || (r >= 0x91 && r <= 0xFD);
    EXPECT_EQ(saved->row(r), (sent ? document : memory).row(r)) << "row " << r;
  }
}

struct FailedRead {
  // A fault is a kind, then optionally @ with the row it strikes and * with how often. With *0 the
  // row is damaged on each try; without a count the fault strikes once.
  const char* fault;
  // Only a part of the error line, so that a case can leave out details such as the bytes that
  // came instead.
  const char* message;
};

class CliFailedRead : public ::testing::TestWithParam<FailedRead> {};

TEST_P(CliFailedRead, LeavesNoFileAndSaysWhy) {
  SimProcess sim(PatternImage(1),
                 {QStringLiteral("--fault"), QString::fromLatin1(GetParam().fault)});
  ASSERT_TRUE(sim.started());
  const QString out = QDir(sim.dir()).filePath(QStringLiteral("read.dat"));
  const CliRun run = RunCli(QStringList{QStringLiteral("read"), QStringLiteral("--port"),
                                        sim.port(), QStringLiteral("--output"), out} +
                            kFast);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(run.err.contains(QString::fromUtf8(GetParam().message))) << run.err.toStdString();
  // A failure is one line in all: a second message, or a retry that was not asked for, would add a
  // line break.
  EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
  EXPECT_FALSE(QFile::exists(out));
  // The pattern also catches a partial or temporary file whose name starts like the target, which
  // the check for the exact name would miss.
  EXPECT_EQ(QDir(sim.dir()).entryList({QStringLiteral("read*")}, QDir::Files), QStringList{});
  EXPECT_TRUE(sim.waitForExit());
}

// Faults at row 0x10 strike after sixteen rows have arrived, while garbage without a row already
// spoils the handshake. A row is asked for three times before the read gives up, so wrong-address
// needs *3 to fail. Row 0xFF starts at address 0xFF0, sixteen times its number.
INSTANTIATE_TEST_SUITE_P(
    Faults, CliFailedRead,
    ::testing::Values(FailedRead{"silence@0x10", "The radio did not answer."},
                      FailedRead{"garbage", "(no acknowledge to the handshake, 16 other bytes"},
                      FailedRead{"garbage@0x10", "The radio sent an unexpected reply."},
                      FailedRead{"short@0x10", "The radio sent an unexpected reply."},
                      FailedRead{"refuse@0x10", "The radio sent an unexpected reply."},
                      FailedRead{"hangup@0x10", "The connection to the radio was lost."},
                      FailedRead{"flip@0x10*0", "(row 0x10 failed its check 3 times"},
                      FailedRead{"wrong-address@0xFF*3", "address 0xFE0 instead of 0xFF0)"}));

// Damaged rows are asked for again on the spot; the file holds the radio's own bytes.
TEST(CliTransfer, DamagedRowsAreReadAgainAndTheFileHoldsTheRadiosBytes) {
  const RadioImage memory = PatternImage(3);
  // Each count stays below the three tries a row gets: flip@0x10*2 spoils two answers and the
  // third is good. The last row is among them, so the repeat is also proved where no further row
  // follows.
  SimProcess sim(memory, {QStringLiteral("--fault"), QStringLiteral("flip@0x10*2"),
                          QStringLiteral("--fault"), QStringLiteral("wrong-header@0x80"),
                          QStringLiteral("--fault"), QStringLiteral("bad-checksum@0xFF*2")});
  ASSERT_TRUE(sim.started());
  const QString out = QDir(sim.dir()).filePath(QStringLiteral("read.dat"));
  const CliRun run = RunCli(QStringList{QStringLiteral("read"), QStringLiteral("--port"),
                                        sim.port(), QStringLiteral("--output"), out} +
                            kFast);
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  const LoadOutcome loaded = LoadDataFile(out.toStdString());
  ASSERT_TRUE(loaded.loaded());
  EXPECT_EQ(*loaded.image, memory);
}

// Damage that repeats itself exactly (a stuck bit) is damage all the same: the read fails with
// the row named and no file, retries or not; damage that stops repeating heals.
TEST(CliTransfer, IdenticalDamageOnEveryTryFailsTheReadAndLeavesNoFile) {
  struct Case {
    // Each entry becomes a --fault option of its own. Three single flips at one row use up its
    // three tries, while two of them leave the third try good.
    QStringList faults;
    // Counts new starts of the whole read, which is separate from the three tries a row gets
    // within one read.
    QString retries;
    const char* message;  // "" for a read that heals
  };
  const QString flip = QStringLiteral("flip@0x10");
  // clang-format off
  const Case cases[] = {
      {{flip, flip, flip}, "0", "(row 0x10 failed its check 3 times, last: checksum "},
      {{QStringLiteral("bad-checksum@0x10*0")}, "2", "(row 0x10 failed its check 3 times"},
      {{QStringLiteral("bad-checksum@0x00*0")}, "0",
       "(row 0x00 was taken on a repeated check byte that is not its sum, yet the radio sends "
       "sums: the row was damaged)"},
      {{flip, flip}, "0", ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.faults.join(' ').toStdString());
    QStringList simArgs;
    for (const QString& f : c.faults) simArgs << QStringLiteral("--fault") << f;
    const RadioImage memory = PatternImage(1);
    SimProcess sim(memory, simArgs);
    ASSERT_TRUE(sim.started());
    const QString out = QDir(sim.dir()).filePath(QStringLiteral("read.dat"));
    const CliRun run = RunCli(QStringList{QStringLiteral("read"), QStringLiteral("--port"),
                                          sim.port(), QStringLiteral("--output"), out,
                                          QStringLiteral("--retries"), c.retries} +
                              kFast);
    // An empty message marks the case that heals: the file must equal the radio's memory, and the
    // checks for a failed read are skipped.
    if (*c.message == '\0') {
      EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
      const LoadOutcome loaded = LoadDataFile(out.toStdString());
      ASSERT_TRUE(loaded.loaded());
      EXPECT_EQ(*loaded.image, memory);
      continue;
    }
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_EQ(QDir(sim.dir()).entryList({QStringLiteral("read*")}, QDir::Files), QStringList{});
  }
}

// Against a radio that leaves a conversation only on End, one lost reply at the first, a middle
// or the last row heals with --retries in every conversation the tool has.
TEST(CliTransfer, ASingleLostReplyHealsWithRetriesOnTheStrictRadio) {
  struct Conversation {
    QStringList command;
    std::vector<int> rows;
  };
  const std::vector<int> read = {0x00, 0x80, 0xFF};
  // Row 0x91 is the first one after the gap that a write leaves out, so the loss falls where the
  // addresses jump.
  const std::vector<int> write = {0x00, 0x91, 0xFD};
  // The deviation rows lie inside the range 0x81 to 0x90, which an ordinary write passes over.
  const std::vector<int> deviation = {0x81, 0x85, 0x8A};
  const Conversation conversations[] = {
      {{QStringLiteral("read")}, read},
      {{QStringLiteral("write")}, write},
      {{QStringLiteral("deviation"), QStringLiteral("read")}, deviation},
      {{QStringLiteral("deviation"), QStringLiteral("write")}, deviation},
  };
  for (const Conversation& c : conversations) {
    for (const int row : c.rows) {
      SCOPED_TRACE(c.command.join(' ').toStdString() + " row " + std::to_string(row));
      const RadioImage memory = PatternImage(1);
      // The row goes in as a decimal number here, 145 for row 0x91. The fault has no count and so
      // strikes once, which is what lets a single retry succeed.
      SimProcess sim(memory, {QStringLiteral("--fault"), QStringLiteral("silence@%1").arg(row)});
      ASSERT_TRUE(sim.started());
      const RadioImage document = PatternImage(2);
      const QString file = QDir(sim.dir()).filePath(QStringLiteral("doc.dat"));
      // The file exists before a read as well. It holds the document and not the radio's pattern,
      // so a read that changed nothing in it would be caught by the row comparison below.
      ASSERT_TRUE(SaveDataFile(file.toStdString(), document));
      QStringList args = c.command;
      args << QStringLiteral("--port") << sim.port() << QStringLiteral("--retries")
           << QStringLiteral("1");
      // Only the plain read takes its target through --output; the write and both deviation
      // commands name the file as an argument.
      args << (c.command == QStringList{QStringLiteral("read")}
                   ? QStringList{QStringLiteral("--output"), file}
                   : QStringList{file});
      const CliRun run = RunCli(args + kFast);
      EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
      // The retry notice must be the last thing on standard error: nothing else may be reported
      // once the second attempt has gone through.
      EXPECT_TRUE(run.err.endsWith(QStringLiteral("; retry 1 of 1\n"))) << run.err.toStdString();
      ASSERT_TRUE(sim.waitForExit());
      const auto radio = sim.savedMemory();
      const LoadOutcome file2 = LoadDataFile(file.toStdString());
      ASSERT_TRUE(radio && file2.loaded());
      // The list is searched for a whole element, so both read and deviation read count as
      // reading, and the rows are then looked up in the file and not in the radio.
      const bool reads = c.command.contains(QStringLiteral("read"));
      for (const int r : c.rows) {
        // What a read brought is the radio's; what a write sent is the document's.
        EXPECT_EQ(reads ? file2.image->row(r) : radio->row(r), (reads ? memory : document).row(r))
            << r;
      }
    }
  }
}

// A line that never stops sending stray bytes ends the handshake at its deadline, named as such,
// instead of restarting the wait for every byte.
TEST(CliTransfer, AChatteringLineFailsWithinSeconds) {
  SimProcess sim(PatternImage(1), {QStringLiteral("--fault"), QStringLiteral("chatter")});
  ASSERT_TRUE(sim.started());
  const QString out = QDir(sim.dir()).filePath(QStringLiteral("read.dat"));
  QElapsedTimer clock;
  clock.start();
  const CliRun run = RunCli(QStringList{QStringLiteral("read"), QStringLiteral("--port"),
                                        sim.port(), QStringLiteral("--output"), out} +
                            kFast);
  const qint64 elapsed = clock.elapsed();
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(run.err.contains(QStringLiteral(
      "The radio did not answer. (no acknowledge to the handshake in time: the line keeps "
      "chattering (")))
      << run.err.toStdString();
  // The five seconds cover the whole run, start of the process included. If each stray byte began
  // the wait anew, a line that keeps sending would hold the command without end.
  EXPECT_LT(elapsed, 5000);
  EXPECT_FALSE(QFile::exists(out));
}

TEST(CliTransfer, FailedReadKeepsAnExistingFileAsItWas) {
  // The radio falls silent at row 0xF0, when 240 of the 256 rows are already in. Even then the
  // existing file must stay untouched, so rows may not go into it as they arrive.
  SimProcess sim(PatternImage(1), {QStringLiteral("--fault"), QStringLiteral("silence@0xF0")});
  ASSERT_TRUE(sim.started());
  const QString out = QDir(sim.dir()).filePath(QStringLiteral("keep.dat"));
  ASSERT_TRUE(SaveDataFile(out.toStdString(), PatternImage(5)));
  const CliRun run = RunCli(QStringList{QStringLiteral("read"), QStringLiteral("--port"),
                                        sim.port(), QStringLiteral("--output"), out} +
                            kFast);
  EXPECT_EQ(run.exitCode, 2);
  const LoadOutcome loaded = LoadDataFile(out.toStdString());
  ASSERT_TRUE(loaded.loaded());
  EXPECT_EQ(*loaded.image, PatternImage(5));
}

// The silence strikes once and ends the first attempt at row 0x10. The second attempt must bring
// the complete memory, not only the rows from there on.
TEST(CliTransfer, RetryStartsAgainAndCompletes) {
  const RadioImage memory = PatternImage(3);
  SimProcess sim(memory, {QStringLiteral("--fault"), QStringLiteral("silence@0x10")});
  ASSERT_TRUE(sim.started());
  const QString out = QDir(sim.dir()).filePath(QStringLiteral("read.dat"));
  const CliRun run = RunCli(QStringList{QStringLiteral("read"), QStringLiteral("--port"),
                                        sim.port(), QStringLiteral("--output"), out,
                                        QStringLiteral("--retries"), QStringLiteral("1")} +
                            kFast);
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  const LoadOutcome loaded = LoadDataFile(out.toStdString());
  ASSERT_TRUE(loaded.loaded());
  EXPECT_EQ(*loaded.image, memory);
}

TEST(CliTransfer, WriteToAnotherModelSendsNoBlock) {
  // Memory and file get different model characters, '1' and '2', and that difference is what the
  // command has to refuse.
  const RadioImage memory = PatternImage(1, '1');
  SimProcess sim(memory);
  ASSERT_TRUE(sim.started());
  const QString file = QDir(sim.dir()).filePath(QStringLiteral("uhf.dat"));
  ASSERT_TRUE(SaveDataFile(file.toStdString(), PatternImage(2, '2')));
  const CliRun run = RunCli(
      QStringList{QStringLiteral("write"), QStringLiteral("--port"), sim.port(), file} + kFast);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(run.err.contains(QStringLiteral("Model type is wrong!"))) << run.err.toStdString();
  ASSERT_TRUE(sim.waitForExit());
  // End lets the radio out of the conversation it was refused in.
  const std::vector<std::uint8_t> handshakeIdentEnd{'P', 'R', 'O', 'G', 'R', 'A', 'M', 0x02, 'E'};
  EXPECT_EQ(sim.received(), handshakeIdentEnd);
  EXPECT_EQ(sim.savedMemory(), memory);
}

TEST(CliTransfer, WriteOfAnUnusableVfoTouchesNoPort) {
  // The document has the same pattern as the radio's memory, so a difference of model cannot be
  // the reason for the refusal; only the VFO bytes changed below are left.
  RadioImage document = PatternImage(1);
  for (std::size_t a = 0; a < 4; ++a) document.setByte(addr::kVfo + a, 0x12);
  document.setBits(addr::kVfo + 0xD, 3, 0, 0);
  document.setBits(addr::kVfo + 0xC, 7, 6, 0);
  for (std::size_t a = 4; a < 8; ++a) document.setByte(addr::kVfo + a, 0xFF);  // no offset
  SimProcess sim(PatternImage(1));
  ASSERT_TRUE(sim.started());
  const QString file = QDir(sim.dir()).filePath(QStringLiteral("doc.dat"));
  ASSERT_TRUE(SaveDataFile(file.toStdString(), document));
  const CliRun run = RunCli(
      QStringList{QStringLiteral("write"), QStringLiteral("--port"), sim.port(), file} + kFast);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(run.err.contains(
      QStringLiteral("The following setting is incorrect. \"VFO Offset Frequency\"")))
      << run.err.toStdString();
}

TEST(CliTransfer, MissingPortAndBadCountsAreReported) {
  const QString out = QDir::temp().filePath(QStringLiteral("zr518-cli-no-port.dat"));
  // There is no simulator folder in this test, so the path lies in the system's temporary folder.
  // A file left there by an earlier run would make the checks below fail.
  QFile::remove(out);
  CliRun run = RunCli({QStringLiteral("read"), QStringLiteral("--port"),
                       QStringLiteral("/dev/zr518-no-such-port"), QStringLiteral("--output"), out});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err.toStdString(),
            "zr518-cli: Cannot Open Communication Port. "
            "(/dev/zr518-no-such-port: No such file or directory)\n");
  EXPECT_FALSE(QFile::exists(out));
  // The simulated port would work, which leaves the count as the only thing wrong. That is a usage
  // error with status 1, where a failed port or transfer has status 2.
  run = RunCli({QStringLiteral("read"), QStringLiteral("--port"), QStringLiteral("sim:"),
                QStringLiteral("--output"), out, QStringLiteral("--retries"),
                QStringLiteral("many")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_FALSE(QFile::exists(out));
}

// The tool's own simulated radio is one radio for the whole command: the back-up holds what the
// write then replaced, and the read-back finds what was written, whatever the file's band.
TEST(CliTransfer, BackUpWriteAndVerifyOnTheSimulatedRadioTalkToOneRadio) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("uhf.dat"));
  const QString backup = dir.filePath(QStringLiteral("before.dat"));
  ASSERT_TRUE(SaveDataFile(file.toStdString(), DefaultImageForBand(2)));
  const CliRun run =
      RunCli(QStringList{QStringLiteral("write"), QStringLiteral("--port"), QStringLiteral("sim:"),
                         file, QStringLiteral("--backup"), backup, QStringLiteral("--verify")} +
             kFast);
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  const LoadOutcome held = LoadDataFile(backup.toStdString());
  ASSERT_TRUE(held.loaded());
  // The back-up is read before the write, so band code 2 cannot come from the written file's
  // bytes: the simulated radio already had the band of the file when the command began.
  EXPECT_EQ(Settings(*held.image).bandCode(), 2);
}

TEST(CliTransfer, ReadIntoAFolderThatCannotTakeTheFileStartsNoTransfer) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  struct Case {
    QString output;
    QString reason;
  };
  // The first path lies in a folder that does not exist, the second is itself a folder. Both can
  // be found out before the port is opened, so nobody waits for a transfer whose result has
  // nowhere to go.
  const Case cases[] = {
      {dir.filePath(QStringLiteral("missing/read.dat")),
       QStringLiteral("No such file or directory")},
      {dir.path(), QStringLiteral("Is a directory")},
  };
  for (const Case& c : cases) {
    // The port does not exist either: the file is what must be reported, before the port.
    const CliRun run =
        RunCli({QStringLiteral("read"), QStringLiteral("--port"),
                QStringLiteral("/dev/zr518-no-such-port"), QStringLiteral("--output"), c.output});
    EXPECT_EQ(run.exitCode, 2) << c.output.toStdString();
    EXPECT_EQ(run.err.toStdString(),
              QStringLiteral("zr518-cli: %1: %2\n").arg(c.output, c.reason).toStdString());
  }
}

TEST(CliTransfer, RetryAfterTheRadioHungUpReportsThePortOnce) {
  SimProcess sim(PatternImage(1), {QStringLiteral("--fault"), QStringLiteral("hangup@0x10")});
  ASSERT_TRUE(sim.started());
  const QString out = QDir(sim.dir()).filePath(QStringLiteral("read.dat"));
  const CliRun run = RunCli(QStringList{QStringLiteral("read"), QStringLiteral("--port"),
                                        sim.port(), QStringLiteral("--output"), out,
                                        QStringLiteral("--retries"), QStringLiteral("1")} +
                            kFast);
  EXPECT_EQ(run.exitCode, 2);
  const QStringList lines = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // The first line is the lost connection with its retry notice, the second the port that can no
  // longer be opened. A third line would mean that the same port error was reported twice.
  ASSERT_EQ(lines.size(), 2) << run.err.toStdString();
  EXPECT_TRUE(lines[0].contains(QStringLiteral("The connection to the radio was lost.")));
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral("; retry 1 of 1")));
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("zr518-cli: Cannot Open Communication Port. (") +
                                  sim.port() + QStringLiteral(": ")))
      << lines[1].toStdString();
  EXPECT_FALSE(QFile::exists(out));
}

// write --backup and --verify: the radio's old memory kept before the first block, the write
// read back after the last.
TEST(CliTransfer, BackUpAndVerifyAroundAWrite) {
  struct Case {
    const char* name;
    QStringList options;
    QString fault;  // of the simulated radio, "" for none
    int exitCode;
    const char* message;  // part of the one line on standard error
    // Whether the back-up file must exist afterwards. In the two cases with a failed back-up read
    // it must not, and radioWritten is false there too, since the write may start only once the
    // old memory is kept.
    bool backupWritten;
    bool radioWritten;
  };
  const QString backupOption = QStringLiteral("--backup");
  const QString verify = QStringLiteral("--verify");
  // clang-format off
  const Case cases[] = {
      {"back-up and verify pass", {backupOption, verify}, "", 0, "", true, true},
      {"a failed back-up read writes nothing", {backupOption}, "silence", 2,
       "The radio could not be read for the back-up; nothing was written. The radio did not "
       "answer. (no reply to the handshake)", false, false},
      {"verify names the block the radio dropped", {verify}, "forget@0x91", 2,
       "Verification failed: the radio holds other data than was written in rows 0x91.", false,
       true},
      {"a failed read-back is no success", {verify}, "silence@0xFE", 2,
       "The radio could not be read back: the write is not verified. The radio did not answer.",
       false, true},
      {"a row damaged alike every time fails the back-up", {backupOption}, "bad-checksum@0x30*0",
       2, "The radio could not be read for the back-up; nothing was written. The radio sent an "
       "unexpected reply. (row 0x30 failed its check 3 times", false, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RadioImage memory = PatternImage(1);
    QStringList simArgs;
    if (!c.fault.isEmpty()) simArgs << QStringLiteral("--fault") << c.fault;
    // Back-up, write and read-back each talk to the radio in turn, so the simulator has to go on
    // serving after the first conversation. It then does not end by itself, which is why the test
    // calls stop before it looks at the saved memory.
    SimProcess sim(memory, simArgs, SimProcess::Serving::UntilStopped);
    ASSERT_TRUE(sim.started());
    const RadioImage document = PatternImage(2);
    const QString file = QDir(sim.dir()).filePath(QStringLiteral("doc.dat"));
    const QString backup = QDir(sim.dir()).filePath(QStringLiteral("before.dat"));
    ASSERT_TRUE(SaveDataFile(file.toStdString(), document));
    QStringList args{QStringLiteral("write"), QStringLiteral("--port"), sim.port(), file};
    for (const QString& option : c.options) {
      args << option;
      if (option == backupOption) args << backup;
    }
    const CliRun run = RunCli(args + kFast);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    if (c.exitCode != 0) {
      EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
      EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
    }
    EXPECT_EQ(QFile::exists(backup), c.backupWritten);
    if (c.backupWritten) {
      const LoadOutcome kept = LoadDataFile(backup.toStdString());
      ASSERT_TRUE(kept.loaded());
      EXPECT_EQ(*kept.image, memory);
    }
    ASSERT_TRUE(sim.stop());
    const auto radio = sim.savedMemory();
    ASSERT_TRUE(radio);
    // Row 0x00 is the first one written and no fault in the table touches it, so it tells whether
    // the write took place, even in the case where row 0x91 was dropped.
    EXPECT_EQ(radio->row(0x00) == document.row(0x00), c.radioWritten);
    const std::vector<std::uint8_t> received = sim.received();
    // The second proof looks at the line and not at the memory: in a run whose back-up failed, not
    // a single 'W' may have reached the radio.
    EXPECT_EQ(std::count(received.begin(), received.end(), std::uint8_t{'W'}) > 0, c.radioWritten);
  }
}

TEST(RadioSim, RefusesValuesThatAreNotWholeNumbers) {
  // The first value has two letters O in place of zeros, so reading only its leading digits would
  // yield 96. The last one is a whole number, yet not a band the simulator accepts.
  for (const QStringList& args : {QStringList{QStringLiteral("--baud"), QStringLiteral("96OO")},
                                  QStringList{QStringLiteral("--band"), QStringLiteral("two")},
                                  QStringList{QStringLiteral("--band"), QStringLiteral("5")}}) {
    QProcess sim;
    sim.start(QString::fromStdString(RadioSimPath()), args);
    // A simulator that took the value would go on running, so the wait would time out and fail the
    // test.
    ASSERT_TRUE(sim.waitForFinished(5000)) << args.join(' ').toStdString();
    EXPECT_EQ(sim.exitCode(), 1) << args.join(' ').toStdString();
    EXPECT_TRUE(sim.readAllStandardOutput().isEmpty()) << args.join(' ').toStdString();
  }
}

TEST(CliTransfer, InterruptedReadLeavesNoFile) {
  // At 9600 baud the 256 rows of 16 bytes, 32768 bits without any framing, need more than three
  // seconds. The interrupt after 1500 ms therefore falls inside the transfer. A faster line could
  // finish first and leave nothing to cancel.
  SimProcess sim(PatternImage(1), {QStringLiteral("--baud"), QStringLiteral("9600")});
  ASSERT_TRUE(sim.started());
  const QString out = QDir(sim.dir()).filePath(QStringLiteral("read.dat"));
  const CliRun run = RunCli({QStringLiteral("read"), QStringLiteral("--port"), sim.port(),
                             QStringLiteral("--output"), out},
                            /*interruptAfterMs=*/1500);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(run.err.contains(QStringLiteral("Transfer cancelled."))) << run.err.toStdString();
  EXPECT_FALSE(QFile::exists(out));
  EXPECT_TRUE(sim.waitForExit());
}

TEST(CliTransfer, AnInterruptedWriteSaysHowManyRowsTheRadioHolds) {
  const RadioImage memory = PatternImage(1);
  SimProcess sim(memory, {QStringLiteral("--baud"), QStringLiteral("9600")});
  ASSERT_TRUE(sim.started());
  const QString file = QDir(sim.dir()).filePath(QStringLiteral("plan.dat"));
  const RadioImage plan = PatternImage(2);
  ASSERT_TRUE(SaveDataFile(file.toStdString(), plan));
  const CliRun run = RunCli({QStringLiteral("write"), QStringLiteral("--port"), sim.port(), file},
                            /*interruptAfterMs=*/1500);
  EXPECT_EQ(run.exitCode, 2);
  // The pattern is anchored at both ends, so the message must be all there is on standard error.
  // The captured number is compared with the radio's memory below; the total of 238 is the number
  // of rows that a write sends.
  static const QRegularExpression kLine(QStringLiteral(
      "^zr518-cli: Transfer cancelled\\. \\(the radio is half-written: (\\d+) of 238 rows; write "
      "it again before unplugging it\\)\n$"));
  const QRegularExpressionMatch line = kLine.match(run.err);
  ASSERT_TRUE(line.hasMatch()) << run.err.toStdString();
  ASSERT_TRUE(sim.waitForExit());
  const std::optional<RadioImage> radio = sim.savedMemory();
  ASSERT_TRUE(radio);
  // The count is what the radio holds: the rows in the order of the write, and not one more.
  int held = 0;
  // Counts rows in the order they were sent and stops at the first that still differs from the
  // plan. If the first 100 rows hold the plan, the message must say 100 of 238. This relies on the
  // two patterns differing in the row where the write stopped.
  for (const int row : LinkEngine::Rows(Conversation::CloneWrite)) {
    if (radio->row(row) != plan.row(row)) break;
    ++held;
  }
  EXPECT_EQ(line.captured(1).toInt(), held);
  // Rules out an interrupt that came before the first row, where a count of 0 would agree with an
  // untouched radio and prove nothing.
  EXPECT_GT(held, 0);
  // A cancelled write still closes the conversation: End is the last byte the radio gets.
  EXPECT_EQ(sim.received().back(), static_cast<std::uint8_t>('E'));
}

}  // namespace
}  // namespace zr518::test
