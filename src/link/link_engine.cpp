// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/link_engine.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <numeric>
#include <string_view>
#include <utility>

#include "model/display_text.h"
#include "model/row_regions.h"
#include "model/settings_record.h"

namespace zr518 {

namespace {

// Decides what to send to the radio and how to judge its answers, while the caller does the
// sending and the timing. Arriving bytes, time-outs and ended pauses come in through a method
// each, and the LinkCommand returned says what to send, how long to pause, which timers to stop
// and whether the conversation failed or finished. phase_ is the place in the protocol, state_
// what the engine is waiting for. A normal exchange runs through sendCurrent(), bytesArrived(),
// accept() and turnaroundElapsed(), so the conversation stands still unless the caller reports the
// end of each pause.
std::string Hex2(unsigned value) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", value & 0xFFu);
  return buf;
}

std::string Hex3(unsigned value) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%03X", value & 0xFFFu);
  return buf;
}

Phrase Literal(std::string text) { return Phrase::Literal(std::move(text)); }

std::string HexBytes(std::span<const std::uint8_t> bytes) {
  std::string out;
  for (std::uint8_t b : bytes) {
    if (!out.empty()) out += ' ';
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02X", b);
    out += buf;
  }
  return out;
}

}  // namespace

namespace {

std::vector<int> BuildRows(Conversation conversation) {
  std::vector<int> rows;
  auto add = [&rows](RowRegion region) {
    // Both ends of a region belong to it.
    for (int r = region.first; r <= region.last; ++r) rows.push_back(r);
  };
  switch (conversation) {
    case Conversation::CloneRead:
      add(rows::kImage);
      break;
    case Conversation::CloneWrite:
      // The radio's own rows (its deviation tuning and its private data) stay as it has them.
      for (const RowRegion region : rows::kCloneWrite) add(region);
      break;
    case Conversation::DeviationRead:
    case Conversation::DeviationWrite:
      add(rows::kDeviation);
      break;
  }
  return rows;
}

// The rows of each conversation, made once for every engine.
std::span<const int> RowsOf(Conversation conversation) {
  // Indexed by the value of the enum, so the order here has to follow it. The vectors are static,
  // which keeps the spans held by engines valid.
  static const std::array<std::vector<int>, 4> kRows = {
      BuildRows(Conversation::CloneRead), BuildRows(Conversation::CloneWrite),
      BuildRows(Conversation::DeviationRead), BuildRows(Conversation::DeviationWrite)};
  return kRows[static_cast<std::size_t>(conversation)];
}

}  // namespace

// source_ supplies the rows to write and the identification to compare with; image_ is the staging
// image that reads fill.
LinkEngine::LinkEngine(Conversation conversation, const RadioImage& source)
    : conversation_(conversation), source_(source), image_(source), rows_(RowsOf(conversation)) {}

std::vector<int> LinkEngine::Rows(Conversation conversation) {
  const std::span<const int> rows = RowsOf(conversation);
  return {rows.begin(), rows.end()};
}

// The sum of the bytes modulo 256: 0xF0 and 0x20 add up to 0x110 and give 0x10.
std::uint8_t LinkEngine::Checksum(std::span<const std::uint8_t> data) {
  return static_cast<std::uint8_t>(std::accumulate(data.begin(), data.end(), 0u));
}

