// SPDX-License-Identifier: GPL-3.0-or-later
// The real driver (LinkSession over QSerialPort) against zr518-radio-sim on a pseudo-terminal:
// the bytes on the wire, what ends up in the radio and in the staging image, and a clear end to
// every fault. Each run is guarded so a fault in the driver cannot hang the test.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QSerialPort>
#include <QTimer>
#include <chrono>

#include "expected_wire.h"
#include "link/link_session.h"
#include "link/port_names.h"
#include "link/serial_transport.h"
#include "model/settings_record.h"
#include "sim/simulated_port_names.h"
#include "sim/simulated_transport.h"
#include "sim_process.h"

namespace zr518::test {
namespace {

// What one run of RunToEnd left behind. A run ends in exactly one of three ways: finished set,
// failure filled in, or hung set because the guard timer fired first. The progress values of every
// attempt are appended to the same list, so a retried run shows its earlier attempt too.
struct Outcome {
  bool finished = false;
  bool hung = false;
  std::optional<TransferFailure> failure;
  std::vector<int> progress;
  RadioImage image;
  std::chrono::milliseconds elapsed{};
};

// Drops just the pause before sending; the other limits keep their defaults, so the fault tests
// still wait out the real reply timeouts.
LinkTiming FastTiming() {
  LinkTiming timing;
  timing.turnaroundMs = 0;
  return timing;
}

// Runs the session until it finishes or fails; with retries, a retryable failure starts it again.
Outcome RunToEnd(LinkSession& session, int retries = 0, int guardMs = 30000) {
  // The signal handlers write into this local by reference. They use the local loop as context
  // object, so they are disconnected when it is destroyed, and a later session.cancel() in a test
  // cannot reach a dead Outcome.
  Outcome out;
  QEventLoop loop;
  QObject::connect(&session, &LinkSession::progress, &loop,
                   [&out](int value, int) { out.progress.push_back(value); });
  QObject::connect(&session, &LinkSession::finished, &loop, [&] {
    out.finished = true;
    loop.quit();
  });
  QObject::connect(&session, &LinkSession::failed, &loop, [&](const TransferFailure& f) {
    // The order of the two conditions matters: a failure that offers no retry does not use one up.
    // With retries = 1 the first retryable failure restarts the session and the second one is
    // recorded.
    if (f.offersRetry() && retries-- > 0) {
      // Posted to the event loop, so that the session is not restarted from inside its own failed
      // signal.
      QTimer::singleShot(0, &session, [&session] { session.retry(); });
      return;
    }
    out.failure = f;
    loop.quit();
  });
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, &loop, [&] {
    out.hung = true;
    loop.quit();
  });
  guard.start(guardMs);
  const auto started = std::chrono::steady_clock::now();
  // The start is posted as well. A port that cannot be opened may fail at once, and a quit()
  // issued before exec() has no effect, which would leave the loop running until the guard fires.
  QTimer::singleShot(0, &session, [&session] { session.start(); });
  loop.exec();
  out.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - started);
  // Taken whatever the outcome, so after a failure it holds what the session had staged by then.
  out.image = session.image();
  return out;
}

// The progress expected of an undisturbed run over n rows: OneTo(3) is 0, 1, 2, 3. Comparing the
// whole list catches a skipped, repeated or misplaced step as well as a wrong end.
std::vector<int> OneTo(int n) {
  std::vector<int> v{0};  // the start reports 0 first
  for (int i = 1; i <= n; ++i) v.push_back(i);
  return v;
}

