// SPDX-License-Identifier: GPL-3.0-or-later
// zr518-cli deviation read, write and show against zr518-radio-sim: the bytes on the wire, what
// the file and the radio hold afterwards, and a file left exactly as it was by a failed read.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "cli_run.h"
#include "expected_wire.h"
#include "model/settings_record.h"
#include "sim_process.h"
#include "storage/data_file.h"

namespace zr518::test {
namespace {

// The options passed in more go after the file name, so a test can add or leave out --accept-model
// or --retries without touching the rest. The turnaround wait is set to zero to keep the runs
// short.
QStringList Deviation(const char* command, const QString& port, const QString& file,
                      const QStringList& more = {}) {
  return QStringList{QStringLiteral("deviation"),
                     QString::fromLatin1(command),
                     QStringLiteral("--port"),
                     port,
                     file,
                     QStringLiteral("--turnaround-ms"),
                     QStringLiteral("0")} +
         more;
}

// The rows come in ascending order, from 0x81 to 0x8A with both ends included. The write test
// relies on this when it finds row 0x84 by its position.
std::vector<int> DeviationRows() {
  std::vector<int> rows;
  for (int r = 0x81; r <= 0x8A; ++r) rows.push_back(r);
  return rows;
}

// A file that cannot be opened gives an empty array, just as an empty file does, so two such
// results compare as equal.
QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(CliDeviation, ReadTakesTheTenRowsAndTheRadiosModelDigitIntoTheFile) {
  const RadioImage memory = PatternImage(1, '2');  // a UHF radio
  SimProcess sim(memory);
  ASSERT_TRUE(sim.started());
  const RadioImage before = PatternImage(5, '1');
  const QString file = QDir(sim.dir()).filePath(QStringLiteral("doc.dat"));
  ASSERT_TRUE(SaveDataFile(file.toStdString(), before));

  // The radio is model 2 and the file model 1, so this read succeeds only with --accept-model.
  // Without the option the same pair is refused, as the next test shows.
  const CliRun run =
      RunCli(Deviation("read", sim.port(), file, {QStringLiteral("--accept-model")}));
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.err, QString());  // not a terminal: no progress, no message
  // The simulator has to end by itself once the conversation is over; what it received is compared
  // only after that.
  ASSERT_TRUE(sim.waitForExit());
  EXPECT_EQ(sim.received(), ExpectedReadWire(0x81, 0x8A));

