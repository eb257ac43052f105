// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz entry point for the conversation engine: each of the four conversations against a radio
// that answers as a ZR518 does, except where the input says otherwise. Before each answer one
// byte of the input chooses what the line does with it: deliver it whole or in pieces, replace
// it with arbitrary bytes of the input, damage one of its bytes, lose it, or add bytes after it;
// a failed conversation is started again when the input asks for a retry. The engine must never
// crash, loop, report progress out of range or finish a read with rows the radio never sent.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "link/link_engine.h"
#include "model/band_setup.h"
#include "model/settings_record.h"

namespace {

using zr518::LinkCommand;
using zr518::LinkEngine;
using zr518::RadioImage;

void Require(bool condition) {
  if (!condition) std::abort();
}

// The bytes of the input, taken one by one; zeros once it has run out.
class Input {
 public:
  explicit Input(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool empty() const { return at_ >= bytes_.size(); }
  std::uint8_t next() { return empty() ? 0 : bytes_[at_++]; }
  std::span<const std::uint8_t> take(std::size_t count) {
    count = std::min(count, bytes_.size() - std::min(at_, bytes_.size()));
    const auto piece = bytes_.subspan(std::min(at_, bytes_.size()), count);
    at_ += count;
    return piece;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// A radio as the simulator plays it: the handshake and each ACK answered with an ACK, the
// identification with image bytes 0xD00..0xD07, a read request with its row and checksum, a
// block write stored and acknowledged, End with silence. The answer is put into reply, whose
// storage serves the whole input.
class Radio {
 public:
  explicit Radio(const RadioImage& memory) : memory_(memory) {}
  void answer(std::span<const std::uint8_t> message, std::vector<std::uint8_t>& reply) {
    using namespace zr518::wire;
    reply.clear();
    const std::string_view handshake(kHandshake);
    if (message.size() == handshake.size() &&
        std::equal(message.begin(), message.end(), handshake.begin())) {
      reply.push_back(kAck);
    } else if (message.size() == 1 && message[0] == kIdentify) {
      for (std::size_t a = 0; a < kIdentReplyLength; ++a) {
        reply.push_back(memory_.byte(zr518::settings::kIdentAnswer + a));
      }
    } else if (message.size() == 1 && message[0] == kAck) {
      reply.push_back(kAck);
    } else if (message.size() == 4 && message[0] == kRead) {
      const std::size_t address = (std::size_t{message[1]} << 8 | message[2]) % zr518::kImageSize;
      const RadioImage::Row row = memory_.row(address / zr518::kRowSize);
      reply.assign({kWrite, message[1], message[2], kBlockLength});
      reply.insert(reply.end(), row.begin(), row.end());
      reply.push_back(LinkEngine::Checksum(row));
    } else if (message.size() == kBlockWriteLength && message[0] == kWrite) {
      const std::size_t address = (std::size_t{message[1]} << 8 | message[2]) % zr518::kImageSize;
      for (std::size_t i = 0; i < zr518::kRowSize; ++i) {
        memory_.setByte(address + i, message[4 + i]);
      }
      reply.push_back(kAck);
    }
  }
  const RadioImage& memory() const { return memory_; }

 private:
  RadioImage memory_;
};

struct Run {
  Run(zr518::Conversation conversation, const RadioImage& memory, const RadioImage& source,
      Input& input)
      : engine(conversation, source), radio(memory), input(input), memory(memory) {}

  // What the line brings in answer to the engine's latest message. Once the input has run out
  // the line goes silent, so every conversation ends soon after.
  void onMessage(const LinkCommand& command) {
    if (command.send.empty()) return;
    if (lineEmpty()) clearLine();
    radio.answer(command.send, reply);
    if (clean > 0) {
      --clean;
      line.insert(line.end(), reply.begin(), reply.end());
      return;
    }
    if (input.empty()) return;
    const std::uint8_t choice = input.next();
    const std::uint8_t argument = choice >> 3;
    switch (choice & 7) {
      case 0:  // as the radio sent it, and the next answers too
        clean = 2 * argument;
        break;
      case 3: {  // arbitrary bytes instead
        const auto bytes = input.take(std::size_t{argument} + 1);
        reply.assign(bytes.begin(), bytes.end());
        tainted = true;
        break;
      }
      case 4:  // one byte damaged
        if (!reply.empty()) {
          reply[argument % reply.size()] ^= input.next() | 1;
          tainted = true;
        }
        break;
      case 5:  // lost
        reply.clear();
        break;
      case 6:  // bytes after it
        reply.push_back(input.next());
        tainted = true;
        break;
      default:  // as the radio sent it
        break;
    }
    line.insert(line.end(), reply.begin(), reply.end());
  }

  // The engine's next input: what waits on the line in a piece of the size the input chooses, or
  // the end of the reply time-out.
  LinkCommand deliver() {
    if (lineEmpty()) return engine.replyTimedOut();
    // A clean answer comes whole; otherwise the input cuts the line's bytes into pieces.
    const std::size_t waiting = line.size() - lineAt;
    const std::size_t piece = clean > 0 || input.empty()
                                  ? waiting
                                  : std::min<std::size_t>(waiting, input.next() % 24 + 1);
    const std::span<const std::uint8_t> bytes(line.data() + lineAt, piece);
    lineAt += piece;
    return engine.bytesArrived(bytes);
  }

  bool lineEmpty() const { return lineAt == line.size(); }
  void clearLine() {
    line.clear();
    lineAt = 0;
  }

  void check(const LinkCommand& command) const {
    Require(engine.progress() >= 0 && engine.progress() <= engine.progressRange());
    Require(!(command.finished && command.failure));
    if (command.failure) {
      Require(engine.state() == LinkEngine::State::Failed);
      Require(!command.failure->error.detail.empty());
    }
    if (command.finished) Require(engine.state() == LinkEngine::State::Finished);
    if (command.expect > 0) Require(engine.state() == LinkEngine::State::AwaitingReply);
  }

  // A read that finished while every reply came as the radio sent it holds the radio's rows; a
  // finished write has put every row of the source into the radio.
  void checkFinished(const RadioImage& source) const {
    Require(engine.progress() == engine.progressRange());
    const bool read = zr518::IsRead(engine.conversation());
    if (read && tainted) return;
    for (const int row : LinkEngine::Rows(engine.conversation())) {
      const auto r = static_cast<std::size_t>(row);
      if (read) {
        Require(engine.image().row(r) == memory.row(r));
      } else {
        Require(radio.memory().row(r) == source.row(r));
      }
    }
  }

  LinkEngine engine;
  Radio radio;
  Input& input;
  const RadioImage& memory;
  // The bytes on the line: those from lineAt on are still to be delivered (the line's storage
  // serves the whole input, as does the radio's answer's).
  std::vector<std::uint8_t> line;
  std::size_t lineAt = 0;
  std::vector<std::uint8_t> reply;
  int clean = 0;         // answers still to come as the radio sent them
  bool tainted = false;  // a reply did not come as the radio sent it
};

// A radio's memory with every row different and a model block the source shares.
RadioImage Memory(std::uint8_t seed) {
  RadioImage memory = zr518::DefaultImageForBand(seed % 5);
  for (std::size_t a = 0; a < zr518::kImageSize; ++a) {
    if (a >= zr518::settings::kIdentAnswer && a < zr518::settings::kIdentAnswer + 16) continue;
    memory.setByte(a, static_cast<std::uint8_t>(a * 7 + a / 251 + seed));
  }
  return memory;
}

constexpr int kMaxRetries = 3;
constexpr int kMaxSteps = 20000;

// The radio memories and sources of every head byte, made once: making an image costs more than
// a short conversation.
struct Images {
  RadioImage memory;
  RadioImage source;
};
const Images& ImagesFor(std::uint8_t seed) {
  static const std::array<Images, 64> kImages = [] {
    std::array<Images, 64> images;
    for (std::size_t i = 0; i < images.size(); ++i) {
      images[i].memory = Memory(static_cast<std::uint8_t>(i));
      images[i].source = zr518::DefaultImageForBand(static_cast<int>(i % 5));
      for (std::size_t a = 0; a < 8; ++a) {
        const std::size_t at = zr518::settings::kIdentAnswer + a;
        images[i].source.setByte(at, images[i].memory.byte(at));
      }
    }
    return images;
  }();
  return kImages[seed % kImages.size()];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input(std::span(data, size));
  const std::uint8_t head = input.next();
  const auto conversation = static_cast<zr518::Conversation>(head & 3);
  const Images& images = ImagesFor(head >> 2);
  const RadioImage& memory = images.memory;
  const RadioImage& source = images.source;
  Run run(conversation, memory, source, input);

  int retries = 0;
  LinkCommand command = run.engine.start();
  for (int step = 0; step < kMaxSteps; ++step) {
    run.check(command);
    if (command.finished) {
      run.checkFinished(source);
      return 0;
    }
    if (command.failure) {
      if (retries++ >= kMaxRetries || input.empty() || (input.next() & 1) == 0) return 0;
      run.clearLine();
      command = run.engine.start();
      continue;
    }
    run.onMessage(command);
    if (command.pauseMs) {
      // Whatever is still on the line arrives during the pause when the input says so.
      if (!run.lineEmpty() && (input.next() & 1) != 0) {
        command = run.deliver();
        if (command.failure) continue;
      }
      command = run.engine.turnaroundElapsed();
      continue;
    }
    if (run.engine.state() != LinkEngine::State::AwaitingReply) return 0;
    command = run.deliver();
  }
  // No conversation takes this many steps: the engine went round in circles.
  Require(false);
  return 0;
}
