// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated radio's side of the conversation: request framing, block storage with checksum
// check, and the faults it plays on request.
#include <gtest/gtest.h>

#include <string>

#include "sim/radio_simulator.h"

namespace zr518 {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes B(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Joins the reply bytes in order and drops the pause, the hang-up flag and the request length, so
// tests that need those look at the answers themselves. No answer at all and an answer with an
// empty reply look the same here.
Bytes Replies(const std::vector<SimAnswer>& answers) {
  Bytes out;
  for (const auto& a : answers) out.insert(out.end(), a.reply.begin(), a.reply.end());
  return out;
}

// A fault is written as its kind, then optionally @ with a number and * with a count. The number
// may be decimal or hexadecimal, and without a count the fault strikes once.
TEST(SimFaultParse, Table) {
  struct Case {
    std::string text;
    bool ok;
    SimFault::Kind kind;
    std::optional<int> row;
    int times;
  };
  using K = SimFault::Kind;
  // Rows fit in one byte, so 0xFF is accepted and 0x100 refused. For wrong-ident the number counts
  // conversations from 1, which is why @0 is refused there. A dangling @ or a count that is no
  // number rejects the whole text.
  const Case cases[] = {
      {"silence", true, K::Silence, std::nullopt, 1},
      {"garbage@0x10", true, K::Garbage, 0x10, 1},
      {"refuse@130*3", true, K::Refuse, 130, 3},
      {"break@0xFF*0", true, K::Break, 0xFF, 0},
      {"hangup@5", true, K::HangUp, 5, 1},
      {"short", true, K::ShortReply, std::nullopt, 1},
      {"wrong-ident", true, K::WrongIdent, std::nullopt, 1},
      {"wrong-ident@2", true, K::WrongIdent, 2, 1},
      {"wrong-ident@0", false, K::Silence, std::nullopt, 1},
      {"flip@0x10*2", true, K::FlipByte, 0x10, 2},
      {"wrong-address@3*0", true, K::WrongAddress, 3, 0},
      {"wrong-header@0xFF", true, K::WrongHeader, 0xFF, 1},
      {"wrong-length", true, K::WrongLength, std::nullopt, 1},
      {"bad-checksum@1", true, K::BadChecksum, 1, 1},
      {"forget@0x91", true, K::Forget, 0x91, 1},
      {"silence@0x100", false, K::Silence, std::nullopt, 1},
      {"silence@", false, K::Silence, std::nullopt, 1},
      {"loud", false, K::Silence, std::nullopt, 1},
      {"refuse*x", false, K::Silence, std::nullopt, 1},
  };
  for (const Case& c : cases) {
    const auto f = ParseSimFault(c.text);
    ASSERT_EQ(f.has_value(), c.ok) << c.text;
    // In the rows that must fail, the kind, row and times are fillers and are not compared.
    if (!f) continue;
    EXPECT_EQ(f->kind, c.kind) << c.text;
    EXPECT_EQ(f->row, c.row) << c.text;
    EXPECT_EQ(f->times, c.times) << c.text;
  }
}

TEST(RadioSimulator, ListensForNothingButTheHandshakeUntilProgrammingStarts) {
  RadioSimulator radio(RadioImage{});
  EXPECT_TRUE(radio.feed(B("R\x00\x00\x10")).empty());
  EXPECT_TRUE(radio.feed(B("xPROG")).empty());  // split across two pieces
  const auto answers = radio.feed(B("RAM"));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].reply, Bytes{0x06});
  // Seven is the length of PROGRAM alone: the x in front is dropped, and the two pieces count as
  // one request.
  EXPECT_EQ(answers[0].requestLength, 7u);
  EXPECT_TRUE(radio.inProgramMode());
  // End is the single byte 'E'. It gets no acknowledgement, so the mode is what shows that it was
  // taken.
  radio.feed(B("E"));
  EXPECT_FALSE(radio.inProgramMode());
}