// Checks the frame before the sum, so a Checksum fault means that header, address and length were
// right; storeOrAskAgain() relies on this. The length test comes first because the later ones
// index into the reply. why may be null.
LinkEngine::ReplyFault LinkEngine::CheckBlockReply(std::span<const std::uint8_t> reply, int row,
                                                   Phrase* why) {
  auto fault = [why](ReplyFault kind, Phrase text) {
    if (why) *why = std::move(text);
    return kind;
  };
  if (reply.size() != wire::kBlockReplyLength) {
    // The engine collects replies to their full length, so only a caller's own bytes get here.
    return fault(ReplyFault::Frame,
                 Phrase{TextId::RowFaultLength, {Literal(std::to_string(reply.size()))}});
  }
  const unsigned address = static_cast<unsigned>(row) * kRowSize;
  if (reply[0] != wire::kWrite) {
    return fault(ReplyFault::Frame, Phrase{TextId::RowFaultHeader, {Literal(Hex2(reply[0]))}});
  }
  // The address comes high byte first: 0x0D and 0x00 make 0xD00.
  const unsigned replied = static_cast<unsigned>(reply[1]) << 8 | reply[2];
  if (replied != address) {
    return fault(ReplyFault::Frame,
                 Phrase{TextId::RowFaultAddress, {Literal(Hex3(replied)), Literal(Hex3(address))}});
  }
  if (reply[3] != wire::kBlockLength) {
    return fault(ReplyFault::Frame, Phrase{TextId::RowFaultLength, {Literal(Hex2(reply[3]))}});
  }
  // The sum covers the row's data only, not the four bytes before it.
  const std::uint8_t sum = Checksum(reply.subspan(4, kRowSize));
  if (reply[4 + kRowSize] != sum) {
    return fault(
        ReplyFault::Checksum,
        Phrase{TextId::RowFaultChecksum, {Literal(Hex2(reply[4 + kRowSize])), Literal(Hex2(sum))}});
  }
  return ReplyFault::None;
}

// Bytes beyond the capacity are cut off, so the copy cannot run past the array.
WireMessage::WireMessage(std::initializer_list<std::uint8_t> bytes)
    : size_(std::min(bytes.size(), kCapacity)) {
  std::copy_n(bytes.begin(), size_, bytes_.begin());
}

WireMessage WireMessage::OfSize(std::size_t size) {
  WireMessage message;
  message.size_ = std::min(size, kCapacity);
  return message;
}

WireMessage LinkEngine::ReadRequest(int row) {
  const unsigned address = static_cast<unsigned>(row) * kRowSize;
  return {wire::kRead, static_cast<std::uint8_t>(address >> 8),
          static_cast<std::uint8_t>(address & 0xFF), wire::kBlockLength};
}

// Builds the same layout that CheckBlockReply() takes apart: four header bytes, the row, then its
// sum.
WireMessage LinkEngine::BlockWrite(int row, const RadioImage& image) {
  const unsigned address = static_cast<unsigned>(row) * kRowSize;
  const RadioImage::Row data = image.row(static_cast<std::size_t>(row));
  WireMessage message = WireMessage::OfSize(wire::kBlockWriteLength);
  std::uint8_t* out = message.data();
  out[0] = wire::kWrite;
  out[1] = static_cast<std::uint8_t>(address >> 8);
  out[2] = static_cast<std::uint8_t>(address & 0xFF);
  out[3] = wire::kBlockLength;
  std::copy(data.begin(), data.end(), out + 4);
  out[4 + kRowSize] = Checksum(data);
  return message;
}

// Rows are numbered by the row itself and not by their place in rows_, so a conversation that
// leaves rows out also skips numbers. Row 5 is step 7, and End comes right after the last row's
// step.
int LinkEngine::stepNo() const {
  const int base = IsDeviation(conversation_) ? 129 : 0;
  switch (phase_) {
    case Phase::Handshake:
      return base;
    case Phase::Identify:
    case Phase::IdentAck:
      return base + 1;
    case Phase::BlockRequest:
    case Phase::BlockAck:
    case Phase::BlockWrite:
      return rows_[block_] + 2;
    case Phase::End:
      return rows_.back() + 3;
  }
  return base;
}

WireMessage LinkEngine::message() const {
  switch (phase_) {
    case Phase::Handshake: {
      const std::string_view handshake(wire::kHandshake);
      WireMessage message = WireMessage::OfSize(handshake.size());
      std::copy(handshake.begin(), handshake.end(), message.data());
      return message;
    }
    case Phase::Identify:
      return {wire::kIdentify};
    case Phase::IdentAck:
    case Phase::BlockAck:
      return {wire::kAck};
    case Phase::BlockRequest:
      return ReadRequest(rows_[block_]);
    case Phase::BlockWrite:
      // Writes send from source_; image_ is not involved.
      return BlockWrite(rows_[block_], source_);
    case Phase::End:
      return {wire::kEnd};
  }
  return {};
}

