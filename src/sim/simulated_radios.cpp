// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/simulated_radios.h"

namespace zr518 {

// Makes each simulated radio at its first use and hands out references to it; std::map leaves
// these valid when later names add more radios.
RadioSimulator& SimulatedRadios::radio(const QString& portName) {
  auto it = radios_.find(portName);
  if (it == radios_.end()) it = radios_.try_emplace(portName, FreshSimulatedImage(line_)).first;
  return it->second;
}

TransportFactory SimulatedRadios::transports() {
  return SimulatedTransports(
      IsSimulatedPortName,
      [this](const QString& portName) -> RadioSimulator& { return radio(portName); }, line_.paced);
}

}  // namespace zr518