// Like a radio, a conversation ends only with End: a second handshake in the middle of one is
// taken as requests ("ROGR" asks for a row), and only after End does "PROGRAM" start afresh.
TEST(RadioSimulator, AHandshakeInsideAConversationIsReadAsRequests) {
  RadioImage memory;
  for (std::size_t a = 0; a < kImageSize; ++a) memory.setByte(a, static_cast<std::uint8_t>(a));
  RadioSimulator radio(memory);
  ASSERT_EQ(Replies(radio.feed(B("PROGRAM"))), Bytes{0x06});
  const auto inside = radio.feed(B("PROGRAM"));
  ASSERT_EQ(inside.size(), 1u);  // 'P' is no request; "ROGR" is a read; 'A' and 'M' are nothing
  EXPECT_EQ(inside[0].requestLength, 4u);
  ASSERT_EQ(inside[0].reply.size(), 21u);
  // The reply repeats the two address bytes as they came, 'O' and 'G', but gives the length as
  // 0x10 although the request carried 'R' in that place.
  EXPECT_EQ(Bytes(inside[0].reply.begin(), inside[0].reply.begin() + 4),
            (Bytes{'W', 'O', 'G', 0x10}));
  EXPECT_TRUE(radio.inProgramMode());
  EXPECT_TRUE(Replies(radio.feed(B("E"))).empty());
  EXPECT_FALSE(radio.inProgramMode());
  // The handshake is acknowledged again, so nothing of the earlier conversation is left over to
  // disturb it.
  EXPECT_EQ(Replies(radio.feed(B("PROGRAM"))), Bytes{0x06});
}

TEST(RadioSimulator, AnswersReadsAndStoresWritesWithAGoodChecksumOnly) {
  RadioImage memory;
  for (int c = 0; c < 16; ++c) memory.setByte(0x120 + c, static_cast<std::uint8_t>(c));
  RadioSimulator radio(memory);
  radio.feed(B("PROGRAM"));
  // A read request is 'R', the address with its high byte first, and the length 16. Address 0x0120
  // is row 0x12, as a row number is the address divided by 16.
  const Bytes read = Replies(radio.feed(Bytes{'R', 0x01, 0x20, 0x10}));
  // 21 bytes are four of header, sixteen of data and one of checksum.
  ASSERT_EQ(read.size(), 21u);
  const RadioImage::Row row = memory.row(0x12);
  EXPECT_EQ(Bytes(read.begin() + 4, read.end() - 1), Bytes(row.begin(), row.end()));

  Bytes block{'W', 0x0F, 0xD0, 0x10};
  for (int c = 0; c < 16; ++c) block.push_back(0xAA);
  // The checksum is the low byte of the sum over the data alone; the four header bytes are not
  // counted.
  block.push_back(0xA0);  // 16 * 0xAA = 0xAA0
  EXPECT_EQ(Replies(radio.feed(block)), Bytes{0x06});
  EXPECT_EQ(radio.image().byte(0xFD5), 0xAA);
  // The data now add up to 15 * 0xAA = 0x9F6, which calls for 0xF6, while the block still ends in
  // 0xA0.
  block[4] = 0x00;  // checksum no longer matches
  EXPECT_EQ(Replies(radio.feed(block)), Bytes{0x15});
  // A refused block must leave memory alone: the 0x00 it carried for this address was not stored.
  EXPECT_EQ(radio.image().byte(0xFD0), 0xAA);
}

