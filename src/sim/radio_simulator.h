// SPDX-License-Identifier: GPL-3.0-or-later
// The radio's side of the programming conversation, without I/O: request bytes go in, replies
// (with the delays and faults asked for) come out. Used by zr518-radio-sim over a pseudo-terminal
// and by the in-process "Simulated radio" port.
//
// It is as strict as a radio: once it has acknowledged a handshake it is in a conversation that
// only End ('E') closes, and everything before that is taken as requests, a second "PROGRAM"
// included. A program that starts again after a failure must end the old conversation first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/radio_image.h"

namespace zr518 {

// Faults the simulated radio can show. Without a row a fault strikes at the start of the
// conversation (handshake, or identification for ShortReply, WrongIdent and the damaged
// replies); with a row it strikes at the block exchange of that row. WrongIdent belongs to the
// identification only: its "row" counts conversations instead (wrong-ident@2: the second
// conversation since the radio was switched on gets the wrong identification).
//
// The damaged replies (FlipByte .. BadChecksum) change a block reply of a read the way a bad line
// or a confused radio would; on a write the radio receives the block damaged and answers 0x15;
// at the start they change one byte of the identification. A flipped byte moves with every
// strike, so no two damaged replies are the same.
struct SimFault {
  enum class Kind {
    Silence,       // no reply at all
    Garbage,       // junk instead of the reply (never an ACK, longer than any reply)
    ShortReply,    // the reply cut short (a 1-byte ACK cannot be: nothing is sent then)
    Refuse,        // 0x15 instead of an ACK (write: to the block; read: to the ACK after it)
    RefuseWrite,   // 0x15 to a block write only; a read of the row goes through
    WrongIdent,    // the identification carries another model digit
    Break,         // a break on the line: only a pause before the reply
    HangUp,        // the radio goes away: the line is closed
    FlipByte,      // one data byte of the block reply flipped, the checksum left as it was
    WrongAddress,  // the block reply names another row's address
    WrongHeader,   // the block reply starts with something other than 'W'
    WrongLength,   // the block reply's length byte is not 0x10
    BadChecksum,   // the block reply is right but for its checksum
    Forget,        // a block write acknowledged but not stored (without a row: the first one)
    Chatter,       // a chattering line instead of the reply: a stray byte every 0.45 s, for 30 s
  };
  Kind kind = Kind::Silence;
  std::optional<int> row;
  int times = 1;  // how often it strikes; 0 = every time
};

// "silence", "garbage@0x10", "refuse@130*3", "break@0x20*0": KIND[@ROW][*TIMES].
std::optional<SimFault> ParseSimFault(std::string_view text);
std::string_view SimFaultKindName(SimFault::Kind kind);

// One reply to one complete request.
struct SimAnswer {
  std::size_t requestLength = 0;  // bytes of the request it answers (for pacing at wire speed)
  std::vector<std::uint8_t> reply;
  int pauseMs = 0;      // extra wait before the reply
  int byteGapMs = 0;    // time between the bytes of the reply (0: at line speed)
  bool hangUp = false;  // close the line instead of replying
};

class RadioSimulator {
 public:
  static constexpr int kBreakPauseMs = 250;
  static constexpr int kChatterGapMs = 450;

  explicit RadioSimulator(RadioImage image);

  // Replaces the first bytes of the 8-byte identification answer (by default 0xD00..0xD07).
  void setIdentification(std::string_view text);
  void addFault(const SimFault& fault);

  // Request bytes as they arrive; returns the replies to the requests they completed.
  std::vector<SimAnswer> feed(std::span<const std::uint8_t> bytes);

  const RadioImage& image() const { return image_; }
  void setImage(const RadioImage& image) { image_ = image; }
  bool inProgramMode() const { return programMode_; }
  // Every byte the program has sent, in order.
  const std::vector<std::uint8_t>& received() const { return received_; }

 private:
  struct ArmedFault {
    SimFault fault;
    int struck = 0;
  };
  // The fault of this kind that applies at row (nullopt: the start of the conversation), armed.
  bool strike(SimFault::Kind kind, std::optional<int> row);
  // The damaged-reply fault that applies at row, armed; its strike count (1 = first).
  std::optional<std::pair<SimFault::Kind, int>> strikeDamage(std::optional<int> row);
  std::vector<std::uint8_t> identification() const;
  SimAnswer answer(const std::vector<std::uint8_t>& request);
  SimAnswer blockAnswer(const std::vector<std::uint8_t>& request, int row, bool isWrite);
  static std::size_t RequestLength(std::uint8_t first, bool programMode);

  RadioImage image_;
  std::string identOverride_;
  std::vector<ArmedFault> faults_;
  bool programMode_ = false;
  std::vector<std::uint8_t> pending_;
  std::optional<int> lastReadRow_;
  int conversations_ = 0;  // handshakes answered
  std::vector<std::uint8_t> received_;
};

}  // namespace zr518