TEST(LinkSessionOverPty, FullReadStagesExactlyTheRadiosMemory) {
  const RadioImage memory = PatternImage(1);
  SimProcess sim(memory);
  ASSERT_TRUE(sim.started());
  // A different pattern from the radio's, so a row that was not replaced would show up in the
  // image comparison.
  const RadioImage document = PatternImage(50);
  LinkSession session(Conversation::CloneRead, sim.port(), document, SerialTransports());
  session.setTiming(FastTiming());
  const Outcome out = RunToEnd(session);
  ASSERT_FALSE(out.hung);
  ASSERT_TRUE(out.finished) << (out.failure ? out.failure->error.detail : "");
  EXPECT_EQ(out.image, memory);
  EXPECT_EQ(out.progress, OneTo(256));
  ASSERT_TRUE(sim.waitForExit());  // the port was closed after End
  EXPECT_EQ(sim.received(), ExpectedReadWire(0x00, 0xFF));
}

TEST(LinkSessionOverPty, FullWriteSends238RowsAndLeavesTheRadiosOwnRows) {
  const RadioImage memory = PatternImage(1);
  SimProcess sim(memory);
  ASSERT_TRUE(sim.started());
  const RadioImage document = PatternImage(2);
  LinkSession session(Conversation::CloneWrite, sim.port(), document, SerialTransports());
  session.setTiming(FastTiming());
  const Outcome out = RunToEnd(session);
  ASSERT_TRUE(out.finished) << (out.failure ? out.failure->error.detail : "");
  EXPECT_EQ(out.progress, OneTo(238));
  // The tests wait for the simulator to exit before they look at received() or savedMemory(), so
  // neither can still change while it is being compared.
  ASSERT_TRUE(sim.waitForExit());
  EXPECT_EQ(sim.received(), ExpectedWriteWire(document, CloneWriteRows()));
  const auto saved = sim.savedMemory();
  ASSERT_TRUE(saved);
  for (int r = 0; r < 256; ++r) {
    // Rows 0x00 to 0x80 are 129 and rows 0x91 to 0xFD are 109, together the 238 progress steps.
    // The other 18, 0x81 to 0x90 and 0xFE to 0xFF, must still hold what the radio had before.
    const bool sent = r <= 0x80 || (r >= 0x91 && r <= 0xFD);
    EXPECT_EQ(saved->row(r), (sent ? document : memory).row(r)) << "row " << r;
  }
}

TEST(LinkSessionOverPty, WriteToAnotherModelWritesNothing) {
  // The second argument is the model digit. The radio has '1' and the document '2', and a write
  // needs them to agree.
  const RadioImage memory = PatternImage(1, '1');
  SimProcess sim(memory);
  ASSERT_TRUE(sim.started());
  LinkSession session(Conversation::CloneWrite, sim.port(), PatternImage(2, '2'),
                      SerialTransports());
  session.setTiming(FastTiming());
  const Outcome out = RunToEnd(session);
  ASSERT_TRUE(out.failure);
  EXPECT_EQ(out.failure->kind, TransferFailure::Kind::WrongModel);
  EXPECT_EQ(out.failure->error.text, TextId::ModelTypeWrong);
  ASSERT_TRUE(sim.waitForExit());  // a refused write lets go of the port at once
  // End lets the radio out of the conversation it was refused in.
  const std::vector<std::uint8_t> handshakeIdentEnd{'P', 'R', 'O', 'G', 'R', 'A', 'M', 0x02, 'E'};
  EXPECT_EQ(sim.received(), handshakeIdentEnd);
  EXPECT_EQ(sim.savedMemory(), memory);
}

TEST(LinkSessionOverPty, RadioReportingAnotherModelDigitGetsNoBlock) {
  const RadioImage memory = PatternImage(1);
  // Both images carry the same default digit here, so the mismatch comes from the simulator's
  // fault alone.
  SimProcess sim(memory, {QStringLiteral("--fault"), QStringLiteral("wrong-ident")});
  ASSERT_TRUE(sim.started());
  LinkSession session(Conversation::DeviationWrite, sim.port(), PatternImage(2),
                      SerialTransports());
  session.setTiming(FastTiming());
  const Outcome out = RunToEnd(session);
  ASSERT_TRUE(out.failure);
  EXPECT_EQ(out.failure->kind, TransferFailure::Kind::WrongModel);
  ASSERT_TRUE(sim.waitForExit());
  EXPECT_EQ(sim.savedMemory(), memory);
}