  const LoadOutcome loaded = LoadDataFile(file.toStdString());
  ASSERT_TRUE(loaded.loaded());
  // The expected image starts as the old file and takes over only what a read may change.
  // Comparing whole images then also catches a byte changed outside the ten rows.
  RadioImage expected = before;
  for (const int r : DeviationRows()) expected.setRow(r, memory.row(r));
  // The digit goes from '1' to '2' in step with the tuning, so the file does not hold a UHF
  // radio's rows under a VHF model code.
  expected.setByte(settings::kModelCode, '2');
  EXPECT_EQ(*loaded.image, expected);
}

// The model digit comes from the identification, which carries no checksum: another model's is
// refused unless asked for, one that names no model always, and the file stays as it was.
TEST(CliDeviation, ARadioOfAnotherOrNoKnownModelChangesNothing) {
  struct Case {
    const char* name;
    // Extra arguments for the simulator, which change how the radio identifies itself while its
    // memory stays that of model 2.
    QStringList simArgs;
    // Extra options for the command. The last case passes --accept-model and is refused all the
    // same.
    QStringList options;
    // The whole of standard error, compared for equality, so a further line or a changed word
    // fails the case.
    const char* message;
  };
  // clang-format off
  const Case cases[] = {
      {"another model", {}, {},
       "zr518-cli: The radio is model 2 (UHF), the data is for model 1 (VHF). Nothing was "
       "changed; --accept-model takes the radio's model and tuning.\n"},
      {"a damaged identification", {QStringLiteral("--fault"), QStringLiteral("wrong-ident")}, {},
       "zr518-cli: The radio is model 1 (VHF), the data is for model 2 (UHF). Nothing was "
       "changed; --accept-model takes the radio's model and tuning.\n"},
      {"no known model", {QStringLiteral("--ident"), QStringLiteral("ZR 530\x12")},
       {QStringLiteral("--accept-model")},
       "zr518-cli: Model type is wrong! (the radio is \"ZR 530\\x12\": model code 0x12 is no "
       "known model)\n"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the first case needs a file of the other model. In the second, file and radio memory
    // are both model 2 and the damaged identification alone causes the mismatch, which is why its
    // message calls the radio model 1.
    const bool another = std::string(c.name) == "another model";
    SimProcess sim(PatternImage(1, '2'), c.simArgs);
    ASSERT_TRUE(sim.started());
    const QString file = QDir(sim.dir()).filePath(QStringLiteral("doc.dat"));
    ASSERT_TRUE(SaveDataFile(file.toStdString(), PatternImage(5, another ? '1' : '2')));
    const QByteArray before = FileBytes(file);
    const CliRun run = RunCli(Deviation("read", sim.port(), file, c.options));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err.toStdString(), c.message);
    // The raw bytes are compared, not the decoded image, so even a rewrite with the same settings
    // but other bytes would show.
    EXPECT_EQ(FileBytes(file), before);
    EXPECT_TRUE(sim.waitForExit());
  }
}

TEST(CliDeviation, WriteSendsOnlyTheTenRowsTheCloneWriteNeverSends) {
  const RadioImage memory = PatternImage(1);
  // The radio refuses the block of row 0x84 two times and takes it at the third. The command must
  // repeat that block within the same conversation, as no --retries is given.
  SimProcess sim(memory, {QStringLiteral("--fault"), QStringLiteral("refuse@0x84*2")});
  ASSERT_TRUE(sim.started());
  // Neither image is given a model digit, so both have the default one and the write is not
  // stopped by the model check.
  const RadioImage document = PatternImage(2);
  const QString file = QDir(sim.dir()).filePath(QStringLiteral("doc.dat"));
  ASSERT_TRUE(SaveDataFile(file.toStdString(), document));

  const CliRun run = RunCli(Deviation("write", sim.port(), file));
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  ASSERT_TRUE(sim.waitForExit());
  // The block the radio refused twice goes out three times, the others once.
  std::vector<int> sent = DeviationRows();
  // Index 3 is row 0x84, after 0x81, 0x82 and 0x83. Two more copies in front of it give 0x81,
  // 0x82, 0x83, 0x84, 0x84, 0x84, 0x85 and so on, twelve blocks in all.
  sent.insert(sent.begin() + 3, {0x84, 0x84});
  EXPECT_EQ(sim.received(), ExpectedWriteWire(document, sent));
  const auto saved = sim.savedMemory();
  ASSERT_TRUE(saved);
  // All 256 rows are checked, not just the ten sent: a row outside 0x81 to 0x8A must still hold
  // the radio's own bytes, though the document has a full image to offer.
  for (int r = 0; r < 256; ++r) {
    const bool tuning = r >= 0x81 && r <= 0x8A;
    EXPECT_EQ(saved->row(r), (tuning ? document : memory).row(r)) << "row " << r;
  }
}

// The file is for model 2 and the radio is model 1. A write has to find this out from the
// identification, before the first block, since a row once sent has already changed the radio.
TEST(CliDeviation, WriteToAnotherModelSendsNoRow) {
  const RadioImage memory = PatternImage(1, '1');
  SimProcess sim(memory);
  ASSERT_TRUE(sim.started());
  const QString file = QDir(sim.dir()).filePath(QStringLiteral("uhf.dat"));
  ASSERT_TRUE(SaveDataFile(file.toStdString(), PatternImage(2, '2')));
  const CliRun run = RunCli(Deviation("write", sim.port(), file));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(run.err.startsWith(QStringLiteral("zr518-cli: Model type is wrong!")))
      << run.err.toStdString();
  // One line break means one message: the refusal is not followed by a second error or a retry
  // notice.
  EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1);
  ASSERT_TRUE(sim.waitForExit());
  // The conversation is the handshake word, the request for the identification (0x02) and the
  // closing 'E'. The session is still ended properly after the refusal, and no block stands
  // between the two.
  const std::vector<std::uint8_t> handshakeIdentEnd{'P', 'R', 'O', 'G', 'R', 'A', 'M', 0x02, 'E'};
  EXPECT_EQ(sim.received(), handshakeIdentEnd);
  EXPECT_EQ(sim.savedMemory(), memory);
}

// A fault in the middle of a read: the file keeps every byte, no temporary file stays behind.
TEST(CliDeviation, AFailedReadLeavesTheFileExactlyAsItWas) {
  struct Case {
    // The part after @ is the row at which the fault strikes. With *0 it does not wear off: row
    // 0x83 is still wrong at the third try, where the command gives up.
    const char* fault;
    // A part of the expected message, looked for anywhere in standard error, as the text around it
    // differs from case to case.
    const char* message;
  };
  // clang-format off
  const Case cases[] = {
      {"silence@0x85",       "The radio did not answer. (no reply to the read request of row 0x85)"},
      {"hangup@0x86",        "The connection to the radio was lost."},
      {"short@0x8A",         "The radio sent an unexpected reply."},
      {"garbage@0x81",       "The radio sent an unexpected reply."},
      {"wrong-header@0x83*0", "(row 0x83 failed its check 3 times"},
      {"short",              "The radio sent an unexpected reply."},  // the identification
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    SimProcess sim(PatternImage(1, '2'), {QStringLiteral("--fault"), QString::fromLatin1(c.fault)});
    ASSERT_TRUE(sim.started());
    // The file gets a folder of its own, because the last check lists everything in it. Anything
    // else kept in the simulator's folder would spoil that list.
    const QString folder = QDir(sim.dir()).filePath(QStringLiteral("files"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = QDir(folder).filePath(QStringLiteral("doc.dat"));
    ASSERT_TRUE(SaveDataFile(file.toStdString(), PatternImage(5, '1')));
    const QByteArray before = FileBytes(file);
    // An unreadable file would give empty bytes both before and after, and the comparison below
    // would then prove nothing.
    ASSERT_FALSE(before.isEmpty());

    const CliRun run = RunCli(Deviation("read", sim.port(), file));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.message))) << run.err.toStdString();
    EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
    EXPECT_EQ(FileBytes(file), before);
    // Hidden entries are listed too, so a temporary file whose name begins with a dot is also
    // found.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("doc.dat")});
  }
}

