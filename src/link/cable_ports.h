// SPDX-License-Identifier: GPL-3.0-or-later
// The serial ports behind programming cables: the USB serial adapters the system lists whose chip
// is one the cable rule names.
#pragma once

#include <QStringList>

namespace zr518 {

// True for a USB chip of a programming cable.
bool IsCableChip(quint16 vendor, quint16 product);
// The device paths of the cables plugged in now, sorted by name.
QStringList CableSerialPorts();

}  // namespace zr518
