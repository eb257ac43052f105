// SPDX-License-Identifier: GPL-3.0-or-later
// Several simulated radios in this process for programming many at once: "sim:1", "sim:2", ...
// each with a memory of its own, and "sim:" as the tool's one simulated radio.
#pragma once

#include <QString>
#include <map>

#include "link/byte_transport.h"
#include "link/port_names.h"
#include "sim/radio_simulator.h"

namespace zr518 {

// True for SimulatedPortName() and SimulatedPortName(n) (port_names.h).
bool IsSimulatedPortName(const QString& portName);

class SimulatedRadios {
 public:
  // The radio behind a simulated port name; one not used yet starts with the default image of
  // source's band code.
  RadioSimulator& radio(const QString& portName, const RadioImage& source);
  // Lines for port names: these radios behind the simulated names, a serial port behind any
  // other. The factory refers to this object, which must outlive every session made with it.
  TransportFactory transports();

 private:
  std::map<QString, RadioSimulator> radios_;
};

}  // namespace zr518
