// SPDX-License-Identifier: GPL-3.0-or-later
// Serial port names as the user gives them, the system location behind them, and the probe that
// tells before a transfer whether a port can be used at all.
#pragma once

#include <QList>
#include <QString>

#include "model/result.h"
#include "model/text_table.h"

class QSerialPort;

namespace zr518 {

// "COM1".."COM4" (any COMn) are the on-board ports /dev/ttyS0.. on Linux; a path starting with
// '/', "./" or "../" is taken as it is; any other name is a system port name ("ttyUSB0"). On
// Windows every name is the system's own ("COM7").
QString SerialPortLocation(const QString& portName);

// A serial port the system reports: where it is and how a list shows it.
struct SystemPort {
  QString location;  // "/dev/ttyUSB0"
  QString label;     // "ttyUSB0  (FT232R USB UART)"
};
// The ports the system reports now beyond those behind COM1..COM4, as a port list shows them
// after COM1..COM4.
QList<SystemPort> OtherSystemPorts();

// The error for a port that would not open: Error{TextId::CannotOpenPort, detail}, where detail
// starts with the text of PortPermissionHint (no access: the dialout group) or PortBusy (another
// program holds it) in language when the cause is one of those, then the system's description.
#ifdef Q_OS_WIN
// systemError: GetLastError() of the failed call.
Error PortOpenError(unsigned long systemError, const QString& location, Language language);
#else
Error PortOpenError(const QSerialPort& port, const QString& location, Language language);
#endif

// The name of the simulated radio's port ("sim:"). Only the tools that link the simulated radio
// (zr518_sim_port) can open it; for the others it is an unknown port.
QString SimulatedPortName();
// "sim:1", "sim:2", ...: the n-th of several simulated radios, each with a memory of its own
// (programming many radios at once without hardware).
QString SimulatedPortName(int n);

// Opens and closes the port. The simulated radio always passes.
Status ProbePort(const QString& portName, Language language = Language::English);

}  // namespace zr518