// The fault has no count and strikes once, so the first attempt fails at row 0x88 and the second
// can finish. Both images are model 1, which keeps the model check out of this test.
TEST(CliDeviation, RetryStartsAgainFromTheHandshake) {
  const RadioImage memory = PatternImage(3, '1');
  SimProcess sim(memory, {QStringLiteral("--fault"), QStringLiteral("silence@0x88")});
  ASSERT_TRUE(sim.started());
  const QString file = QDir(sim.dir()).filePath(QStringLiteral("doc.dat"));
  ASSERT_TRUE(SaveDataFile(file.toStdString(), PatternImage(4, '1')));
  const CliRun run = RunCli(
      Deviation("read", sim.port(), file, {QStringLiteral("--retries"), QStringLiteral("1")}));
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  // The run succeeds and yet standard error is not empty: the failure of the first attempt is
  // reported together with the retry it leads to.
  EXPECT_TRUE(run.err.endsWith(QStringLiteral("; retry 1 of 1\n"))) << run.err.toStdString();
  const LoadOutcome loaded = LoadDataFile(file.toStdString());
  ASSERT_TRUE(loaded.loaded());
  for (const int r : DeviationRows()) EXPECT_EQ(loaded.image->row(r), memory.row(r)) << r;
  ASSERT_TRUE(sim.waitForExit());
  // The first attempt stops at row 0x88; the second ends it and starts with the handshake again.
  std::vector<std::uint8_t> wire = ExpectedReadWire(0x81, 0x87);
  wire.pop_back();  // the End of a completed read
  // This is the read request that got no answer: 0x0880 is the address of row 0x88 (0x88 times 16)
  // and 0x10 the length of a row. The 'E' after it closes the broken attempt, so the radio can
  // take a new handshake.
  wire.insert(wire.end(), {'R', 0x08, 0x80, 0x10, 'E'});
  // The second attempt asks for all ten rows again, including 0x81 to 0x87, which had already
  // arrived. Nothing is carried over from the first.
  const std::vector<std::uint8_t> second = ExpectedReadWire(0x81, 0x8A);
  wire.insert(wire.end(), second.begin(), second.end());
  EXPECT_EQ(sim.received(), wire);
}

TEST(CliDeviation, ShowPrintsTheTablesAndUsageErrorsAreReported) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("doc.dat"));
  ASSERT_TRUE(SaveDataFile(file.toStdString(), PatternImage(1, '1')));
  // show works on the file alone, so neither a port nor a simulator is needed here.
  const CliRun show = RunCli({QStringLiteral("deviation"), QStringLiteral("show"), file});
  EXPECT_EQ(show.exitCode, 0) << show.err.toStdString();
  EXPECT_TRUE(show.out.startsWith(QStringLiteral("QT Deviation (model code 1, VHF)")))
      << show.out.toStdString();
  // The line break in front ties the frequency range to the start of a table line.
  EXPECT_TRUE(show.out.contains(QStringLiteral("\n172-174 "))) << show.out.toStdString();

  struct Usage {
    QStringList args;
    const char* message;
  };
  // Each entry is a command line with one mistake. The mistake has to be found while the arguments
  // are read, since no simulator runs behind the port named here.
  const Usage usages[] = {
      {{QStringLiteral("deviation")}, "deviation: a command is missing"},
      {{QStringLiteral("deviation"), QStringLiteral("erase"), file}, "unknown command 'erase'"},
      {{QStringLiteral("deviation"), QStringLiteral("read"), file}, "option --port is missing"},
      {{QStringLiteral("deviation"), QStringLiteral("write"), QStringLiteral("--port"),
        QStringLiteral("sim:")},
       "a file name is missing"},
      {{QStringLiteral("deviation"), QStringLiteral("read"), QStringLiteral("--port"),
        QStringLiteral("sim:"), file, QStringLiteral("--retries"), QStringLiteral("-1")},
       "option --retries needs a whole number 0..1000"},
  };
  for (const Usage& u : usages) {
    const CliRun run = RunCli(u.args);
    // Usage errors end with 1, while the refused and failed transfers above end with 2, so a
    // script can tell them apart.
    EXPECT_EQ(run.exitCode, 1) << u.args.join(' ').toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromLatin1(u.message))) << run.err.toStdString();
  }

  const CliRun help = RunCli({QStringLiteral("deviation"), QStringLiteral("--help")});
  EXPECT_EQ(help.exitCode, 0);
  for (const char* command : {"read", "write", "show"}) {
    // The two leading spaces belong to the usage lines of the help, so a command merely mentioned
    // in running text does not count.
    EXPECT_TRUE(
        help.out.contains(QStringLiteral("  zr518-cli deviation ") + QString::fromLatin1(command)))
        << help.out.toStdString();
  }
}

}  // namespace
}  // namespace zr518::test