TEST(RadioSimulator, IdentificationComesFromMemoryOrTheOverride) {
  RadioImage memory;
  const std::string id = "ZR 5302";
  for (std::size_t i = 0; i < id.size(); ++i) {
    memory.setByte(0xD00 + i, static_cast<std::uint8_t>(id[i]));
  }
  // The band code is stored as the number 3, not as a character, and ends the answer in that form.
  memory.setByte(0xD07, 3);
  RadioSimulator radio(memory);
  radio.feed(B("PROGRAM"));
  EXPECT_EQ(Replies(radio.feed(Bytes{0x02})), (Bytes{'Z', 'R', ' ', '5', '3', '0', '2', 3}));
  // The override replaces as many bytes as it has, from the front. "ABC" covers three, and the
  // other five still come from memory.
  radio.setIdentification("ABC");
  EXPECT_EQ(Replies(radio.feed(Bytes{0x02})), (Bytes{'A', 'B', 'C', '5', '3', '0', '2', 3}));
  radio.addFault(SimFault{SimFault::Kind::WrongIdent, std::nullopt, 1});
  // The fault changes the model code, the seventh byte, from '2' to '1'.
  EXPECT_EQ(Replies(radio.feed(Bytes{0x02}))[6], '1');
}

TEST(RadioSimulator, FaultsStrikeAtTheirRowAsOftenAsAsked) {
  RadioSimulator radio(RadioImage{});
  // Row 0x20 is address 0x0200. With a count of 2 the first two reads stay unanswered and the
  // third gets its full reply.
  radio.addFault(SimFault{SimFault::Kind::Silence, 0x20, 2});
  radio.addFault(SimFault{SimFault::Kind::Break, 0x21, 1});
  radio.addFault(SimFault{SimFault::Kind::HangUp, 0x22, 1});
  radio.addFault(SimFault{SimFault::Kind::ShortReply, 0x23, 1});
  radio.feed(B("PROGRAM"));
  const Bytes read20{'R', 0x02, 0x00, 0x10};
  EXPECT_TRUE(Replies(radio.feed(read20)).empty());
  EXPECT_TRUE(Replies(radio.feed(read20)).empty());
  EXPECT_EQ(Replies(radio.feed(read20)).size(), 21u);
  // A break does not shorten the reply: all 21 bytes are there, and the answer carries a pause to
  // be made while sending it.
  const auto brk = radio.feed(Bytes{'R', 0x02, 0x10, 0x10});
  EXPECT_EQ(brk[0].pauseMs, RadioSimulator::kBreakPauseMs);
  EXPECT_EQ(brk[0].reply.size(), 21u);
  EXPECT_TRUE(radio.feed(Bytes{'R', 0x02, 0x20, 0x10})[0].hangUp);
  // A short reply stops after 10 of the 21 bytes, so the data are cut off and no checksum arrives.
  EXPECT_EQ(Replies(radio.feed(Bytes{'R', 0x02, 0x30, 0x10})).size(), 10u);
}

// wrong-ident@N counts conversations: the first one is left alone, the second gets it.
TEST(RadioSimulator, WrongIdentAtACountStrikesInThatConversation) {
  RadioImage memory;
  // The faulty answer puts '1' here, so memory has to hold something else for the strike to be
  // visible.
  memory.setByte(0xD06, '2');
  RadioSimulator radio(memory);
  radio.addFault(*ParseSimFault("wrong-ident@2"));
  radio.feed(B("PROGRAM"));
  EXPECT_EQ(Replies(radio.feed(Bytes{0x02}))[6], '2');
  radio.feed(B("E"));
  radio.feed(B("PROGRAM"));
  EXPECT_EQ(Replies(radio.feed(Bytes{0x02}))[6], '1');
  // End has to come before the next handshake, or PROGRAM would be read as requests and no new
  // conversation would be counted. The fault has struck its one time by now, so the third
  // conversation is answered correctly.
  radio.feed(B("E"));
  radio.feed(B("PROGRAM"));
  EXPECT_EQ(Replies(radio.feed(Bytes{0x02}))[6], '2');
}

