// SPDX-License-Identifier: GPL-3.0-or-later
// The deviation conversation against wire scripts: its ten rows, the model digit of the
// identification, a handshake answered without ACK and a block the radio never accepts.
#include <gtest/gtest.h>

#include <vector>

#include "engine_harness.h"
#include "expected_wire.h"
#include "model/settings_record.h"

namespace zr518::test {
namespace {

TEST(DeviationConversation, ReadTakesTenRowsAndTheRadiosModelDigit) {
  RadioImage radioMemory = PatternImage(1);
  radioMemory.setByte(settings::kModelCode, '1');
  RadioSimulator radio(radioMemory);
  const RadioImage document = PatternImage(2);  // model digit '2'
  Harness h(Conversation::DeviationRead, document, radio);
  h.chunk = 3;
  ASSERT_TRUE(h.run());
  EXPECT_TRUE(h.finished);
  EXPECT_EQ(h.wire, ExpectedReadWire(0x81, 0x8A));
  EXPECT_EQ(h.progress, OneTo(10));
  EXPECT_EQ(h.engine.image().byte(settings::kModelCode), '1');
  for (int r = 0; r < 256; ++r) {
    if (r >= 0x81 && r <= 0x8A) {
      EXPECT_EQ(h.engine.image().row(r), radioMemory.row(r)) << r;
    } else if (r != 0xD0) {
      EXPECT_EQ(h.engine.image().row(r), document.row(r)) << r;
    }
  }
  EXPECT_EQ(h.steps.front(), 129);
  EXPECT_EQ(h.steps[1], 130);
  EXPECT_EQ(h.steps[3], 131);
  EXPECT_EQ(h.steps.back(), 141);
}

TEST(DeviationConversation, WriteSendsTenRowsAndResendsARefusedBlock) {
  RadioSimulator radio(PatternImage(1));
  radio.addFault(SimFault{SimFault::Kind::Refuse, 0x85, 3});
  const RadioImage document = PatternImage(2);
  Harness h(Conversation::DeviationWrite, document, radio);
  ASSERT_TRUE(h.run());
  EXPECT_TRUE(h.finished);
  EXPECT_EQ(h.count('W'), 13);
  std::vector<int> rows;
  for (int r = 0x81; r <= 0x8A; ++r) rows.push_back(r);
  Bytes expected = ExpectedWriteWire(document, rows);
  // The block of row 0x85 goes out four times in a row.
  const WireMessage block = LinkEngine::BlockWrite(0x85, document);
  const auto at = static_cast<std::ptrdiff_t>(Opening().size() + 4 * 21);
  for (int i = 0; i < 3; ++i) expected.insert(expected.begin() + at, block.begin(), block.end());
  EXPECT_EQ(h.wire, expected);
  for (int r = 0x81; r <= 0x8A; ++r) EXPECT_EQ(radio.image().row(r), document.row(r));
}

TEST(DeviationConversation, HandshakeAnsweredWithoutAckIsSentAgain) {
  RadioSimulator radio(PatternImage(1));
  Harness h(Conversation::DeviationRead, PatternImage(1), radio);
  bool first = true;
  h.tamper = [&first](const Bytes& q, Bytes& r) {
    if (q == kProgram && first) r = {0x15};
    if (q == kProgram) first = false;
  };
  ASSERT_TRUE(h.run());
  EXPECT_TRUE(h.finished);
  EXPECT_EQ(h.messages[0], kProgram);
  EXPECT_EQ(h.messages[1], Bytes{'E'});  // the radio may have taken the first one
  EXPECT_EQ(h.messages[2], kProgram);
}

TEST(DeviationConversation, ABlockTheRadioNeverAcceptsEndsAfterTheResendLimit) {
  RadioSimulator radio(PatternImage(1));
  radio.addFault(SimFault{SimFault::Kind::Refuse, 0x83, 0});
  Harness h(Conversation::DeviationWrite, PatternImage(1), radio);
  ASSERT_TRUE(h.run());
  ASSERT_TRUE(h.failure);
  EXPECT_EQ(h.failure->kind, TransferFailure::Kind::BadReply);
  EXPECT_EQ(h.count('W'), 2 + 1 + kMaxResends);
}

// The deviation read takes the model digit from the identification, which carries no checksum:
// a digit that names no model ends the conversation before any row; a clone read still accepts
// any identification and stores nothing of it.
TEST(DeviationConversation, AnIdentificationOfNoKnownModelEndsTheRead) {
  RadioSimulator radio(PatternImage(1));
  radio.setIdentification("ZR 530\x12");
  Harness h(Conversation::DeviationRead, PatternImage(2), radio);
  ASSERT_TRUE(h.run());
  ASSERT_TRUE(h.failure);
  EXPECT_EQ(h.failure->kind, TransferFailure::Kind::WrongModel);
  EXPECT_FALSE(h.failure->offersRetry());
  EXPECT_EQ(h.failure->error.text, TextId::ModelTypeWrong);
  EXPECT_EQ(h.failure->error.detail,
            "the radio is \"ZR 530\\x12\": model code 0x12 is no known model");
  EXPECT_EQ(h.count('R'), 0);
  Harness clone(Conversation::CloneRead, PatternImage(2), radio);
  radio.feed(Bytes{'E'});
  ASSERT_TRUE(clone.run());
  EXPECT_TRUE(clone.finished);
}

}  // namespace
}  // namespace zr518::test
