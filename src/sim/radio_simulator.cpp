// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/radio_simulator.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <numeric>

#include "model/settings_record.h"

namespace zr518 {

namespace {

// Plays the radio as a state machine driven by single bytes. feed gathers them in pending_ until
// RequestLength says that a request is complete; answer then handles it and passes block reads and
// writes to blockAnswer, which works on image_. What carries over between requests is the
// programming mode, the row last read and the number of conversations. Armed faults are looked up
// at fixed points by strike and strikeDamage, and each hit is counted, so the order of those calls
// decides which fault shows.
constexpr std::uint8_t kAck = 0x06;
constexpr std::uint8_t kNak = 0x15;
constexpr std::string_view kHandshake = "PROGRAM";

struct KindName {
  SimFault::Kind kind;
  std::string_view name;
};
// Read in both directions, by SimFaultKindName and ParseSimFault. A new kind needs an entry and a
// larger array size, or it cannot be asked for by name.
constexpr std::array<KindName, 15> kKindNames = {{
    {SimFault::Kind::Silence, "silence"},
    {SimFault::Kind::Garbage, "garbage"},
    {SimFault::Kind::ShortReply, "short"},
    {SimFault::Kind::Refuse, "refuse"},
    {SimFault::Kind::RefuseWrite, "refuse-write"},
    {SimFault::Kind::WrongIdent, "wrong-ident"},
    {SimFault::Kind::Break, "break"},
    {SimFault::Kind::HangUp, "hangup"},
    {SimFault::Kind::FlipByte, "flip"},
    {SimFault::Kind::WrongAddress, "wrong-address"},
    {SimFault::Kind::WrongHeader, "wrong-header"},
    {SimFault::Kind::WrongLength, "wrong-length"},
    {SimFault::Kind::BadChecksum, "bad-checksum"},
    {SimFault::Kind::Forget, "forget"},
    {SimFault::Kind::Chatter, "chatter"},
}};

// Separates the kinds that strikeDamage looks for from those that strike is asked for one by one.
// A new kind of damage belongs here and in the switch of blockAnswer, where it would otherwise be
// treated as a bad checksum.
bool IsDamage(SimFault::Kind kind) {
  switch (kind) {
    case SimFault::Kind::FlipByte:
    case SimFault::Kind::WrongAddress:
    case SimFault::Kind::WrongHeader:
    case SimFault::Kind::WrongLength:
    case SimFault::Kind::BadChecksum:
      return true;
    default:
      return false;
  }
}

std::optional<int> ParseNumber(std::string_view text) {
  int base = 10;
  // "0x40" gives 64. A bare "0x" is too short for the prefix, is read as decimal and fails at the
  // x. Negative numbers pass here; ParseSimFault rejects them.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Junk that can never be taken for an ACK.
std::vector<std::uint8_t> Junk(std::size_t n) {
  std::vector<std::uint8_t> out;
  // The loop counts the bytes kept, not i, so a skipped value does not shorten the result. The
  // sequence starts 11, 48, 85 and first meets 0x06 at i = 159 (159 * 37 + 11 = 5894 = 23 * 256 +
  // 6).
  for (std::size_t i = 0; out.size() < n; ++i) {
    const auto b = static_cast<std::uint8_t>(i * 37 + 11);
    if (b != kAck) out.push_back(b);
  }
  return out;
}

// A line that chatters: one stray byte every kChatterGapMs for half a minute.
SimAnswer Chatter() {
  SimAnswer out;
  // 30000 / 450 gives 66 bytes, which take 29.7 s.
  out.reply = Junk(30'000 / RadioSimulator::kChatterGapMs);
  out.byteGapMs = RadioSimulator::kChatterGapMs;
  return out;
}

}  // namespace

std::string_view SimFaultKindName(SimFault::Kind kind) {
  for (const auto& k : kKindNames) {
    if (k.kind == kind) return k.name;
  }
  return {};
}

std::optional<SimFault> ParseSimFault(std::string_view text) {
  SimFault fault;
  // The count is cut off before the row, so the order of the two is fixed: "break@0x20*0" gives
  // times 0, then row 32, then the name "break". In "break*3@5" the count would be "3@5", which is
  // refused.
  if (const auto star = text.find('*'); star != std::string_view::npos) {
    const auto times = ParseNumber(text.substr(star + 1));
    if (!times || *times < 0) return std::nullopt;
    fault.times = *times;
    text = text.substr(0, star);
  }
  if (const auto at = text.find('@'); at != std::string_view::npos) {
    const auto row = ParseNumber(text.substr(at + 1));
    if (!row || *row < 0 || *row > 0xFF) return std::nullopt;
    fault.row = *row;
    text = text.substr(0, at);
  }
  for (const auto& k : kKindNames) {
    if (k.name == text) {
      fault.kind = k.kind;
      // Conversations are counted from 1.
      if (k.kind == SimFault::Kind::WrongIdent && fault.row == 0) return std::nullopt;
      return fault;
    }
  }
  return std::nullopt;
}

RadioSimulator::RadioSimulator(RadioImage image) : image_(image) {}

void RadioSimulator::setIdentification(std::string_view text) {
  // identification() writes these characters over an 8-byte answer, so the cut keeps it within
  // bounds.
  identOverride_ = text.substr(0, 8);
}

void RadioSimulator::addFault(const SimFault& fault) { faults_.push_back({fault, 0}); }

bool RadioSimulator::strike(SimFault::Kind kind, std::optional<int> row) {
  // Rows must match exactly: a fault without a row is not found when a row is asked for. A used-up
  // fault is passed over, so a second one of the same kind and row takes its place. Each hit uses
  // up a strike, so ask only where the fault will take effect.
  for (auto& armed : faults_) {
    if (armed.fault.kind != kind || armed.fault.row != row) continue;
    if (armed.fault.times != 0 && armed.struck >= armed.fault.times) continue;
    ++armed.struck;
    return true;
  }
  return false;
}

std::optional<std::pair<SimFault::Kind, int>> RadioSimulator::strikeDamage(std::optional<int> row) {
  for (auto& armed : faults_) {
    if (!IsDamage(armed.fault.kind) || armed.fault.row != row) continue;
    if (armed.fault.times != 0 && armed.struck >= armed.fault.times) continue;
    ++armed.struck;
    return std::pair{armed.fault.kind, armed.struck};
  }
  return std::nullopt;
}

// The length of the whole request that starts with this byte, or 0 when none does. A read is its
// letter, two address bytes and a length; a write adds 16 data bytes and a checksum: 4 + 16 + 1 =
// 21.
std::size_t RadioSimulator::RequestLength(std::uint8_t first, bool programMode) {
  switch (first) {
    case 0x02:
    case kAck:
    case 'E':
      return 1;
    case 'R':
      return 4;
    case 'W':
      return 21;
    case 'P':
      // Only a radio waiting to be programmed listens for the handshake.
      return programMode ? 0 : kHandshake.size();
    default:
      return 0;
  }
}

std::vector<SimAnswer> RadioSimulator::feed(std::span<const std::uint8_t> bytes) {
  std::vector<SimAnswer> answers;
  // pending_ outlives the call, so a request may arrive in pieces, and one call may complete
  // several requests.
  for (std::uint8_t b : bytes) {
    // Recorded before any filtering, so bytes the radio ignores are included.
    received_.push_back(b);
    if (pending_.empty()) {
      // Out of programming mode the radio listens for nothing but the handshake; in it, for
      // nothing but requests until End: a "PROGRAM" in the middle of a conversation is read as
      // requests ('R' 'O' 'G' 'R' asks for a row), as a real radio reads it.
      const bool starts = programMode_ ? RequestLength(b, true) > 0 : b == 'P';
      if (!starts) continue;
    }
    pending_.push_back(b);
    if (pending_[0] == 'P') {
      const std::size_t n = pending_.size();
      // A wrong byte drops the partial handshake, but a 'P' may begin a new one: in "PRPROGRAM"
      // the second P fails against 'O' and becomes the first byte of the handshake that succeeds.
      if (pending_[n - 1] != static_cast<std::uint8_t>(kHandshake[n - 1])) {
        pending_.clear();
        if (b == 'P') pending_.push_back(b);
        continue;
      }
    }
    if (pending_.size() == RequestLength(pending_[0], programMode_)) {
      answers.push_back(answer(pending_));
      // Set here for every kind of answer, before pending_ is cleared. End, which has no reply,
      // still yields an answer, so its byte counts in the pacing.
      answers.back().requestLength = pending_.size();
      pending_.clear();
    }
  }
  return answers;
}

std::vector<std::uint8_t> RadioSimulator::identification() const {
  const auto answer = Settings(image_).identAnswer();
  std::vector<std::uint8_t> id(answer.begin(), answer.end());
  for (std::size_t i = 0; i < identOverride_.size(); ++i) {
    id[i] = static_cast<std::uint8_t>(identOverride_[i]);
  }
  return id;
}

SimAnswer RadioSimulator::answer(const std::vector<std::uint8_t>& request) {
  using K = SimFault::Kind;
  SimAnswer out;
  switch (request[0]) {
    case 'P':
      // Set whatever fault follows: a handshake that meets silence has still opened a
      // conversation, which End must close.
      programMode_ = true;
      ++conversations_;
      lastReadRow_.reset();
      if (strike(K::Break, std::nullopt)) out.pauseMs = kBreakPauseMs;
      // The first fault found wins and the ones after it keep their strikes. The ACK goes out only
      // when none applies.
      if (strike(K::HangUp, std::nullopt)) {
        out.hangUp = true;
      } else if (strike(K::Chatter, std::nullopt)) {
        out = Chatter();
      } else if (strike(K::Garbage, std::nullopt)) {
        out.reply = Junk(16);
      } else if (!strike(K::Silence, std::nullopt)) {
        out.reply = {kAck};
      }
      break;
    case 0x02:
      out.reply = identification();
      // Without a row the fault takes the next identifications; with one, only those of that
      // conversation. When the first test hits, the second is not made, so one strike is used.
      if (strike(K::WrongIdent, std::nullopt) || strike(K::WrongIdent, conversations_)) {
        // The other variant's digit.
        constexpr auto kVhf = static_cast<std::uint8_t>(ModelCode::Vhf);
        out.reply[6] = out.reply[6] == kVhf ? static_cast<std::uint8_t>(ModelCode::Uhf) : kVhf;
      }
      if (const auto damage = strikeDamage(std::nullopt)) {
        // Strike 1 changes byte 0, strike 7 byte 6, strike 8 byte 0 again. The kind of damage
        // makes no difference here.
        out.reply[static_cast<std::size_t>(damage->second - 1) % 7] ^= 0x20;
      }
      if (strike(K::ShortReply, std::nullopt)) out.reply.resize(5);
      break;
    case kAck: {
      // After a block read the ACK belongs to that row and can be refused by its fault; any other
      // ACK, such as the one after the identification, is matched by a fault without a row. The
      // row is forgotten at once, so it serves a single ACK.
      const auto row = lastReadRow_;
      lastReadRow_.reset();
      out.reply = {strike(K::Refuse, row) ? kNak : kAck};
      break;
    }
    case 'R':
    case 'W': {
      // The address comes high byte first and a row is 16 bytes: 0x0D 0x00 gives 0x0D00 >> 4 =
      // 0xD0.
      const int row = ((request[1] << 8) | request[2]) >> 4;
      out = blockAnswer(request, row, request[0] == 'W');
      break;
    }
    case 'E':
      programMode_ = false;
      lastReadRow_.reset();
      break;
  }
  return out;
}

SimAnswer RadioSimulator::blockAnswer(const std::vector<std::uint8_t>& request, int row,
                                      bool isWrite) {
  using K = SimFault::Kind;
  SimAnswer out;
  // Set again only at the end of a read that was answered with a block, so an ACK after silence or
  // junk is not tied to a row.
  lastReadRow_.reset();
  if (strike(K::Break, row)) out.pauseMs = kBreakPauseMs;
  if (strike(K::HangUp, row)) {
    out.hangUp = true;
    return out;
  }
  if (strike(K::Silence, row)) return out;
  if (strike(K::Chatter, row)) return Chatter();
  if (strike(K::Garbage, row)) {
    out.reply = Junk(32);
    return out;
  }
  // Both are struck before reads and writes part, so either kind of exchange uses them up. A read
  // may be damaged and cut at once.
  const bool cut = strike(K::ShortReply, row);
  const auto damage = strikeDamage(row);
  const std::size_t r = static_cast<std::size_t>(row) & 0xFF;
  if (isWrite) {
    // The block is not stored either.
    if (cut) return out;
    const std::span<const std::uint8_t> data(request.data() + 4, kRowSize);
    const auto sum = static_cast<std::uint8_t>(std::accumulate(data.begin(), data.end(), 0u));
    // Tested from left to right, so a Refuse is used up only by a block that was otherwise
    // acceptable. Leaving here keeps the row in memory as it was.
    if (request[3] != kRowSize || sum != request[20] || damage || strike(K::Refuse, row) ||
        strike(K::RefuseWrite, row)) {
      out.reply = {kNak};
      return out;
    }
    // A radio whose memory failed to take the block still says it did.
    if (!strike(K::Forget, row) && !strike(K::Forget, std::nullopt)) {
      image_.setRow(r, std::span<const std::uint8_t, kRowSize>(data.data(), kRowSize));
    }
    out.reply = {kAck};
    return out;
  }
  const RadioImage::Row data = image_.row(r);
  // The reply has the form of a write request: 'W', the address as received, the length, 16 data
  // bytes and their sum modulo 256.
  out.reply.assign(4 + kRowSize + 1, 0);
  out.reply[0] = 'W';
  out.reply[1] = request[1];
  out.reply[2] = request[2];
  out.reply[3] = static_cast<std::uint8_t>(kRowSize);
  std::copy(data.begin(), data.end(), out.reply.begin() + 4);
  out.reply[4 + kRowSize] =
      static_cast<std::uint8_t>(std::accumulate(data.begin(), data.end(), 0u));
  if (damage) {
    const auto [kind, struck] = *damage;
    switch (kind) {
      case K::FlipByte:
        // Strike 1 changes reply[9] with mask 0x02, strike 2 reply[14] with 0x04, strike 4 wraps
        // round to reply[8]. As 5 and 16 share no factor, 16 strikes in a row reach 16 different
        // data bytes.
        out.reply[4 + static_cast<std::size_t>(struck * 5) % kRowSize] ^=
            static_cast<std::uint8_t>(1u << (struck % 8));
        break;
      case K::WrongAddress:
        // Names a neighbouring row: 0x0D00 becomes 0x0D10. The checksum covers the data only and
        // stays right.
        out.reply[2] ^= 0x10;
        break;
      case K::WrongHeader:
        out.reply[0] = 'w';
        break;
      case K::WrongLength:
        out.reply[3] = 0x0F;
        break;
      default:
        out.reply[4 + kRowSize] ^= 0x5A;
        break;
    }
  }
  // Leaves the 4 header bytes and 6 data bytes. It comes after the damage, which may therefore lie
  // in the part cut off.
  if (cut) out.reply.resize(10);
  // Remembered for a damaged or cut reply too, so the ACK that follows can still meet this row's
  // Refuse.
  lastReadRow_ = row;
  return out;
}

}  // namespace zr518
