// SPDX-License-Identifier: GPL-3.0-or-later
// zr518-cli fleet write against zr518-radio-sim --radios over pseudo-terminals: every radio's
// memory afterwards, its back-up, the report and the exit status, with faults on single radios,
// Ctrl+C, dealer mode and a master radio as the source.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "cli_run.h"
#include "edit/embedded_message.h"
#include "link/link_engine.h"
#include "sim_process.h"
#include "storage/data_file.h"

namespace zr518::test {
namespace {

// The order of the ports is kept, and without dealer mode it decides the unit numbers: the first
// port gets the first unit.
QStringList PortArgs(const QStringList& ports) {
  QStringList args;
  for (const QString& port : ports) args << QStringLiteral("--port") << port;
  return args;
}

// A missing report reads as an empty text. The checks on the number of lines or radios then fail
// and stop the test before an entry is indexed.
QString ReadText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

// The rows a write sends hold sent's bytes, the others before's.
bool Written(const RadioImage& radio, const RadioImage& sent, const RadioImage& before) {
  // The rows are taken from the link engine itself, so this check follows the clone write if its
  // range changes. The count of 238 expected in the first test's report does not.
  const std::vector<int> rows = LinkEngine::Rows(Conversation::CloneWrite);
  for (int r = 0; r < 256; ++r) {
    const bool written = std::find(rows.begin(), rows.end(), r) != rows.end();
    // Both directions are covered: a sent row that did not arrive and an unsent row that changed
    // each make the result false.
    if (radio.row(r) != (written ? sent : before).row(r)) return false;
  }
  return true;
}

// Given to the runs that should be quick. The Ctrl+C test leaves it out, as its write must last
// long enough to be interrupted.
const QStringList kFast{QStringLiteral("--turnaround-ms"), QStringLiteral("0")};
// Simulators started with this are ended by stop(), not awaited with waitForExit() as in the
// deviation tests. The saved memories are read only after stop() has succeeded.
const QString kPersist = QStringLiteral("--persist");
const QString kRadios = QStringLiteral("--radios");

// Units are counted from 9 to cross from one digit to two: {n:02} must give "UNIT 09" for the
// first radio, then "UNIT 10", "UNIT 11" and "UNIT 12".
TEST(CliFleet, FourRadiosGetTheFileEachWithItsOwnMessageAndAReport) {
  const RadioImage memory = PatternImage(1);
  SimProcess sim(memory, {kRadios, QStringLiteral("4"), kPersist});
  ASSERT_TRUE(sim.started());
  const QDir dir(sim.dir());
  const RadioImage file = PatternImage(2);
  ASSERT_TRUE(SaveDataFile(dir.filePath(QStringLiteral("plan.dat")).toStdString(), file));
  const QString report = dir.filePath(QStringLiteral("report.csv"));
  const CliRun run = RunCli(
      QStringList{QStringLiteral("fleet"), QStringLiteral("write"),
                  dir.filePath(QStringLiteral("plan.dat")), QStringLiteral("--message"),
                  QStringLiteral("UNIT {n:02}"), QStringLiteral("--first-unit"),
                  QStringLiteral("9"), QStringLiteral("--backup-dir"),
                  dir.filePath(QStringLiteral("backups")), QStringLiteral("--report"), report} +
      PortArgs(sim.ports()) + kFast);
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  ASSERT_TRUE(sim.stop());
  const QStringList lines = ReadText(report).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // A heading and one line for each of the four radios. The test stops here on another count,
  // because the loop below indexes these lines.
  ASSERT_EQ(lines.size(), 5) << ReadText(report).toStdString();
  EXPECT_EQ(lines[0],
            QStringLiteral("unit,port,ident,backup,rows_written,verify,seconds,result,cause"));
  // i is the radio's number, counted from 1. It fits lines directly, as the heading takes index 0,
  // while ports() counts from 0 and needs i - 1.
  for (int i = 1; i <= 4; ++i) {
    // Each radio starts from a fresh copy of the file, since the message is written into the image
    // and differs from unit to unit.
    RadioImage expected = file;
    WriteEmbeddedMessage(
        expected, QStringLiteral("UNIT %1").arg(8 + i, 2, 10, QLatin1Char('0')).toStdString());
    const auto saved = sim.savedMemory(i);
    ASSERT_TRUE(saved) << i;
    EXPECT_TRUE(Written(*saved, expected, memory)) << "radio " << i;
    // Splitting at commas is enough here because no field of a successful line is expected to
    // contain one. The count of nine is checked first, so the fields can be indexed.
    const QStringList fields = lines[i].split(QLatin1Char(','));
    ASSERT_EQ(fields.size(), 9) << lines[i].toStdString();
    EXPECT_EQ(fields[0], QString::number(8 + i));
    EXPECT_EQ(fields[1], sim.ports()[i - 1]);
    // The last character, '1', is the model digit, so the identification agrees with the file and
    // the write is allowed.
    EXPECT_EQ(fields[2], QStringLiteral("ZR 5301"));
    const LoadOutcome kept = LoadDataFile(fields[3].toStdString());
    ASSERT_TRUE(kept.loaded()) << fields[3].toStdString();
    // The back-up must equal the radio's memory before the run in every row. One taken after the
    // write would hold the new rows.
    EXPECT_EQ(*kept.image, memory);
    // Of the 256 rows a clone write sends 238. The other 18, the ten tuning rows among them, stay
    // as the radio had them, which Written() confirms.
    EXPECT_EQ(fields[4], QStringLiteral("238"));
    EXPECT_EQ(fields[5], QStringLiteral("ok"));
    EXPECT_EQ(fields[7], QStringLiteral("ok"));
    EXPECT_TRUE(fields[8].isEmpty());
  }
  // The table on standard output names every unit.
  EXPECT_TRUE(run.out.startsWith(QStringLiteral("unit"))) << run.out.toStdString();
  // Two for each of the four radios: the verify column and the result column both say ok.
  EXPECT_EQ(run.out.count(QStringLiteral(" ok")), 8) << run.out.toStdString();
}

// Radio 1 is good; 2 refuses a middle row of its write (its read takes the row, as a radio
// that puts something else in the last byte), 3 acknowledges a block it does
// not keep, 4 cannot be read for its back-up.
TEST(CliFleet, EachFailingRadioIsNamedWithItsCauseAndTheOthersSucceed) {
  const RadioImage memory = PatternImage(1);
  // The number before the colon picks the radio a fault belongs to. The faults with *0 last
  // through every try, so radios 2 and 4 cannot recover.
  SimProcess sim(memory, {kRadios, QStringLiteral("4"), kPersist, QStringLiteral("--fault"),
                          QStringLiteral("2:refuse-write@0x40*0"), QStringLiteral("--fault"),
                          QStringLiteral("3:forget@0x91"), QStringLiteral("--fault"),
                          QStringLiteral("4:silence*0")});
  ASSERT_TRUE(sim.started());
  const QDir dir(sim.dir());
  const RadioImage file = PatternImage(2);
  ASSERT_TRUE(SaveDataFile(dir.filePath(QStringLiteral("plan.dat")).toStdString(), file));
  const QString report = dir.filePath(QStringLiteral("report.json"));
  const CliRun run =
      RunCli(QStringList{QStringLiteral("fleet"), QStringLiteral("write"),
                         dir.filePath(QStringLiteral("plan.dat")), QStringLiteral("--backup-dir"),
                         dir.path(), QStringLiteral("--report"), report} +
             PortArgs(sim.ports()) + kFast);
  // One failing radio is enough for status 2, even though radio 1 was written completely.
  EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
  ASSERT_TRUE(sim.stop());
  // The report is cut at the start of each radio's object. What comes before the first object is
  // piece 0, so radios[1] to radios[4] match the radio numbers.
  const QStringList radios = ReadText(report).split(QStringLiteral("\n  {"));
  ASSERT_EQ(radios.size(), 5) << ReadText(report).toStdString();
  EXPECT_TRUE(radios[1].contains(QStringLiteral("\"result\": \"ok\"")));
  EXPECT_TRUE(Written(*sim.savedMemory(1), file, memory));

  EXPECT_TRUE(radios[2].contains(QStringLiteral("\"result\": \"failed\"")));
  // Rows 0x00 to 0x3F are 64 rows, all written before row 0x40 was refused.
  EXPECT_TRUE(radios[2].contains(QStringLiteral("\"rows_written\": 64")));
  EXPECT_TRUE(radios[2].contains(QStringLiteral("the block write of row 0x40")))
      << radios[2].toStdString();
  // A radio stopped in the middle holds a mix of old and new rows, and the report has to say so.
  EXPECT_TRUE(radios[2].contains(QStringLiteral("half-written"))) << radios[2].toStdString();
  // The back-up made before the failed write must still be there, as it is the way back for this
  // radio. If no name matches, "-" stands in as a file that does not exist; an empty name would
  // give the folder itself, which does exist, and the check would pass.
  EXPECT_TRUE(
      QFile::exists(dir.filePath(QDir(dir)
                                     .entryList({QStringLiteral("*-unit02.dat")}, QDir::Files)
                                     .value(0, QStringLiteral("-")))));

  // Every block was acknowledged, so the write alone looks successful. Only reading the radio back
  // shows that row 0x91 was not kept.
  EXPECT_TRUE(radios[3].contains(QStringLiteral("\"verify\": \"failed\"")));
  EXPECT_TRUE(radios[3].contains(QStringLiteral("rows 0x91"))) << radios[3].toStdString();

  // A radio that cannot be backed up is not written at all, so it reports no rows and keeps its
  // memory.
  EXPECT_TRUE(radios[4].contains(QStringLiteral("could not be read for the back-up")))
      << radios[4].toStdString();
  EXPECT_TRUE(radios[4].contains(QStringLiteral("\"rows_written\": 0")));
  EXPECT_EQ(*sim.savedMemory(4), memory);  // nothing was written to it
}

TEST(CliFleet, CtrlCStopsEveryRadioAndStillWritesTheReport) {
  // Paced at 9600 baud, a write takes seconds: the interrupt comes in the middle of it.
  SimProcess sim(PatternImage(1), {kRadios, QStringLiteral("2"), kPersist, QStringLiteral("--baud"),
                                   QStringLiteral("9600")});
  ASSERT_TRUE(sim.started());
  const QDir dir(sim.dir());
  ASSERT_TRUE(
      SaveDataFile(dir.filePath(QStringLiteral("plan.dat")).toStdString(), PatternImage(2)));
  const QString report = dir.filePath(QStringLiteral("report.csv"));
  // The final argument, 1500, times the interrupt. It has to fall after both writes have begun and
  // before either ends, so a change to it or to the baud rate must keep that true.
  const CliRun run = RunCli(
      QStringList{QStringLiteral("fleet"), QStringLiteral("write"),
                  dir.filePath(QStringLiteral("plan.dat")), QStringLiteral("--report"), report} +
          PortArgs(sim.ports()),
      1500);
  EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
  ASSERT_TRUE(sim.stop());
  const QString text = ReadText(report);
  // Each text must appear once for each of the two radios: an interrupt that reached only one, or
  // came before a radio's first block, would give a lower count.
  EXPECT_EQ(text.count(QStringLiteral("Transfer cancelled.")), 2) << text.toStdString();
  EXPECT_EQ(text.count(QStringLiteral("half-written")), 2) << text.toStdString();
}

TEST(CliFleet, DealerModeTakesRadiosInTheOrderTheyTurnUp) {
  // Radio 2 answers the second poll, radio 1 the fourth.
  const RadioImage memory = PatternImage(1);
  SimProcess sim(memory, {kRadios, QStringLiteral("2"), kPersist, QStringLiteral("--fault"),
                          QStringLiteral("1:silence*3"), QStringLiteral("--fault"),
                          QStringLiteral("2:silence*1")});
  ASSERT_TRUE(sim.started());
  const QDir dir(sim.dir());
  ASSERT_TRUE(
      SaveDataFile(dir.filePath(QStringLiteral("plan.dat")).toStdString(), PatternImage(2)));
  const QString report = dir.filePath(QStringLiteral("report.csv"));
  // --keep-going makes the command go on polling the ports, and --count ends the run after two
  // radios. There is no --first-unit, so numbering begins at 1.
  const CliRun run = RunCli(
      QStringList{QStringLiteral("fleet"), QStringLiteral("write"),
                  dir.filePath(QStringLiteral("plan.dat")), QStringLiteral("--keep-going"),
                  QStringLiteral("--count"), QStringLiteral("2"), QStringLiteral("--message"),
                  QStringLiteral("SET {n}"), QStringLiteral("--report"), report} +
      PortArgs(sim.ports()) + kFast);
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  ASSERT_TRUE(sim.stop());
  const QStringList lines = ReadText(report).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3);
  // Unit 1 belongs to the second port, because radio 2 answered first. Here the number follows the
  // order of arrival, not that of the ports.
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("1,") + sim.ports()[1])) << lines[1].toStdString();
  EXPECT_TRUE(lines[2].startsWith(QStringLiteral("2,") + sim.ports()[0])) << lines[2].toStdString();
  // The message inside the radio must carry the same number as its report line. savedMemory()
  // counts radios from 1, so radio 2 is ports()[1] above.
  EXPECT_EQ(ReadEmbeddedMessage(*sim.savedMemory(2)), "SET 1");
  EXPECT_EQ(ReadEmbeddedMessage(*sim.savedMemory(1)), "SET 2");
}