// Each damaged reply differs from the good one exactly where its kind says; a flipped byte moves,
// so two damaged replies are never the same; a write's block arrives damaged and is refused.
TEST(RadioSimulator, DamagedRepliesChangeWhatTheirKindSays) {
  RadioImage memory;
  // Sixteen different values, 0 to 45 in steps of 3, make a changed or displaced data byte stand
  // out. They add up to 360 = 0x168, so the good checksum is 0x68.
  for (int c = 0; c < 16; ++c) memory.setByte(0x120 + c, static_cast<std::uint8_t>(c * 3));
  const Bytes request{'R', 0x01, 0x20, 0x10};
  // A second simulator without faults supplies the reference reply for all the comparisons below.
  RadioSimulator clean(memory);
  clean.feed(B("PROGRAM"));
  const Bytes good = Replies(clean.feed(request));
  struct Case {
    const char* fault;
    // Positions in the reply: 0 is the header, 1 and 2 the address with its low byte last, 3 the
    // length, 4 to 19 the data and 20 the checksum.
    std::vector<std::size_t> changed;
  };
  // clang-format off
  const Case cases[] = {
      {"wrong-header@0x12",  {0}},
      {"wrong-address@0x12", {2}},
      {"wrong-length@0x12",  {3}},
      {"bad-checksum@0x12",  {20}},
  };
  // clang-format on
  for (const Case& c : cases) {
    RadioSimulator radio(memory);
    radio.addFault(*ParseSimFault(c.fault));
    radio.feed(B("PROGRAM"));
    const Bytes damaged = Replies(radio.feed(request));
    ASSERT_EQ(damaged.size(), 21u) << c.fault;
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < 21; ++i) {
      if (damaged[i] != good[i]) changed.push_back(i);
    }
    EXPECT_EQ(changed, c.changed) << c.fault;
    EXPECT_EQ(Replies(radio.feed(request)), good) << c.fault;  // struck once only
  }
  RadioSimulator radio(memory);
  // A count of 0 means no limit, so both of the following reads are damaged.
  radio.addFault(*ParseSimFault("flip@0x12*0"));
  radio.feed(B("PROGRAM"));
  const Bytes first = Replies(radio.feed(request));
  const Bytes second = Replies(radio.feed(request));
  EXPECT_NE(first, second);
  for (const Bytes& reply : {first, second}) {
    EXPECT_EQ(reply[20], good[20]);  // the checksum of the data as it should be
    EXPECT_NE(Bytes(reply.begin() + 4, reply.begin() + 20),
              Bytes(good.begin() + 4, good.begin() + 20));
  }
  Bytes block{'W', 0x01, 0x20, 0x10};
  for (int c = 0; c < 16; ++c) block.push_back(0x01);
  // 16 * 0x01 = 0x10, so the block is correct as sent. Its first refusal can come only from the
  // flipped byte, and the same block is accepted once the fault is used up.
  block.push_back(0x10);
  RadioSimulator writer(memory);
  writer.addFault(*ParseSimFault("flip@0x12"));
  writer.feed(B("PROGRAM"));
  EXPECT_EQ(Replies(writer.feed(block)), Bytes{0x15});
  EXPECT_EQ(Replies(writer.feed(block)), Bytes{0x06});
}

TEST(RadioSimulator, AForgottenBlockIsAcknowledgedButNotStored) {
  RadioSimulator radio(RadioImage{});
  radio.addFault(SimFault{SimFault::Kind::Forget, 0x12, 1});
  radio.feed(B("PROGRAM"));
  Bytes block{'W', 0x01, 0x20, 0x10};
  for (int c = 0; c < 16; ++c) block.push_back(0x11);
  block.push_back(0x10);  // 16 * 0x11 = 0x110
  // To the sender this looks like a successful write; the loss shows only when the memory is
  // looked at afterwards.
  EXPECT_EQ(Replies(radio.feed(block)), Bytes{0x06});
  EXPECT_EQ(radio.image().byte(0x120), 0xFF);          // still the empty memory
  EXPECT_EQ(Replies(radio.feed(block)), Bytes{0x06});  // struck once: the second one is kept
  EXPECT_EQ(radio.image().byte(0x120), 0x11);
}

}  // namespace
}  // namespace zr518