TEST(LinkSessionOverPty, DeviationWriteResendsARefusedBlock) {
  const RadioImage memory = PatternImage(1);
  // The fault reads as kind, row and count: the block of row 0x88 is refused twice. RunToEnd is
  // given no retries, so the session itself has to resend within the one conversation, and
  // progress must not count the repeats.
  SimProcess sim(memory, {QStringLiteral("--fault"), QStringLiteral("refuse@0x88*2")});
  ASSERT_TRUE(sim.started());
  const RadioImage document = PatternImage(2);
  LinkSession session(Conversation::DeviationWrite, sim.port(), document, SerialTransports());
  session.setTiming(FastTiming());
  const Outcome out = RunToEnd(session);
  ASSERT_TRUE(out.finished) << (out.failure ? out.failure->error.detail : "");
  EXPECT_EQ(out.progress, OneTo(10));
  ASSERT_TRUE(sim.waitForExit());
  const auto saved = sim.savedMemory();
  ASSERT_TRUE(saved);
  for (int r = 0; r < 256; ++r) {
    EXPECT_EQ(saved->row(r), (r >= 0x81 && r <= 0x8A ? document : memory).row(r)) << r;
  }
  // 10 blocks, the one of row 0x88 three times.
  EXPECT_EQ(sim.received().size(), Opening().size() + 12 * 21 + 1);
}

// One fault in the simulator's own notation, the conversation it strikes, and the kind of failure
// the session must report for it.
struct FaultCase {
  const char* fault;
  Conversation conversation;
  TransferFailure::Kind kind;
};