std::size_t LinkEngine::expectedLength() const {
  switch (phase_) {
    case Phase::Identify:
      return wire::kIdentReplyLength;
    case Phase::BlockRequest:
      return wire::kBlockReplyLength;
    case Phase::End:
      return 0;
    default:
      // The handshake, both of our ACKs and a block write are each answered by a single byte.
      return 1;
  }
}

Phrase LinkEngine::describeStep() const {
  const auto ofRow = [this](TextId text) {
    return Phrase{text, {Literal(Hex2(static_cast<unsigned>(rows_[block_])))}};
  };
  switch (phase_) {
    case Phase::Handshake:
      return Phrase{TextId::StepHandshake};
    case Phase::Identify:
      return Phrase{TextId::StepIdentification};
    case Phase::IdentAck:
      return Phrase{TextId::StepIdentificationAck};
    case Phase::BlockRequest:
      return ofRow(TextId::StepReadRequest);
    case Phase::BlockAck:
      return ofRow(TextId::StepRowAck);
    case Phase::BlockWrite:
      return ofRow(TextId::StepBlockWrite);
    case Phase::End:
      return Phrase{TextId::StepEnd};
  }
  return {};
}

// Resets what belongs to one attempt. radioSums_ is left alone on purpose, since what an earlier
// attempt showed about the radio's check byte still holds in a retry.
LinkCommand LinkEngine::start() {
  image_ = source_;
  phase_ = Phase::Handshake;
  block_ = 0;
  progress_ = 0;
  resends_ = 0;
  rowAttempts_ = 0;
  failedReply_.clear();
  askRowAgain_ = false;
  unsummedRow_.reset();
  noise_ = 0;
  // If an earlier attempt may have left the radio in a conversation, End goes out first and the
  // handshake follows from turnaroundElapsed(). The deadline covers both.
  LinkCommand cmd = conversationOpen_ ? endAbortedConversation() : sendCurrent();
  cmd.startDeadline = true;
  return cmd;
}

void LinkEngine::cancel() {
  // In Idle the event methods return empty commands, so a late byte or timer does nothing.
  // conversationOpen_ keeps its value, so that a later start() or abandon() still sends End.
  state_ = State::Idle;
  reply_.clear();
}

LinkCommand LinkEngine::abandon() {
  cancel();
  LinkCommand cmd;
  cmd.stopReplyTimer = true;
  cmd.stopDeadline = true;
  // The exchange clears the flag, so a second call sends no second End.
  if (std::exchange(conversationOpen_, false)) cmd.send = {wire::kEnd};
  return cmd;
}

LinkCommand LinkEngine::sendCurrent() {
  LinkCommand cmd;
  reply_.clear();
  // strays_ counts for one message only, while noise_ adds up until the next start().
  strays_ = 0;
  cmd.send = message();
  cmd.expect = expectedLength();
  state_ = State::AwaitingReply;
  // From the handshake on the radio may be in a conversation (its ACK may be lost on the way).
  if (phase_ == Phase::Handshake) conversationOpen_ = true;
  return cmd;
}

LinkCommand LinkEngine::endAbortedConversation() {
  // Cleared because End leaves with this command; sendCurrent() sets it again with the handshake.
  // phase_ is still Handshake here, so that is what follows the drain.
  conversationOpen_ = false;
  reply_.clear();
  drained_ = 0;
  state_ = State::Draining;
  LinkCommand cmd;
  cmd.stopReplyTimer = true;
  cmd.send = {wire::kEnd};
  cmd.pauseMs = kTurnaroundMs;
  return cmd;
}

LinkCommand LinkEngine::fail(TransferFailure::Kind kind, Phrase cause) {
  // conversationOpen_ is not touched, so a retry through start() knows that it has to send End
  // first.
  state_ = State::Failed;
  LinkCommand cmd;
  cmd.stopReplyTimer = true;
  const TextId text = kind == TransferFailure::Kind::WrongModel ? TextId::ModelTypeWrong
                                                                : TextId::CheckConnectionRetry;
  // Rendered here because the cause is moved into the failure below.
  std::string detail = Render(cause, Language::English);
  cmd.failure = TransferFailure{kind, Error{text, std::move(detail)}, std::move(cause)};
  return cmd;
}

