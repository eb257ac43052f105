// SPDX-License-Identifier: GPL-3.0-or-later
// The conversation engine against wire scripts: the exact bytes of the clone conversations, every
// kind of refused reply, time-outs, retry, the handshake's deadline, and replies that arrive in
// pieces. The deviation conversation and the strict radio have files of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine_harness.h"
#include "expected_wire.h"
#include "model/settings_record.h"

namespace zr518::test {
namespace {

// Replies come byte by byte, in pieces that split them, or whole.
class FullConversation : public ::testing::TestWithParam<std::size_t> {};

TEST_P(FullConversation, ReadRequestsEveryRowInOrderAndStagesWhatTheRadioSent) {
  const RadioImage radioMemory = PatternImage(1);
  RadioSimulator radio(radioMemory);
  const RadioImage document = PatternImage(99);
  Harness h(Conversation::CloneRead, document, radio);
  h.chunk = GetParam();
  ASSERT_TRUE(h.run());
  ASSERT_FALSE(h.failure);
  EXPECT_TRUE(h.finished);
  EXPECT_EQ(h.wire, ExpectedReadWire(0x00, 0xFF));
  EXPECT_EQ(h.count('R'), 256);
  EXPECT_EQ(h.engine.image(), radioMemory);
  EXPECT_EQ(h.progress, OneTo(256));
  EXPECT_EQ(h.engine.progressRange(), 256);
  // The classic step numbers: handshake 0, identification 1, row r at r + 2, End 258.
  EXPECT_EQ(h.steps.front(), 0);
  EXPECT_EQ(h.steps[1], 1);
  EXPECT_EQ(h.steps[3], 2);
  EXPECT_EQ(h.steps.back(), 258);
  EXPECT_EQ(h.engine.state(), LinkEngine::State::Finished);
}

TEST_P(FullConversation, WriteSends238BlocksAndLeavesTheRadiosOwnRowsAlone) {
  const RadioImage radioMemory = PatternImage(1);
  RadioSimulator radio(radioMemory);
  const RadioImage document = PatternImage(2);  // same identification, other contents
  Harness h(Conversation::CloneWrite, document, radio);
  h.chunk = GetParam();
  ASSERT_TRUE(h.run());
  ASSERT_FALSE(h.failure);
  EXPECT_TRUE(h.finished);
  EXPECT_EQ(h.wire, ExpectedWriteWire(document, CloneWriteRows()));
  EXPECT_EQ(h.count('W'), 238);
  EXPECT_EQ(h.progress, OneTo(238));
  for (int r = 0; r < 256; ++r) {
    const bool sent = (r <= 0x80) || (r >= 0x91 && r <= 0xFD);
    EXPECT_EQ(radio.image().row(static_cast<std::size_t>(r)),
              (sent ? document : radioMemory).row(static_cast<std::size_t>(r)))
        << "row " << r;
  }
  EXPECT_EQ(h.steps[3], 2);               // row 0x00
  EXPECT_EQ(h.steps[3 + 129], 0x91 + 2);  // straight from row 0x80 to row 0x91
  EXPECT_EQ(h.steps.back(), 256);         // End
}

INSTANTIATE_TEST_SUITE_P(Pieces, FullConversation, ::testing::Values(1, 7, 64));

TEST(LinkEngine, ChecksumIsTheLowByteOfTheDataSum) {
  struct Case {
    std::uint8_t fill;
    std::uint8_t sum;
  };
  for (const Case& c : {Case{0xFF, 0xF0}, Case{0x00, 0x00}, Case{0x10, 0x00}, Case{0x01, 0x10}}) {
    const Bytes data(16, c.fill);
    EXPECT_EQ(LinkEngine::Checksum(data), c.sum) << int(c.fill);
  }
  RadioImage image;
  for (int c = 0; c < 16; ++c) image.setByte(0x910 + c, static_cast<std::uint8_t>(c));
  const WireMessage block = LinkEngine::BlockWrite(0x91, image);
  ASSERT_EQ(block.size(), 21u);
  EXPECT_EQ(block[1], 0x09);
  EXPECT_EQ(block[2], 0x10);
  EXPECT_EQ(block[20], 120);  // 0 + 1 + ... + 15
}

// A reply the engine must refuse, or a line that goes quiet: each ends the conversation with the
// right kind of failure and nothing more is sent after the message whose reply went wrong.
struct RefusalCase {
  std::string name;
  Conversation conversation;
  std::optional<SimFault> fault;
  std::function<void(const Bytes& request, Bytes& reply)> tamper;
  TransferFailure::Kind kind;
  std::uint8_t lastSentFirstByte;
};

bool IsReadOf(const Bytes& request, int row) {
  return request.size() == 4 && request[0] == 'R' && ((request[1] << 8 | request[2]) >> 4) == row;
}

std::vector<RefusalCase> RefusalCases() {
  using K = TransferFailure::Kind;
  using F = SimFault::Kind;
  auto fault = [](F kind, std::optional<int> row = std::nullopt) { return SimFault{kind, row, 1}; };
  return {
      {"HandshakeSilent", Conversation::CloneRead, fault(F::Silence), nullptr, K::NoReply, 'P'},
      {"HandshakeGarbageThenSilent", Conversation::CloneRead, fault(F::Garbage), nullptr,
       K::NoReply, 'P'},
      {"IdentificationShort", Conversation::CloneRead, std::nullopt,
       [](const Bytes& q, Bytes& r) {
         if (q == Bytes{0x02}) r.resize(7);
       },
       K::BadReply, 0x02},
      {"IdentificationLong", Conversation::CloneRead, std::nullopt,
       [](const Bytes& q, Bytes& r) {
         if (q == Bytes{0x02}) r.push_back(0);
       },
       K::BadReply, 0x02},
      {"NakAfterIdentification", Conversation::CloneWrite, fault(F::Refuse), nullptr, K::BadReply,
       0x06},
      {"BlockReplyShort", Conversation::CloneRead, std::nullopt,
       [](const Bytes& q, Bytes& r) {
         if (IsReadOf(q, 0x10)) r.resize(20);
       },
       K::BadReply, 'R'},
      {"BlockReplyLong", Conversation::CloneRead, std::nullopt,
       [](const Bytes& q, Bytes& r) {
         if (IsReadOf(q, 0x10)) r.push_back(0x06);
       },
       K::BadReply, 'R'},
      {"NakAfterBlockRead", Conversation::CloneRead, fault(F::Refuse, 0x20), nullptr, K::BadReply,
       0x06},
      {"NakToBlockWrite", Conversation::CloneWrite, fault(F::Refuse, 0x20), nullptr, K::BadReply,
       'W'},
      {"SilentAtRow", Conversation::CloneRead, fault(F::Silence, 0x30), nullptr, K::NoReply, 'R'},
      {"GarbageAtRow", Conversation::CloneWrite, fault(F::Garbage, 0x30), nullptr, K::BadReply,
       'W'},
      {"HangUpAtRow", Conversation::CloneWrite, fault(F::HangUp, 0x40), nullptr, K::NoReply, 'W'},
      {"DeviationBlockShort", Conversation::DeviationRead, fault(F::ShortReply, 0x84), nullptr,
       K::BadReply, 'R'},
  };
}

class Refusal : public ::testing::TestWithParam<std::tuple<RefusalCase, std::size_t>> {};

TEST_P(Refusal, EndsWithTheRightFailureAndSendsNothingMore) {
  const auto& [c, chunk] = GetParam();
  RadioSimulator radio(PatternImage(1));
  if (c.fault) radio.addFault(*c.fault);
  Harness h(c.conversation, PatternImage(2), radio);
  h.chunk = chunk;
  h.tamper = c.tamper;
  ASSERT_TRUE(h.run());
  ASSERT_TRUE(h.failure.has_value());
  EXPECT_FALSE(h.finished);
  EXPECT_EQ(h.failure->kind, c.kind);
  EXPECT_TRUE(h.failure->offersRetry());
  EXPECT_EQ(h.failure->error.text, TextId::CheckConnectionRetry);
  EXPECT_FALSE(h.failure->error.detail.empty());
  EXPECT_EQ(h.messages.back()[0], c.lastSentFirstByte);
  EXPECT_EQ(h.count('E'), 0);
  // A stopped conversation ignores everything until it is started again.
  EXPECT_EQ(h.engine.state(), LinkEngine::State::Failed);
  const LinkCommand after = h.engine.turnaroundElapsed();
  EXPECT_TRUE(after.send.empty());
  EXPECT_FALSE(after.failure);
  EXPECT_TRUE(h.engine.bytesArrived(Bytes{0x06}).send.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, Refusal,
                         ::testing::Combine(::testing::ValuesIn(RefusalCases()),
                                            ::testing::Values(1, 32)),
                         [](const auto& info) {
                           return std::get<0>(info.param).name + "_chunk" +
                                  std::to_string(std::get<1>(info.param));
                         });

// A damaged block reply is acknowledged as usual and the same row asked for again; what gets
// stored is always what the radio holds.
struct DamageCase {
  std::string name;
  SimFault fault;
  bool heals;    // without a retry of the whole conversation
  int requests;  // read requests of the damaged row
};

std::vector<DamageCase> DamageCases() {
  using F = SimFault::Kind;
  // clang-format off
  return {
      {"FlipOnce",              {F::FlipByte, 0x10, 1},     true,  2},
      {"FlipTwice",             {F::FlipByte, 0x10, 2},     true,  3},
      {"FlipAlways",            {F::FlipByte, 0x10, 0},     false, 3},
      {"WrongAddressOnce",      {F::WrongAddress, 0x10, 1}, true,  2},
      {"WrongAddressAlways",    {F::WrongAddress, 0x10, 0}, false, 3},
      {"WrongHeaderTwice",      {F::WrongHeader, 0x10, 2},  true,  3},
      {"WrongHeaderAlways",     {F::WrongHeader, 0x10, 0},  false, 3},
      {"WrongLengthOnce",       {F::WrongLength, 0x10, 1},  true,  2},
      {"WrongLengthAlways",     {F::WrongLength, 0x10, 0},  false, 3},
      {"BadChecksumOnce",       {F::BadChecksum, 0x10, 1},  true,  2},
      // The same reply every time, after rows whose sums matched: a stuck bit, not a radio that
      // uses the byte for something else.
      {"BadChecksumAlways",     {F::BadChecksum, 0x10, 0},  false, 3},
  };
  // clang-format on
}

class DamagedReply : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedReply, IsAskedForAgainAndNeverStored) {
  const DamageCase& c = GetParam();
  const RadioImage radioMemory = PatternImage(1);
  RadioSimulator radio(radioMemory);
  radio.addFault(c.fault);
  Harness h(Conversation::CloneRead, PatternImage(2), radio);
  ASSERT_TRUE(h.run());
  int requests = 0;
  for (const Bytes& m : h.messages) requests += IsReadOf(m, 0x10) ? 1 : 0;
  EXPECT_EQ(requests, c.requests);
  if (c.heals) {
    ASSERT_TRUE(h.finished);
    EXPECT_EQ(h.engine.image(), radioMemory);
    EXPECT_EQ(h.progress, OneTo(256));
    // Each damaged reply gets its ACK, then the row's request goes out again.
    const WireMessage request = LinkEngine::ReadRequest(0x10);
    const auto at = std::find(h.messages.begin(), h.messages.end(), request);
    ASSERT_NE(at, h.messages.end());
    EXPECT_EQ(*(at + 1), Bytes{0x06});
    EXPECT_EQ(*(at + 2), request);
    return;
  }
  ASSERT_TRUE(h.failure);
  EXPECT_EQ(h.failure->kind, TransferFailure::Kind::BadReply);
  EXPECT_TRUE(h.failure->offersRetry());
  EXPECT_NE(h.failure->error.detail.find("row 0x10 failed its check 3 times"), std::string::npos)
      << h.failure->error.detail;
  EXPECT_EQ(h.engine.progress(), 0x10);
  EXPECT_EQ(h.count('E'), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedReply, ::testing::ValuesIn(DamageCases()),
                         [](const auto& info) { return info.param.name; });

TEST(LinkEngine, BlockReplyCheckNamesWhatIsWrong) {
  RadioSimulator radio(PatternImage(1));
  radio.feed(kProgram);
  radio.feed(Bytes{0x02});
  radio.feed(Bytes{0x06});
  const Bytes good = radio.feed(LinkEngine::ReadRequest(0x12)).at(0).reply;
  using R = LinkEngine::ReplyFault;
  struct Case {
    std::size_t at;
    std::uint8_t value;
    R fault;
    std::string why;
  };
  // clang-format off
  const Case cases[] = {
      {0,  'R',  R::Frame,    "header 0x52"},
      {1,  0x00, R::Frame,    "address 0x020 instead of 0x120"},
      {2,  0x30, R::Frame,    "address 0x130 instead of 0x120"},
      {3,  0x20, R::Frame,    "length 0x20"},
      {20, static_cast<std::uint8_t>(good[20] + 1), R::Checksum, ""},
      {9,  static_cast<std::uint8_t>(good[9] ^ 0x80), R::Checksum, ""},
  };
  // clang-format on
  EXPECT_EQ(LinkEngine::CheckBlockReply(good, 0x12), R::None);
  for (const Case& c : cases) {
    Bytes reply = good;
    reply[c.at] = c.value;
    Phrase why;
    EXPECT_EQ(LinkEngine::CheckBlockReply(reply, 0x12, &why), c.fault) << c.at;
    if (!c.why.empty()) {
      EXPECT_EQ(Render(why, Language::English), c.why);
    }
  }
}

// Every fault the simulated radio can play, at the start of the conversation and at its first,
// middle and last row, once or for ever, with and without retries from the handshake, in all four
// conversations. Whatever happens, the conversation ends (no hang); a success carries exactly the
// radio's rows (a read) or leaves exactly the document's rows in the radio (a write), and a
// failure says which and sends nothing after it.
using MatrixParam = std::tuple<Conversation, SimFault::Kind>;
class FaultMatrix : public ::testing::TestWithParam<MatrixParam> {};

std::vector<std::optional<int>> Positions(Conversation conversation, SimFault::Kind kind) {
  if (kind == SimFault::Kind::WrongIdent) return {std::nullopt, 1, 2, 3};  // conversations
  const std::vector<int> rows = LinkEngine::Rows(conversation);
  return {std::nullopt, rows.front(), rows[rows.size() / 2], rows.back()};
}

bool IsDamage(SimFault::Kind kind) {
  using F = SimFault::Kind;
  return kind == F::FlipByte || kind == F::WrongAddress || kind == F::WrongHeader ||
         kind == F::WrongLength || kind == F::BadChecksum;
}

// End messages sent after the last handshake (a retry's End of the aborted attempt comes before
// its handshake).
int EndsOfTheLastAttempt(const Harness& h) {
  const auto handshake = std::find(h.messages.rbegin(), h.messages.rend(), kProgram);
  return static_cast<int>(std::count(h.messages.rbegin(), handshake, Bytes{'E'}));
}

TEST_P(FaultMatrix, EndsCleanlyAndNeverReportsAWrongByteAsSuccess) {
  const auto [conversation, kind] = GetParam();
  const RadioImage radioMemory = PatternImage(1);
  const RadioImage document = PatternImage(2);  // same identification, other rows
  for (const std::optional<int> position : Positions(conversation, kind)) {
    for (const int times : {1, 0}) {
      for (const int retries : {0, 2}) {
        SCOPED_TRACE(::testing::Message()
                     << "at " << (position ? std::to_string(*position) : "start") << " times "
                     << times << " retries " << retries);
        RadioSimulator radio(radioMemory);
        radio.addFault(SimFault{kind, position, times});
        const RadioImage source = document;
        Harness h(conversation, source, radio);
        ASSERT_TRUE(h.run()) << "stuck";
        for (int attempt = 0; attempt < retries && h.failure && h.failure->offersRetry();
             ++attempt) {
          ASSERT_TRUE(h.retry()) << "stuck after a retry";
        }
        ASSERT_NE(h.finished, h.failure.has_value());
        EXPECT_EQ(source, document);
        const std::vector<int> rows = LinkEngine::Rows(conversation);
        if (h.finished) {
          for (int r = 0; r < 256; ++r) {
            const bool moved = std::find(rows.begin(), rows.end(), r) != rows.end();
            const auto row = static_cast<std::size_t>(r);
            if (IsRead(conversation)) {
              if (r == 0xD0) continue;  // a deviation read takes the radio's model digit
              EXPECT_EQ(h.engine.image().row(row), (moved ? radioMemory : document).row(row))
                  << "row " << r;
            } else {
              EXPECT_EQ(radio.image().row(row), (moved ? document : radioMemory).row(row))
                  << "row " << r;
            }
          }
          EXPECT_EQ(h.engine.progress(), h.engine.progressRange());
        } else {
          EXPECT_FALSE(h.failure->error.detail.empty());
          // The cause is the same in both languages: English word for word as the detail the
          // command-line tool prints, Chinese fully translated (no %N left over, nothing English
          // but the bytes and numbers it quotes).
          EXPECT_EQ(Render(h.failure->cause, Language::English), h.failure->error.detail);
          const std::string chinese = Render(h.failure->cause, Language::Chinese);
          EXPECT_EQ(chinese.find('%'), std::string::npos) << chinese;
          for (const char* word : {"reply", "row", "radio", "the ", "bytes", "times"}) {
            EXPECT_EQ(chinese.find(word), std::string::npos) << chinese;
          }
          EXPECT_EQ(EndsOfTheLastAttempt(h), 0);
          EXPECT_EQ(h.engine.state(), LinkEngine::State::Failed);
          if (h.failure->kind == TransferFailure::Kind::WrongModel) {
            EXPECT_FALSE(IsRead(conversation));
            EXPECT_EQ(h.count('W'), 0);
            EXPECT_EQ(radio.image(), radioMemory);
          }
        }
        // What must heal: a damaged block reply that does not repeat itself needs no retry, and
        // any fault that strikes once is gone after a retry (unless the radio is another model).
        if (IsRead(conversation) && IsDamage(kind) && position && times == 1) {
          EXPECT_TRUE(h.finished);
        }
        if (times == 1 && retries > 0 && h.failure) {
          EXPECT_EQ(h.failure->kind, TransferFailure::Kind::WrongModel);
        }
        // What must fail: a read whose row stays damaged, by its checksum alone too.
        if (IsRead(conversation) && IsDamage(kind) && position && times == 0) {
          EXPECT_TRUE(h.failure);
        }
      }
    }
  }
}

std::string MatrixName(const ::testing::TestParamInfo<MatrixParam>& info) {
  static const char* const kNames[] = {"CloneRead", "CloneWrite", "DeviationRead",
                                       "DeviationWrite"};
  std::string kind(SimFaultKindName(std::get<1>(info.param)));
  std::erase(kind, '-');
  return std::string(kNames[static_cast<int>(std::get<0>(info.param))]) + "_" + kind;
}

INSTANTIATE_TEST_SUITE_P(
    All, FaultMatrix,
    ::testing::Combine(::testing::Values(Conversation::CloneRead, Conversation::CloneWrite,
                                         Conversation::DeviationRead, Conversation::DeviationWrite),
                       ::testing::Values(SimFault::Kind::Silence, SimFault::Kind::Garbage,
                                         SimFault::Kind::ShortReply, SimFault::Kind::Refuse,
                                         SimFault::Kind::WrongIdent, SimFault::Kind::Break,
                                         SimFault::Kind::HangUp, SimFault::Kind::FlipByte,
                                         SimFault::Kind::WrongAddress, SimFault::Kind::WrongHeader,
                                         SimFault::Kind::WrongLength, SimFault::Kind::BadChecksum)),
    MatrixName);

TEST(LinkEngine, HandshakeChatterIsDroppedAndEachStrayByteRestartsTheWait) {
  RadioSimulator radio(PatternImage(1));
  Harness h(Conversation::CloneRead, PatternImage(1), radio);
  h.tamper = [](const Bytes& q, Bytes& r) {
    if (q == kProgram) r = {0x00, 0xFF, 0x15, 0x06};
  };
  ASSERT_TRUE(h.run());
  EXPECT_TRUE(h.finished);
  EXPECT_EQ(h.timerRestarts, 3);
  EXPECT_EQ(h.count('P'), 1);
}

// A line that never stops talking (another device on the port, a wrong baud rate) must not keep
// the handshake waiting for ever; a little chatter followed by silence says what was ignored.
TEST(LinkEngine, EndlessHandshakeChatterEndsTheConversation) {
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{100}}) {
    RadioSimulator radio(PatternImage(1));
    Harness h(Conversation::CloneRead, PatternImage(1), radio);
    h.chunk = chunk;
    h.tamper = [](const Bytes& q, Bytes& r) {
      if (q == kProgram) r = Bytes(100000, 0x55);
    };
    ASSERT_TRUE(h.run());
    ASSERT_TRUE(h.failure) << chunk;
    EXPECT_EQ(h.failure->kind, TransferFailure::Kind::BadReply);
    EXPECT_EQ(h.timerRestarts, chunk == 1 ? static_cast<int>(kMaxHandshakeStrays) : 2);
    EXPECT_EQ(h.messages.size(), 1u);
  }
  RadioSimulator radio(PatternImage(1));
  radio.addFault(SimFault{SimFault::Kind::Garbage, std::nullopt, 1});
  Harness h(Conversation::CloneRead, PatternImage(1), radio);
  ASSERT_TRUE(h.run());
  ASSERT_TRUE(h.failure);
  EXPECT_EQ(h.failure->kind, TransferFailure::Kind::NoReply);
  EXPECT_EQ(h.failure->error.detail, "no acknowledge to the handshake, 16 other bytes ignored");
}

TEST(LinkEngine, WriteToAnotherModelIsRefusedBeforeAnyBlock) {
  for (const Conversation conversation : {Conversation::CloneWrite, Conversation::DeviationWrite}) {
    for (std::size_t i = 0; i < 8; ++i) {
      RadioSimulator radio(PatternImage(1));
      Harness h(conversation, PatternImage(1), radio);
      h.tamper = [i](const Bytes& q, Bytes& r) {
        if (q == Bytes{0x02}) r[i] ^= 0x01;
      };
      ASSERT_TRUE(h.run());
      if (i == 7) {  // the 8th byte is never examined
        EXPECT_TRUE(h.finished) << i;
        continue;
      }
      ASSERT_TRUE(h.failure) << i;
      EXPECT_EQ(h.failure->kind, TransferFailure::Kind::WrongModel);
      EXPECT_EQ(h.failure->error.text, TextId::ModelTypeWrong);
      EXPECT_FALSE(h.failure->offersRetry());
      EXPECT_EQ(h.count('W'), 0);
      EXPECT_EQ(h.count('E'), 0);
      EXPECT_EQ(radio.image(), PatternImage(1));
    }
  }
  // Whatever the radio answers, the message stays one line of text.
  RadioSimulator radio(PatternImage(1));
  radio.setIdentification("ZR\n530\x1B");
  Harness h(Conversation::CloneWrite, PatternImage(1), radio);
  ASSERT_TRUE(h.run());
  ASSERT_TRUE(h.failure);
  EXPECT_EQ(h.failure->error.detail,
            "the radio is \"ZR\\x0A530\\x1B\", the data is for \"ZR 5302\"");
}

TEST(LinkEngine, ReadAcceptsAnyIdentificationAndStoresNothingOfIt) {
  RadioImage radioMemory = PatternImage(1);
  RadioSimulator radio(radioMemory);
  radio.setIdentification("XXXXXXXX");
  Harness h(Conversation::CloneRead, PatternImage(2), radio);
  ASSERT_TRUE(h.run());
  EXPECT_TRUE(h.finished);
  EXPECT_EQ(h.engine.image(), radioMemory);
}

TEST(LinkEngine, RetryStartsAgainFromTheHandshakeAndCompletes) {
  const RadioImage radioMemory = PatternImage(1);
  RadioSimulator radio(radioMemory);
  radio.addFault(SimFault{SimFault::Kind::Silence, 0x40, 1});
  Harness h(Conversation::CloneRead, PatternImage(5), radio);
  ASSERT_TRUE(h.run());
  ASSERT_TRUE(h.failure);
  EXPECT_EQ(h.failure->kind, TransferFailure::Kind::NoReply);
  EXPECT_EQ(h.engine.progress(), 0x40);
  const std::size_t before = h.messages.size();

  h.failure.reset();
  h.progress.clear();
  h.apply(h.engine.start());
  EXPECT_EQ(h.engine.progress(), 0);
  ASSERT_TRUE(h.runOn());
  EXPECT_TRUE(h.finished);
  EXPECT_EQ(h.messages[before], Bytes{'E'});  // the radio is still in the aborted conversation
  EXPECT_EQ(h.messages[before + 1], kProgram);
  EXPECT_EQ(h.progress, OneTo(256));
  EXPECT_EQ(h.engine.image(), radioMemory);
}

TEST(LinkEngine, TimeOutAfterACompleteReplyIsIgnored) {
  RadioSimulator radio(PatternImage(1));
  LinkEngine engine(Conversation::CloneRead, PatternImage(1));
  const LinkCommand first = engine.start();
  EXPECT_EQ(first.expect, 1u);
  const LinkCommand accepted = engine.bytesArrived(Bytes{0x06});
  EXPECT_TRUE(accepted.stopReplyTimer);
  ASSERT_TRUE(accepted.pauseMs);
  EXPECT_EQ(*accepted.pauseMs, kTurnaroundMs);
  EXPECT_FALSE(engine.replyTimedOut().failure);
  const LinkCommand next = engine.turnaroundElapsed();
  EXPECT_EQ(next.send, Bytes{0x02});
  EXPECT_EQ(next.expect, 8u);
  // Half a reply and then nothing: the wrong length, decided when the time is up.
  EXPECT_FALSE(engine.bytesArrived(Bytes{'Z', 'R', ' '}).failure);
  const LinkCommand timedOut = engine.replyTimedOut();
  ASSERT_TRUE(timedOut.failure);
  EXPECT_EQ(timedOut.failure->kind, TransferFailure::Kind::BadReply);
}

// However many stray bytes keep restarting the wait for the handshake's ACK, the deadline that
// started with the first handshake ends it, named as a chattering line; a handshake that is
// answered stops the deadline, which then changes nothing.
TEST(Deadline, AChatteringLineEndsTheHandshakeAtTheDeadline) {
  for (const Conversation conversation : {Conversation::CloneRead, Conversation::DeviationWrite}) {
    LinkEngine engine(conversation, PatternImage(1));
    const LinkCommand first = engine.start();
    EXPECT_TRUE(first.startDeadline);
    for (int i = 0; i < 5; ++i) {
      const LinkCommand stray = engine.bytesArrived(Bytes{0x55});
      EXPECT_FALSE(stray.failure);
      if (stray.pauseMs) engine.turnaroundElapsed();  // the deviation conversation resends
    }
    const LinkCommand late = engine.deadlinePassed();
    ASSERT_TRUE(late.failure);
    EXPECT_EQ(late.failure->kind, TransferFailure::Kind::NoReply);
    EXPECT_EQ(late.failure->error.detail,
              "no acknowledge to the handshake in time: the line keeps chattering (5 stray bytes)");
  }
  LinkEngine engine(Conversation::CloneRead, PatternImage(1));
  engine.start();
  const LinkCommand ack = engine.bytesArrived(Bytes{0x06});
  EXPECT_TRUE(ack.stopDeadline);
  EXPECT_FALSE(engine.deadlinePassed().failure);
}

}  // namespace
}  // namespace zr518::test
