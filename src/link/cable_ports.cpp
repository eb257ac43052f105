// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/cable_ports.h"

#include <algorithm>

#ifndef Q_OS_WIN
#include <QSerialPortInfo>
#endif

#include "link/cable_chips.h"

namespace zr518 {

// Picks out the serial ports that belong to a cable by looking up the USB vendor and product
// numbers of each port, as a pair, in kCableChips.
bool IsCableChip(quint16 vendor, quint16 product) {
  return std::any_of(std::begin(kCableChips), std::end(kCableChips), [&](const CableChip& chip) {
    return chip.vendor == vendor && chip.product == product;
  });
}

#ifndef Q_OS_WIN
// Windows: serial_ports_win.cpp.
QStringList CableSerialPorts() {
  QStringList ports;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    // A port lacking either number cannot be matched against the table, so it is passed over.
    if (!info.hasVendorIdentifier() || !info.hasProductIdentifier()) continue;
    if (IsCableChip(info.vendorIdentifier(), info.productIdentifier())) {
      ports << info.systemLocation();
    }
  }
  ports.sort();
  return ports;
}

#endif

}  // namespace zr518
