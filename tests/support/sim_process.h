// SPDX-License-Identifier: GPL-3.0-or-later
// zr518-radio-sim as a child process for the end-to-end tests: started with an image file, its
// pseudo-terminal path read from its first line, and its memory and received bytes read back
// after it has exited.
#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>
#include <string>
#include <vector>

#include "model/radio_image.h"

namespace zr518::test {

// An image whose every byte says where it is, with a valid model block, band edges and VFO record
// so that a data file of it loads and a write accepts it.
RadioImage PatternImage(std::uint8_t salt, char modelDigit = '1');

// The executable under test: build/zr518-radio-sim.
std::string RadioSimPath();

class SimProcess {
 public:
  // How long the simulator serves: until the program has closed the port (--once; the test
  // then sees the port closed as the simulator's exit), or one program after another until
  // stop(), as a radio in programming mode does.
  enum class Serving { Once, UntilStopped };

  // Saves memory to a data file and starts the simulator on it with the extra arguments; the
  // simulator saves its memory and records what it received when it exits.
  SimProcess(const RadioImage& memory, const QStringList& extraArgs = {},
             Serving serving = Serving::Once);
  ~SimProcess();

  bool started() const { return !paths_.isEmpty(); }
  const QString& port() const { return paths_.front(); }
  // With --radios N among the arguments: the N radios' ports, in order.
  const QStringList& ports() const { return paths_; }
  // Waits for the simulator to exit (it does once the line is closed); true only when it exited
  // by itself with status 0, false on time-out, a crash or a failure status.
  bool waitForExit(int ms = 10000);
  // Ends the simulator; it saves and records as it exits. True as above.
  bool stop();
  // After exit: its memory and every byte it received.
  // radio: 1..N of several (--radios N), 0 for the only one.
  std::optional<RadioImage> savedMemory(int radio = 0) const;
  std::vector<std::uint8_t> received(int radio = 0) const;
  QString dir() const { return dir_.path(); }

 private:
  bool exitedCleanly() const;

  QTemporaryDir dir_;
  QProcess process_;
  QStringList paths_;
};

}  // namespace zr518::test
