// SPDX-License-Identifier: GPL-3.0-or-later
// The port names of the simulated radios inside a tool, as the port menu, the fleet window and
// --port give them. Only the tools that link the simulated radios (zr518_sim_port) can open them;
// for the others they are unknown ports.
#pragma once

#include <QString>

namespace zr518 {

// "sim:", the tool's one simulated radio.
QString SimulatedPortName();
// "sim:1", "sim:2", ...: the n-th of several simulated radios, each with a memory of its own
// (programming many radios at once without hardware).
QString SimulatedPortName(int n);
// True for SimulatedPortName() and SimulatedPortName(n).
bool IsSimulatedPortName(const QString& portName);

}  // namespace zr518
