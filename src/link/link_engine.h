// SPDX-License-Identifier: GPL-3.0-or-later
// The conversations with the radio (clone read and write, deviation read and write) as one state
// machine without I/O: the driver hands it what happened on the line and on its timers, and does
// what the returned command says. Unit tests feed it wire scripts byte by byte.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "link/transfer_types.h"
#include "model/radio_image.h"

namespace zr518 {

namespace wire {
inline constexpr std::uint8_t kAck = 0x06;
inline constexpr std::uint8_t kNak = 0x15;
inline constexpr std::uint8_t kIdentify = 0x02;
inline constexpr std::uint8_t kRead = 'R';
inline constexpr std::uint8_t kWrite = 'W';
inline constexpr std::uint8_t kEnd = 'E';
inline constexpr std::uint8_t kBlockLength = 0x10;
inline constexpr char kHandshake[] = "PROGRAM";
inline constexpr std::size_t kIdentReplyLength = 8;
inline constexpr std::size_t kBlockReplyLength = 21;
inline constexpr std::size_t kBlockWriteLength = 21;
}  // namespace wire

// The radio may need a pause between its reply and our next message; 20 ms is what it has
// always been given, after each reply and after End.
inline constexpr int kTurnaroundMs = 20;
// A complete reply must be in within this time of our message.
inline constexpr int kReplyTimeoutMs = 500;
// A deviation conversation sends a message again when the radio answers it with something other
// than an ACK; a radio that never accepts it would otherwise keep us busy for ever.
inline constexpr int kMaxResends = 10;
// Bytes other than an ACK tolerated in answer to the clone handshake. A radio waking up chatters
// a few; a line that never stops (another device on the port, a wrong baud rate) would otherwise
// restart the wait for ever.
inline constexpr std::size_t kMaxHandshakeStrays = 256;
// However many stray bytes restart the wait (and however often the deviation conversation sends
// the handshake again), the radio must have acknowledged a handshake within this time of the
// first one: a line that chatters one byte every 0.45 s would otherwise keep us waiting minutes.
inline constexpr int kHandshakeDeadlineMs = 2500;
// Bytes let through while an aborted conversation is being ended before a new handshake; past
// them the line is taken to be chattering and the handshake goes out regardless.
inline constexpr std::size_t kMaxDrainBytes = 256;
// Replies for one row that fail their check before a read gives up on the row (a reply that
// passes, or the same reply twice, ends the row's attempts).
inline constexpr int kMaxRowAttempts = 3;

// One message to the radio, held in place: the longest is a block write, and a conversation
// sends hundreds of them, so none needs memory of its own.
class WireMessage {
 public:
  static constexpr std::size_t kCapacity = wire::kBlockWriteLength;

  WireMessage() = default;
  WireMessage(std::initializer_list<std::uint8_t> bytes);
  // Room for size bytes, to be filled through data(); size is at most kCapacity.
  static WireMessage OfSize(std::size_t size);

