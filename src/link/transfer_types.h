// SPDX-License-Identifier: GPL-3.0-or-later
// Values shared by the conversation engine, the serial driver and their users: which
// conversation runs, and why one ended without success. Plain C++ so the engine needs no Qt.
#pragma once

#include "model/result.h"
#include "model/text_table.h"

namespace zr518 {

enum class Conversation { CloneRead, CloneWrite, DeviationRead, DeviationWrite };

struct TransferFailure {
  enum class Kind {
    NoReply,     // nothing (or not enough) within 500 ms
    BadReply,    // a reply of the wrong length or not an ACK
    WrongModel,  // the identification differs from 0xD00..0xD06 of the image (write)
    PortLost,    // the port disappeared in the middle (cable pulled)
    PortOpen,    // the port cannot be opened
  };
  Kind kind;
  Error error;  // text to show: 1607, 1610, 1600, ...; the detail says the cause in English
  // The cause as a phrase of the text table, for a window in its own language; empty where the
  // detail is the system's own text (a port that cannot be opened or went away).
  Phrase cause = {};
  // The Retry or Cancel question follows NoReply, BadReply and PortLost; the others end at once.
  bool offersRetry() const {
    return kind == Kind::NoReply || kind == Kind::BadReply || kind == Kind::PortLost;
  }
};

inline bool IsRead(Conversation c) {
  return c == Conversation::CloneRead || c == Conversation::DeviationRead;
}
inline bool IsDeviation(Conversation c) {
  return c == Conversation::DeviationRead || c == Conversation::DeviationWrite;
}

}  // namespace zr518