LinkCommand LinkEngine::bytesArrived(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return {};
  if (state_ == State::Draining) {
    // What the radio still had to say in the aborted conversation: let it through, and give the
    // line its pause again after it.
    drained_ += bytes.size();
    noise_ += bytes.size();
    LinkCommand cmd;
    // Past the limit no new pause is asked for, so a line that never falls quiet cannot prolong
    // the wait with every byte.
    if (drained_ <= kMaxDrainBytes) cmd.pauseMs = kTurnaroundMs;
    return cmd;
  }
  if (state_ == State::Turnaround) {
    // The reply was complete; anything after it would be taken for the next reply and put the
    // conversation out of step.
    return fail(TransferFailure::Kind::BadReply,
                Phrase{TextId::CauseBytesAfterReply, {describeStep(), Literal(HexBytes(bytes))}});
  }
  if (state_ != State::AwaitingReply) return {};

  LinkCommand cmd;
  const std::size_t expected = expectedLength();
  // In a deviation conversation nothing is dropped: the first byte after the handshake is taken as
  // its answer, and accept() handles one that is not an ACK.
  const bool dropStrays = !IsDeviation(conversation_) && phase_ == Phase::Handshake;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::uint8_t b = bytes[i];
    if (dropStrays && b != wire::kAck) {
      // A radio just switched on may chatter before it answers the handshake: drop the byte and
      // give it the full time again (within the handshake's deadline).
      ++noise_;
      if (++strays_ > kMaxHandshakeStrays) {
        return fail(
            TransferFailure::Kind::BadReply,
            Phrase{TextId::CauseNoAcknowledge, {describeStep(), Literal(std::to_string(strays_))}});
      }
      cmd.restartReplyTimer = true;
      continue;
    }
    reply_.push_back(b);
    if (reply_.size() == expected) {
      // The radio speaks only when asked, so bytes behind a complete reply mean that the two sides
      // are out of step.
      if (i + 1 < bytes.size()) {
        return fail(
            TransferFailure::Kind::BadReply,
            Phrase{TextId::CauseReplyTooLong, {describeStep(), Literal(std::to_string(expected))}});
      }
      // Strays dropped earlier in the same chunk may have set restartReplyTimer in cmd; that
      // command is given up here, because the one from accept() stops the timer.
      return accept();
    }
  }
  return cmd;
}

LinkCommand LinkEngine::replyTimedOut() {
  if (state_ != State::AwaitingReply) return {};
  // Silence and mere strays are NoReply, whereas a reply that began and broke off is BadReply.
  if (reply_.empty()) {
    if (strays_ > 0) {
      return fail(
          TransferFailure::Kind::NoReply,
          Phrase{TextId::CauseNoAcknowledge, {describeStep(), Literal(std::to_string(strays_))}});
    }
    return fail(TransferFailure::Kind::NoReply, Phrase{TextId::CauseNoReply, {describeStep()}});
  }
  return fail(TransferFailure::Kind::BadReply,
              Phrase{TextId::CauseReplyTooShort,
                     {describeStep(), Literal(std::to_string(reply_.size())),
                      Literal(std::to_string(expectedLength())), Literal(HexBytes(reply_))}});
}

LinkCommand LinkEngine::resendOrRefuse() {
  // Allows kMaxResends repeats; the refusal after the last of them fails. An ACK sets the count
  // back to zero in accept().
  if (++resends_ > kMaxResends) {
    return fail(TransferFailure::Kind::BadReply,
                Phrase{TextId::CauseRefused, {describeStep(), Literal(std::to_string(resends_))}});
  }
  if (phase_ == Phase::Handshake) {
    // The radio may have taken the first one: a new handshake only after End.
    noise_ += reply_.size();
    return endAbortedConversation();
  }
  // Same phase: the turnaround ends in the same message again.
  state_ = State::Turnaround;
  LinkCommand cmd;
  cmd.stopReplyTimer = true;
  cmd.pauseMs = kTurnaroundMs;
  return cmd;
}

