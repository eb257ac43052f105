// SPDX-License-Identifier: GPL-3.0-or-later
// A driver for the conversation engine without a line or timers: what the engine sends goes to
// the simulated radio at once, the radio's replies come back in pieces of a chosen size, and a
// reply time-out fires whenever nothing else can happen.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "link/link_engine.h"
#include "model/settings_record.h"
#include "sim/radio_simulator.h"

namespace zr518::test {

using Bytes = std::vector<std::uint8_t>;

inline const Bytes kProgram = {'P', 'R', 'O', 'G', 'R', 'A', 'M'};

// 1, 2, ... n: the progress of a conversation of n rows that never went back.
inline std::vector<int> OneTo(int n) {
  std::vector<int> v;
  for (int i = 1; i <= n; ++i) v.push_back(i);
  return v;
}

struct Harness {
  Harness(Conversation conversation, const RadioImage& source, RadioSimulator& radio)
      : engine(conversation, source), radio(radio) {}

  // Changes a reply before it goes on the line (request is what the engine sent).
  std::function<void(const Bytes& request, Bytes& reply)> tamper;
  std::size_t chunk = 1;  // bytes per delivery

  LinkEngine engine;
  RadioSimulator& radio;
  Bytes wire;                         // everything the engine sent, in order
  std::vector<Bytes> messages;        // the same, one entry per message
  std::vector<int> steps;             // the engine's step number at each message
  std::vector<int> progress;          // each progress value reported
  std::deque<std::uint8_t> incoming;  // replies not yet delivered
  std::optional<TransferFailure> failure;
  bool finished = false;
  bool replyTimerRunning = false;
  bool pausePending = false;
  bool deadlineRunning = false;  // the handshake's deadline
  int timerRestarts = 0;

  void apply(const LinkCommand& cmd) {
    if (cmd.stopReplyTimer) replyTimerRunning = false;
    if (!cmd.send.empty()) {
      wire.insert(wire.end(), cmd.send.begin(), cmd.send.end());
      const Bytes request(cmd.send.begin(), cmd.send.end());
      messages.push_back(request);
      steps.push_back(engine.stepNo());
      for (SimAnswer& a : radio.feed(cmd.send)) {
        if (a.hangUp) continue;
        if (tamper) tamper(request, a.reply);
        incoming.insert(incoming.end(), a.reply.begin(), a.reply.end());
      }
    }
    if (cmd.expect > 0) replyTimerRunning = true;
    if (cmd.restartReplyTimer) ++timerRestarts;
    if (cmd.pauseMs) pausePending = true;
    if (cmd.startDeadline) deadlineRunning = true;
    if (cmd.stopDeadline) deadlineRunning = false;
    if (cmd.progressed) progress.push_back(engine.progress());
    if (cmd.finished) finished = true;
    if (cmd.failure) failure = cmd.failure;
  }

  // Runs until the conversation ends; false if it got stuck with nothing left to happen.
  bool run() {
    apply(engine.start());
    return runOn();
  }

  // Starts again after a failure, as the driver does: what the line still held is dropped.
  bool retry() {
    failure.reset();
    incoming.clear();
    pausePending = false;
    replyTimerRunning = false;
    apply(engine.start());
    return runOn();
  }

  bool runOn() {
    for (int guard = 0; guard < 100000; ++guard) {
      if (finished || failure) return true;
      if (!incoming.empty()) {
        Bytes piece;
        while (!incoming.empty() && piece.size() < chunk) {
          piece.push_back(incoming.front());
          incoming.pop_front();
        }
        apply(engine.bytesArrived(piece));
      } else if (pausePending) {
        pausePending = false;
        apply(engine.turnaroundElapsed());
      } else if (replyTimerRunning) {
        replyTimerRunning = false;
        apply(engine.replyTimedOut());
      } else {
        return false;
      }
    }
    return false;
  }

  // Number of messages that start with byte b.
  int count(std::uint8_t b) const {
    int n = 0;
    for (const Bytes& m : messages) n += (!m.empty() && m[0] == b) ? 1 : 0;
    return n;
  }
};

// An image whose every byte says where it is, so misplaced rows show.
inline RadioImage PatternImage(std::uint8_t salt) {
  RadioImage image;
  for (std::size_t a = 0; a < kImageSize; ++a) {
    image.setByte(a, static_cast<std::uint8_t>((a * 7 + (a >> 8) + salt) & 0xFF));
  }
  const char ident[] = "ZR 5302";
  for (std::size_t i = 0; i < 7; ++i)
    image.setByte(settings::kModelIdent.address + i, static_cast<std::uint8_t>(ident[i]));
  return image;
}

}  // namespace zr518::test