class FaultOverPty : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultOverPty, EndsInAClearFailureWithoutHanging) {
  const FaultCase& c = GetParam();
  const RadioImage memory = PatternImage(1);
  SimProcess sim(memory, {QStringLiteral("--fault"), QString::fromLatin1(c.fault)});
  ASSERT_TRUE(sim.started());
  LinkSession session(c.conversation, sim.port(), PatternImage(2), SerialTransports());
  session.setTiming(FastTiming());
  const Outcome out = RunToEnd(session);
  ASSERT_FALSE(out.hung);
  ASSERT_TRUE(out.failure) << c.fault;
  EXPECT_EQ(out.failure->kind, c.kind) << c.fault << ": " << out.failure->error.detail;
  EXPECT_TRUE(out.failure->offersRetry());
  // Nothing of a failed read is staged past the rows that arrived before the fault.
  EXPECT_LT(out.progress.back(), session.progressRange());
  // After a failure that offers a retry the session keeps the port for it. Cancelling lets go of
  // the port, which the simulator waits for before it exits.
  session.cancel();
  EXPECT_TRUE(sim.waitForExit());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultOverPty,
    ::testing::Values(
        FaultCase{"silence", Conversation::CloneRead, TransferFailure::Kind::NoReply},
        FaultCase{"garbage", Conversation::CloneRead, TransferFailure::Kind::NoReply},
        FaultCase{"short", Conversation::CloneRead, TransferFailure::Kind::BadReply},
        FaultCase{"silence@0x08", Conversation::CloneRead, TransferFailure::Kind::NoReply},
        FaultCase{"garbage@0x08", Conversation::CloneWrite, TransferFailure::Kind::BadReply},
        FaultCase{"short@0x08", Conversation::CloneRead, TransferFailure::Kind::BadReply},
        FaultCase{"refuse@0x08", Conversation::CloneWrite, TransferFailure::Kind::BadReply},
        FaultCase{"refuse@0x08", Conversation::CloneRead, TransferFailure::Kind::BadReply},
        FaultCase{"hangup@0x08", Conversation::CloneRead, TransferFailure::Kind::PortLost},
        FaultCase{"hangup@0x08", Conversation::CloneWrite, TransferFailure::Kind::PortLost}),
    [](const auto& info) {
      // Test names must be unique and may hold only letters, digits and underscores. The suffix
      // keeps the two refuse@0x08 cases apart, and "silence@0x08" for a read becomes
      // silence_0x08_read.
      std::string name = std::string(info.param.fault) +
                         (info.param.conversation == Conversation::CloneRead ? "_read" : "_write");
      for (char& ch : name) {
        // The cast matters because isalnum is undefined for a negative char.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST(LinkSessionOverPty, BreakOnlyDelaysAndRetryRecoversFromAMissedReply) {
  const RadioImage memory = PatternImage(3);
  // The break must cost neither a failure nor a resend. The one allowed retry is needed for the
  // silence at row 0x40, and extra bytes would move the End away from where it is expected below.
  SimProcess sim(memory, {QStringLiteral("--fault"), QStringLiteral("break@0x20"),
                          QStringLiteral("--fault"), QStringLiteral("silence@0x40")});
  ASSERT_TRUE(sim.started());
  LinkSession session(Conversation::CloneRead, sim.port(), RadioImage{}, SerialTransports());
  session.setTiming(FastTiming());
  const Outcome out = RunToEnd(session, /*retries=*/1);
  ASSERT_TRUE(out.finished);
  EXPECT_EQ(out.image, memory);
  ASSERT_TRUE(sim.waitForExit());
  // The second attempt ends the first one (End) and starts again with the handshake, on the
  // same open port.
  const auto received = sim.received();
  // The opening takes 9 bytes. Rows 0x00 to 0x3F take 5 each, a 4-byte request and one byte of
  // acknowledgement, and row 0x40 gets its request but no reply: 9 + 320 + 4 = 333, the index of
  // the End.
  const std::size_t firstTry = 9 + 0x40 * 5 + 4;
  ASSERT_GT(received.size(), firstTry);
  EXPECT_EQ(received[firstTry], 'E');
  // The retry reads from row 0x00 again and does not resume at row 0x40.
  EXPECT_EQ(std::vector<std::uint8_t>(received.begin() + static_cast<std::ptrdiff_t>(firstTry + 1),
                                      received.end()),
            ExpectedReadWire(0x00, 0xFF));
}

// One conversation at the radio's own pace: 9600 baud, replies dribbling in byte by byte, the
// 20 ms turnaround kept.
TEST(LinkSessionOverPty, DeviationReadAtWireSpeedTakesTheRadiosModelDigit) {
  RadioImage memory = PatternImage(4, '2');
  SimProcess sim(memory, {QStringLiteral("--baud"), QStringLiteral("9600")});
  ASSERT_TRUE(sim.started());
  const RadioImage document = PatternImage(9, '1');
  LinkSession session(Conversation::DeviationRead, sim.port(), document, SerialTransports());
  // No setTiming call here, so the session runs with its default timing.
  const Outcome out = RunToEnd(session);
  ASSERT_TRUE(out.finished) << (out.failure ? out.failure->error.detail : "");
  EXPECT_EQ(out.progress, OneTo(10));
  // A deviation read replaces the document's digit '1' with the radio's, where a write would have
  // been refused.
  EXPECT_EQ(out.image.byte(settings::kModelCode), '2');
  for (int r = 0x81; r <= 0x8A; ++r) EXPECT_EQ(out.image.row(r), memory.row(r));
  EXPECT_EQ(out.image.row(0x00), document.row(0x00));
  // 13 exchanges with a turnaround each, plus End, at 10 bits a byte: well under a second.
  EXPECT_GE(out.elapsed.count(), 13 * 20);
  ASSERT_TRUE(sim.waitForExit());
  EXPECT_EQ(sim.received(), ExpectedReadWire(0x81, 0x8A));
}

TEST(LinkSession, PortThatCannotBeOpenedFailsAtOnce) {
  const QString missing = QStringLiteral("/dev/zr518-no-such-port");
  const Status probe = ProbePort(missing);
  ASSERT_FALSE(probe);
  EXPECT_EQ(probe.error().text, TextId::CannotOpenPort);
  EXPECT_NE(probe.error().detail.find("zr518-no-such-port"), std::string::npos);

  LinkSession session(Conversation::CloneRead, missing, RadioImage{}, SerialTransports());
  const Outcome out = RunToEnd(session, /*retries=*/0, 5000);
  ASSERT_TRUE(out.failure);
  EXPECT_EQ(out.failure->kind, TransferFailure::Kind::PortOpen);
  EXPECT_FALSE(out.failure->offersRetry());
}

TEST(LinkSessionOverPty, PortHeldByAnotherProgramIsReportedBusy) {
  SimProcess sim(PatternImage(1));
  ASSERT_TRUE(sim.started());
  QSerialPort holder;
  holder.setPortName(sim.port());
  // QSerialPort opens a port for exclusive use, so this second handle stands in for another
  // program even within the same process.
  ASSERT_TRUE(holder.open(QIODevice::ReadWrite));
  const Status probe = ProbePort(sim.port());
  ASSERT_FALSE(probe);
  EXPECT_EQ(probe.error().text, TextId::CannotOpenPort);
  EXPECT_NE(probe.error().detail.find(Text(TextId::PortBusy, Language::English)), std::string::npos)
      << probe.error().detail;
  holder.close();
  // The same probe succeeds once the holder has closed, which shows that the refusal came from the
  // holder.
  EXPECT_TRUE(ProbePort(sim.port()));
}

TEST(LinkSession, PortNamesMapToDevices) {
  // COM numbers count from 1 and ttyS from 0, so COM4 is ttyS3, in either letter case. A bare name
  // gets /dev/ in front, while absolute and relative paths stay as they are.
  EXPECT_EQ(SerialPortLocation(QStringLiteral("COM1")), QStringLiteral("/dev/ttyS0"));
  EXPECT_EQ(SerialPortLocation(QStringLiteral("com4")), QStringLiteral("/dev/ttyS3"));
  EXPECT_EQ(SerialPortLocation(QStringLiteral("/dev/ttyUSB0")), QStringLiteral("/dev/ttyUSB0"));
  EXPECT_EQ(SerialPortLocation(QStringLiteral("ttyUSB1")), QStringLiteral("/dev/ttyUSB1"));
  EXPECT_EQ(SerialPortLocation(QStringLiteral("./ttyV0")), QStringLiteral("./ttyV0"));
  EXPECT_EQ(SerialPortLocation(QStringLiteral("../ttyV0")), QStringLiteral("../ttyV0"));
}

TEST(LinkSession, SimulatedRadioInProcessKeepsWhatWasWrittenToIt) {
  const RadioImage document = PatternImage(7, '1');
  // One radio serves both sessions, so its memory carries over from the write to the read. It is
  // declared before them and therefore outlives them. Both patterns have the digit '1', or the
  // write would be refused.
  SimulatedRadio simulated(PatternImage(8, '1'), SimulatedLine{.paced = false});
  LinkSession write(Conversation::CloneWrite, SimulatedPortName(), document,
                    simulated.transports());
  write.setTiming(FastTiming());
  ASSERT_TRUE(RunToEnd(write).finished);

  LinkSession read(Conversation::CloneRead, SimulatedPortName(), RadioImage{},
                   simulated.transports());
  read.setTiming(FastTiming());
  const Outcome out = RunToEnd(read);
  ASSERT_TRUE(out.finished);
  for (int r = 0; r < 256; ++r) {
    // The read starts from an empty image, so the 18 rows a write leaves out must come back with
    // the radio's original pattern.
    const bool sent = r <= 0x80 || (r >= 0x91 && r <= 0xFD);
    EXPECT_EQ(out.image.row(r), (sent ? document : PatternImage(8, '1')).row(r)) << r;
  }
}

}  // namespace
}  // namespace zr518::test
