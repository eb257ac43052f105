// SPDX-License-Identifier: GPL-3.0-or-later
// Serves the simulated radio on a POSIX pseudo-terminal: the program under test opens the slave
// side like any serial port; replies go out at the pace of the real line when a baud rate is set.
#pragma once

#include <csignal>
#include <string>

#include "sim/radio_simulator.h"

namespace zr518 {

struct PtyOptions {
  int baud = 0;  // 0: reply at once; otherwise 10 bits a byte, request and reply
  // Serve conversation after conversation, as a radio in programming mode does, until stopped;
  // false: end once the other side has used the line and closed it.
  bool persist = true;
};

class PtyServer {
 public:
  PtyServer(RadioSimulator& radio, PtyOptions options);
  ~PtyServer();
  PtyServer(const PtyServer&) = delete;
  PtyServer& operator=(const PtyServer&) = delete;

  // Creates the pseudo-terminal; on failure error says why.
  bool open(std::string& error);
  const std::string& slavePath() const { return slavePath_; }

  // Answers until the other side has closed the line after using it, the radio hangs up (a
  // fault) or stop becomes non-zero.
  void run(const volatile std::sig_atomic_t& stop);

 private:
  RadioSimulator& radio_;
  PtyOptions options_;
  int master_ = -1;
  // Our own descriptor of the slave side: while it is open the line never reads as hung up, so
  // a port probe (open and close) does not end the simulation. Let go once the program talks.
  int ownSlave_ = -1;
  std::string slavePath_;
};

}  // namespace zr518
