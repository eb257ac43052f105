// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/simulated_port_names.h"

namespace zr518 {

// Makes and recognises the names of simulated radios, with one shared prefix behind both the
// makers and the check.
QString SimulatedPortName() { return QStringLiteral("sim:"); }

QString SimulatedPortName(int n) { return SimulatedPortName() + QString::number(n); }

bool IsSimulatedPortName(const QString& portName) {
  if (!portName.startsWith(SimulatedPortName())) return false;
  const QString number = portName.mid(SimulatedPortName().size());
  bool ok = false;
  // Comparing with the number written back rejects "sim:01", which would otherwise be a second
  // spelling of "sim:1".
  return number.isEmpty() ||
         (number.toInt(&ok) > 0 && ok && number == QString::number(number.toInt()));
}

}  // namespace zr518