TEST(CliFleet, AMasterRadioIsTheSource) {
  const RadioImage master = PatternImage(5);
  // The master is a simulator of its own with a single radio, so its port and memory are asked for
  // without a number.
  SimProcess masterSim(master, {kPersist});
  const RadioImage memory = PatternImage(1);
  SimProcess sim(memory, {kRadios, QStringLiteral("2"), kPersist});
  ASSERT_TRUE(masterSim.started() && sim.started());
  // --from-port takes the place of the file name: the image to send is first read from the master.
  const CliRun run = RunCli(QStringList{QStringLiteral("fleet"), QStringLiteral("write"),
                                        QStringLiteral("--from-port"), masterSim.port()} +
                            PortArgs(sim.ports()) + kFast);
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  ASSERT_TRUE(sim.stop());
  ASSERT_TRUE(masterSim.stop());
  // Only the rows of a clone write come from the master. The rest, such as the tuning rows, must
  // still be each radio's own.
  for (int i = 1; i <= 2; ++i) EXPECT_TRUE(Written(*sim.savedMemory(i), master, memory)) << i;
  // The master is only read, so its memory must come out of the run unchanged in every byte.
  EXPECT_EQ(*masterSim.savedMemory(), master);
}

}  // namespace
}  // namespace zr518::test
