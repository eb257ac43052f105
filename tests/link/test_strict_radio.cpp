// SPDX-License-Identifier: GPL-3.0-or-later
// The conversation engine against a radio as strict as a real one (a conversation ends only on
// End): lost replies healed by a retry, the rest of an aborted reply drained, End when giving
// up, and a radio whose check byte is no sum.
#include <gtest/gtest.h>

#include <vector>

#include "engine_harness.h"
#include "expected_wire.h"

namespace zr518::test {
namespace {

// The simulated radio is as strict as a real one: a conversation ends only on End. A single lost
// reply at the first, a middle or the last row heals with one retry in all four conversations,
// because the retry ends the aborted conversation before its handshake.
TEST(StrictRadio, ASingleLostReplyHealsWithOneRetry) {
  for (const Conversation conversation :
       {Conversation::CloneRead, Conversation::CloneWrite, Conversation::DeviationRead,
        Conversation::DeviationWrite}) {
    const std::vector<int> rows = LinkEngine::Rows(conversation);
    for (const int row : {rows.front(), rows[rows.size() / 2], rows.back()}) {
      SCOPED_TRACE(::testing::Message()
                   << "conversation " << static_cast<int>(conversation) << " row " << row);
      const RadioImage radioMemory = PatternImage(1);
      const RadioImage document = PatternImage(2);
      RadioSimulator radio(radioMemory);
      radio.addFault(SimFault{SimFault::Kind::Silence, row, 1});
      Harness h(conversation, document, radio);
      ASSERT_TRUE(h.run());
      ASSERT_TRUE(h.failure);
      EXPECT_TRUE(h.engine.conversationOpen());
      EXPECT_TRUE(radio.inProgramMode());
      const std::size_t before = h.messages.size();
      ASSERT_TRUE(h.retry());
      ASSERT_TRUE(h.finished) << h.failure->error.detail;
      EXPECT_EQ(h.messages[before], Bytes{'E'});
      EXPECT_EQ(h.messages[before + 1], kProgram);
      EXPECT_FALSE(radio.inProgramMode());
      EXPECT_FALSE(h.engine.conversationOpen());
      for (const int r : rows) {
        const auto at = static_cast<std::size_t>(r);
        if (IsRead(conversation)) {
          EXPECT_EQ(h.engine.image().row(at), radioMemory.row(at)) << r;
        } else {
          EXPECT_EQ(radio.image().row(at), document.row(at)) << r;
        }
      }
    }
  }
}

// What a retry's End lets through: the rest of a reply still on its way is dropped, each piece
// giving the line its pause again, and the handshake follows once the line is quiet.
TEST(StrictRadio, TheRestOfAnAbortedReplyIsDrainedBeforeTheHandshake) {
  RadioSimulator radio(PatternImage(1));
  LinkEngine engine(Conversation::CloneRead, PatternImage(1));
  engine.start();
  const LinkCommand failed = engine.replyTimedOut();
  ASSERT_TRUE(failed.failure);
  const LinkCommand end = engine.start();
  EXPECT_EQ(end.send, Bytes{'E'});
  EXPECT_EQ(end.expect, 0u);
  ASSERT_TRUE(end.pauseMs);
  EXPECT_TRUE(end.startDeadline);
  EXPECT_EQ(engine.state(), LinkEngine::State::Draining);
  for (int i = 0; i < 3; ++i) {
    const LinkCommand late = engine.bytesArrived(Bytes{0x57, 0x06, 0x00});
    EXPECT_TRUE(late.send.empty());
    EXPECT_FALSE(late.failure);
    EXPECT_TRUE(late.pauseMs);  // quiet from now on, then the handshake
  }
  EXPECT_EQ(engine.turnaroundElapsed().send, kProgram);
  EXPECT_EQ(engine.state(), LinkEngine::State::AwaitingReply);
}

// Given up for good, a conversation the radio may still be in gets its End; one that ended gets
// nothing more.
TEST(StrictRadio, AbandoningSendsEndOnlyToAnOpenConversation) {
  RadioSimulator radio(PatternImage(1));
  radio.addFault(SimFault{SimFault::Kind::Silence, 0x20, 1});
  Harness h(Conversation::CloneRead, PatternImage(1), radio);
  ASSERT_TRUE(h.run());
  ASSERT_TRUE(h.failure);
  const WireMessage end = h.engine.abandon().send;
  EXPECT_EQ(end, Bytes{'E'});
  radio.feed(end);
  EXPECT_TRUE(h.engine.abandon().send.empty());
  EXPECT_TRUE(h.engine.bytesArrived(Bytes{0x06}).send.empty());
  Harness done(Conversation::CloneRead, PatternImage(1), radio);
  ASSERT_TRUE(done.run());
  ASSERT_TRUE(done.finished);
  EXPECT_TRUE(done.engine.abandon().send.empty());
}

// A radio that uses the last byte of a block reply for something else reads: each row is asked
// for twice and taken when both replies are the same.
TEST(CheckByte, ARadioThatNeverSendsTheSumStillReads) {
  const RadioImage radioMemory = PatternImage(1);
  RadioSimulator radio(radioMemory);
  Harness h(Conversation::CloneRead, PatternImage(2), radio);
  h.tamper = [](const Bytes& q, Bytes& r) {
    if (q.size() == 4 && q[0] == 'R') r[20] ^= 0xFF;  // never the sum
  };
  ASSERT_TRUE(h.run());
  ASSERT_TRUE(h.finished) << h.failure->error.detail;
  EXPECT_EQ(h.engine.image(), radioMemory);
  EXPECT_EQ(h.count('R'), 2 * 256);
}

// Identical damage is never stored: not after rows whose sums matched (a stuck bit repeats
// itself), and not before them either. A row taken on its repeated check byte before the first
// matching sum fails the read as soon as a sum matches, and the retry knows the radio sums.
TEST(CheckByte, IdenticalDamageIsNeverStored) {
  struct Case {
    const char* name;
    Conversation conversation;
    std::vector<SimFault> faults;
    const char* cause;
  };
  using F = SimFault::Kind;
  // clang-format off
  const Case cases[] = {
      {"the same flip three times", Conversation::CloneRead,
       {{F::FlipByte, 0x10, 1}, {F::FlipByte, 0x10, 1}, {F::FlipByte, 0x10, 1}},
       "row 0x10 failed its check 3 times, last: checksum "},
      {"a bad checksum always", Conversation::DeviationRead, {{F::BadChecksum, 0x85, 0}},
       "row 0x85 failed its check 3 times, last: checksum "},
      {"the first row of a read", Conversation::CloneRead, {{F::BadChecksum, 0x00, 0}},
       "row 0x00 was taken on a repeated check byte that is not its sum, yet the radio sends "
       "sums: the row was damaged"},
      {"the first row of a deviation read", Conversation::DeviationRead,
       {{F::FlipByte, 0x81, 1}, {F::FlipByte, 0x81, 1}},
       "row 0x81 was taken on a repeated check byte that is not its sum, yet the radio sends "
       "sums: the row was damaged"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RadioSimulator radio(PatternImage(1));
    for (const SimFault& f : c.faults) radio.addFault(f);
    Harness h(c.conversation, PatternImage(2), radio);
    ASSERT_TRUE(h.run());
    ASSERT_TRUE(h.failure);
    EXPECT_EQ(h.failure->kind, TransferFailure::Kind::BadReply);
    EXPECT_TRUE(h.failure->error.detail.starts_with(c.cause)) << h.failure->error.detail;
    EXPECT_EQ(h.count('E'), 0);
  }
  // Stuck for good at the first row: the retry no longer takes the repeated byte for the radio's.
  RadioSimulator radio(PatternImage(1));
  radio.addFault(SimFault{F::BadChecksum, 0x00, 0});
  Harness h(Conversation::CloneRead, PatternImage(2), radio);
  ASSERT_TRUE(h.run());
  ASSERT_TRUE(h.retry());
  ASSERT_TRUE(h.failure);
  EXPECT_TRUE(h.failure->error.detail.starts_with("row 0x00 failed its check 3 times"))
      << h.failure->error.detail;
}

}  // namespace
}  // namespace zr518::test