void LinkEngine::advanceAfterAck() {
  switch (phase_) {
    case Phase::Handshake:
      phase_ = Phase::Identify;
      break;
    case Phase::IdentAck:
      block_ = 0;
      phase_ = IsRead(conversation_) ? Phase::BlockRequest : Phase::BlockWrite;
      break;
    case Phase::BlockAck:
      // The row just acknowledged was damaged: request it again without moving block_ on.
      if (askRowAgain_) {
        askRowAgain_ = false;
        phase_ = Phase::BlockRequest;
        break;
      }
      [[fallthrough]];
    case Phase::BlockWrite:
      if (++block_ < rows_.size()) {
        // A read goes back to requesting, a write goes straight on to the next block.
        phase_ = phase_ == Phase::BlockAck ? Phase::BlockRequest : Phase::BlockWrite;
      } else {
        // Keeps block_ a valid index during End: with 10 rows it goes from 9 to 10 and back to 9.
        block_ = rows_.size() - 1;
        phase_ = Phase::End;
      }
      break;
    default:
      break;
  }
}

LinkCommand LinkEngine::accept() {
  LinkCommand cmd;
  switch (phase_) {
    case Phase::Identify: {
      // Only writes demand the same model, and they do so before the first row is sent. The
      // identification of our image must not be longer than the reply, or first() would reach past
      // its end.
      if (conversation_ == Conversation::CloneWrite ||
          conversation_ == Conversation::DeviationWrite) {
        const std::string ours = Settings(source_).identAndModel();
        const auto theirs = std::span(reply_).first(ours.size());
        if (!std::equal(ours.begin(), ours.end(), theirs.begin(), theirs.end(),
                        [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; })) {
          return fail(TransferFailure::Kind::WrongModel,
                      Phrase{TextId::CauseOtherModel,
                             {Literal(DisplayText(theirs)), Literal(DisplayText(ours))}});
        }
      }
      if (conversation_ == Conversation::DeviationRead) {
        // The tuning tables depend on the model digit the radio reports; one that names no model
        // would leave rows nobody can read. Whether the document takes it is the caller's
        // question (MergeDeviationRead).
        if (!ModelCodeOf(reply_[6])) {
          return fail(
              TransferFailure::Kind::WrongModel,
              Phrase{TextId::CauseUnknownModel,
                     {Literal(DisplayText(std::span(reply_).first(7))), Literal(Hex2(reply_[6]))}});
        }
        Settings(image_).setModelCodeByte(reply_[6]);
      }
      phase_ = Phase::IdentAck;
      break;
    }
    case Phase::BlockRequest:
      return storeOrAskAgain();
    case Phase::End:
      break;
    default: {  // an ACK is expected
      if (reply_[0] != wire::kAck) {
        // Deviation conversations repeat a message that was not acknowledged; clone conversations
        // fail at once.
        if (IsDeviation(conversation_)) return resendOrRefuse();
        return fail(TransferFailure::Kind::BadReply,
                    Phrase{TextId::CauseWrongAnswer, {describeStep(), Literal(Hex2(reply_[0]))}});
      }
      resends_ = 0;
      // The deadline guards the handshake alone; from here on each reply has its own time-out.
      if (phase_ == Phase::Handshake) cmd.stopDeadline = true;
      // A written row counts once the radio has acknowledged it; a row read is counted in
      // storeOrAskAgain().
      if (phase_ == Phase::BlockWrite) {
        ++progress_;
        cmd.progressed = true;
      }
      advanceAfterAck();
      break;
    }
  }
  state_ = State::Turnaround;
  cmd.stopReplyTimer = true;
  cmd.pauseMs = kTurnaroundMs;
  return cmd;
}

