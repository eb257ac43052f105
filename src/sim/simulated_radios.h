// SPDX-License-Identifier: GPL-3.0-or-later
// Several simulated radios in this process for programming many at once: "sim:1", "sim:2", ...
// each with a memory of its own, and "sim:" as the tool's one simulated radio.
#pragma once

#include <QString>
#include <map>

#include "link/byte_transport.h"
#include "sim/radio_simulator.h"
#include "sim/simulated_port_names.h"
#include "sim/simulated_transport.h"

namespace zr518 {

class SimulatedRadios {
 public:
  explicit SimulatedRadios(SimulatedLine line = {}) : line_(line) {}

  // The radio behind a simulated port name; one not used yet starts as the line says.
  RadioSimulator& radio(const QString& portName);
  // Lines for port names: these radios behind the simulated names, a serial port behind any
  // other. The factory refers to this object, which must outlive every session made with it.
  TransportFactory transports();

 private:
  SimulatedLine line_;
  std::map<QString, RadioSimulator> radios_;
};

}  // namespace zr518