  std::uint8_t* data() { return bytes_.data(); }
  const std::uint8_t* data() const { return bytes_.data(); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const std::uint8_t* begin() const { return bytes_.data(); }
  const std::uint8_t* end() const { return bytes_.data() + size_; }
  std::uint8_t operator[](std::size_t i) const { return bytes_[i]; }
  std::span<const std::uint8_t> bytes() const { return {bytes_.data(), size_}; }
  operator std::span<const std::uint8_t>() const { return bytes(); }

  friend bool operator==(const WireMessage& a, std::span<const std::uint8_t> b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  std::array<std::uint8_t, kCapacity> bytes_{};
  std::size_t size_ = 0;
};

// What the driver does next, in this order: stop the reply time-out if stopReplyTimer; put send
// on the line; when expect > 0 start the reply time-out (kReplyTimeoutMs); when
// restartReplyTimer start it again from now; when pauseMs is set start the turnaround pause and
// call turnaroundElapsed() at its end (starting it again if it runs); when startDeadline start
// the handshake's deadline (kHandshakeDeadlineMs) and call deadlinePassed() at its end, when
// stopDeadline stop it; report progress; close the port when finished or failed.
struct LinkCommand {
  WireMessage send;
  std::size_t expect = 0;
  bool stopReplyTimer = false;
  bool restartReplyTimer = false;
  std::optional<int> pauseMs;
  bool startDeadline = false;
  bool stopDeadline = false;
  bool progressed = false;
  bool finished = false;
  std::optional<TransferFailure> failure;
};

// Replies on a real line come in pieces. The engine collects them until it has the length the
// message awaits and acts on the reply the moment the last byte is in. A reply is of the wrong
// length when the reply time-out ends with fewer bytes (an empty line is "no reply"), or at once
// when more bytes come than awaited, whether in the same piece or during the turnaround pause:
// an extra byte would otherwise be taken for the start of the next reply and put the whole
// conversation out of step. The one exception is the clone handshake, where bytes other than an
// ACK are dropped one by one and each restarts the time-out (a radio may chatter as it wakes),
// up to kMaxHandshakeStrays of them and never past the handshake's deadline.
//
// A radio leaves a conversation only on End; until then it takes everything, a second
// "PROGRAM" included, as requests. So before a handshake that follows a failure (a retry, or the
// deviation conversation's handshake sent again) the engine ends the conversation the radio may
// still be in: End, then the turnaround pause, restarted by every byte the radio still sends
// (which is dropped), then the handshake. A conversation given up for good is ended with End
// too (abandon()), so that the radio is free for the next program.
//
// A block reply of the right length is checked before its row is stored: 'W', the requested
// address, 0x10 and the checksum of the 16 data bytes. A reply that fails is acknowledged as
// usual and the same row asked for again; the row is stored once a reply passes. After
// kMaxRowAttempts failed replies the read ends as a bad reply, naming the row. A reply that fails
// its check is never stored, with one exception that cannot take in damage: for a radio whose
// last byte means something else, two byte-identical replies in a row that differ from a good one
// only there are its row, but only while no reply has matched its sum. Once one has (the radio
// sends sums after all), every mismatch is damage, however often it repeats (a stuck bit in a
// cable repeats), and a row already stored that way fails the read.
class LinkEngine {
 public:
  // Draining: End of an aborted conversation is out, the rest of its replies are let through.
  enum class State { Idle, Draining, AwaitingReply, Turnaround, Closing, Finished, Failed };

  // source: the image whose rows a write sends and whose 0xD00..0xD06 the identification must
  // match; a read fills a staging copy of it, the caller's document is never touched.
  LinkEngine(Conversation conversation, const RadioImage& source);

  // Starts (or after a failure restarts) the whole conversation from the handshake.
  LinkCommand start();
  // Bytes that came in from the radio, in whatever pieces the line delivered them.
  LinkCommand bytesArrived(std::span<const std::uint8_t> bytes);
  // The reply time-out ran out.
  LinkCommand replyTimedOut();
  // The turnaround pause after a reply (or after End) is over.
  LinkCommand turnaroundElapsed();
  // The handshake's deadline ran out.
  LinkCommand deadlinePassed();
  // The conversation is abandoned; every later input is ignored until start().
  void cancel();
  // Abandoned for good with the line still there: as cancel(), and the End that releases a
  // radio still in the conversation (nothing to send when it is not).
  LinkCommand abandon();
  // The radio may be in a conversation of ours that no End has closed yet.
  bool conversationOpen() const { return conversationOpen_; }

  Conversation conversation() const { return conversation_; }
  State state() const { return state_; }
  // The staging image: after a completed read it holds what the radio sent.
  const RadioImage& image() const { return image_; }
  int progress() const { return progress_; }
  int progressRange() const { return static_cast<int>(rows_.size()); }
  // The conversation step in the radio's classic numbering: 0 handshake, 1 identification,
  // row + 2 for a block, 258 (read) / 256 (write) End; the deviation conversation starts at 129.
  int stepNo() const;

  // Rows the conversation transfers, in order.
  static std::vector<int> Rows(Conversation conversation);
  // Low 8 bits of the sum of the 16 data bytes of a block write.
  static std::uint8_t Checksum(std::span<const std::uint8_t> data);
  // What is wrong with a 21-byte reply to the read request of row: the header, address or length
  // byte (Frame), or only the checksum (Checksum); nothing when it passes.
  enum class ReplyFault { None, Frame, Checksum };
  static ReplyFault CheckBlockReply(std::span<const std::uint8_t> reply, int row,
                                    Phrase* why = nullptr);
  // The message of a block read request / block write for a row.
  static WireMessage ReadRequest(int row);
  static WireMessage BlockWrite(int row, const RadioImage& image);

 private:
  enum class Phase { Handshake, Identify, IdentAck, BlockRequest, BlockAck, BlockWrite, End };

  WireMessage message() const;
  std::size_t expectedLength() const;
  LinkCommand sendCurrent();
  LinkCommand endAbortedConversation();
  LinkCommand accept();
  LinkCommand fail(TransferFailure::Kind kind, Phrase cause);
  LinkCommand resendOrRefuse();
  LinkCommand storeOrAskAgain();
  void advanceAfterAck();
  Phrase describeStep() const;

  Conversation conversation_;
  RadioImage source_;
  RadioImage image_;
  std::span<const int> rows_;  // the conversation's rows, shared by every engine
  State state_ = State::Idle;
  Phase phase_ = Phase::Handshake;
  std::size_t block_ = 0;  // index into rows_
  std::vector<std::uint8_t> reply_;
  int progress_ = 0;
  int resends_ = 0;
  std::size_t strays_ = 0;   // bytes dropped while waiting for the handshake's ACK
  std::size_t drained_ = 0;  // bytes let through after the End of an aborted conversation
  // Bytes other than an ACK since the first handshake of this attempt (dropped, drained or
  // answered with the handshake again): what a chattering line has sent.
  std::size_t noise_ = 0;
  bool conversationOpen_ = false;
  // The row being read: replies that failed their check so far, the last of them, and whether
  // the ACK exchange now going on is followed by the same row's request again.
  int rowAttempts_ = 0;
  std::vector<std::uint8_t> failedReply_;
  bool askRowAgain_ = false;
  // A block reply has matched its sum: the radio sends the sum, so every mismatch is damage.
  bool radioSums_ = false;
  // The first row of this attempt stored on a repeated check byte that is not the sum.
  std::optional<int> unsummedRow_;
};

}  // namespace zr518