// Stores a good row or arranges for another request. On a radio that has not yet shown a correct
// sum, a first mismatch is remembered and the row requested again; the identical reply is then
// stored and its row noted in unsummedRow_. If a later row does match its sum, the noted row was
// damage and the read fails.
LinkCommand LinkEngine::storeOrAskAgain() {
  const int row = rows_[block_];
  Phrase why;
  const ReplyFault fault = CheckBlockReply(reply_, row, &why);
  if (fault == ReplyFault::None && !radioSums_) {
    radioSums_ = true;
    if (unsummedRow_) {
      // A row stored on its repeated check byte was damage after all: this radio sums its rows.
      return fail(
          TransferFailure::Kind::BadReply,
          Phrase{TextId::CauseRowUnsummed, {Literal(Hex2(static_cast<unsigned>(*unsummedRow_)))}});
    }
  }
  // The check byte may mean something else to this radio: the same reply twice, differing from
  // a good one only there, is its row, but only as long as no reply has shown that the radio does
  // send the sum. From then on (for the rest of this engine's life) a mismatch is damage, however
  // often it repeats itself: a stuck bit repeats too.
  const bool otherCheckByte =
      fault == ReplyFault::Checksum && !radioSums_ && reply_ == failedReply_;
  if (otherCheckByte && !unsummedRow_) unsummedRow_ = row;
  LinkCommand cmd;
  if (fault == ReplyFault::None || otherCheckByte) {
    // The data starts behind the four header bytes.
    image_.setRow(static_cast<std::size_t>(row),
                  std::span<const std::uint8_t, kRowSize>(reply_.data() + 4, kRowSize));
    ++progress_;
    cmd.progressed = true;
    rowAttempts_ = 0;
    failedReply_.clear();
  } else {
    // Reached for a wrong frame as well as for a wrong sum. The count belongs to one row, as
    // storing a row resets it.
    if (++rowAttempts_ >= kMaxRowAttempts) {
      return fail(TransferFailure::Kind::BadReply,
                  Phrase{TextId::CauseRowCheckFailed,
                         {Literal(Hex2(static_cast<unsigned>(row))),
                          Literal(std::to_string(rowAttempts_)), std::move(why)}});
    }
    // The exchange ends as the radio expects (our ACK, its ACK); then the same request again.
    failedReply_ = reply_;
    // Read by advanceAfterAck() once the radio has answered our ACK. The reply is copied above
    // because sendCurrent() empties reply_ before the next message.
    askRowAgain_ = true;
  }
  // Good or bad, the row is acknowledged.
  phase_ = Phase::BlockAck;
  state_ = State::Turnaround;
  cmd.stopReplyTimer = true;
  cmd.pauseMs = kTurnaroundMs;
  return cmd;
}

LinkCommand LinkEngine::turnaroundElapsed() {
  if (state_ == State::Draining) return sendCurrent();
  if (state_ == State::Turnaround) {
    // End has no answer, so it bypasses sendCurrent(), which would wait for one. The pause after
    // it leads through Closing to Finished.
    if (phase_ == Phase::End) {
      LinkCommand cmd;
      cmd.send = message();
      cmd.pauseMs = kTurnaroundMs;  // the radio gets its pause before the port closes
      state_ = State::Closing;
      conversationOpen_ = false;
      return cmd;
    }
    return sendCurrent();
  }
  if (state_ == State::Closing) {
    state_ = State::Finished;
    LinkCommand cmd;
    cmd.finished = true;
    return cmd;
  }
  return {};
}

LinkCommand LinkEngine::deadlinePassed() {
  // Draining counts as waiting too, because the End sent before a handshake uses up part of the
  // same deadline. Once the handshake is acknowledged phase_ has moved on, and a deadline that
  // still fires is ignored.
  const bool waiting =
      state_ == State::AwaitingReply || state_ == State::Turnaround || state_ == State::Draining;
  if (!waiting || phase_ != Phase::Handshake) return {};
  // Tells a silent line from one that carried bytes but never a usable answer.
  if (noise_ == 0)
    return fail(TransferFailure::Kind::NoReply, Phrase{TextId::CauseNoReply, {describeStep()}});
  return fail(
      TransferFailure::Kind::NoReply,
      Phrase{TextId::CauseChatteringLine, {describeStep(), Literal(std::to_string(noise_))}});
}

}  // namespace zr518
