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

// The on-board ports every port list starts with, by the names the user gives them.
inline constexpr int kOnBoardPorts = 4;
QString OnBoardPortName(int n);  // n = 1..kOnBoardPorts: "COM1".."COM4"

// A port as a port list offers it: the name a transfer is given ("COM1", "/dev/ttyUSB0") and
// how the list shows it.
struct ListedPort {
  QString name;
  QString label;
  friend bool operator==(const ListedPort&, const ListedPort&) = default;
};
// A port list in its order: COM1..COM4, then others as they come (OtherSystemPorts()).
QList<ListedPort> ListedPorts(const QList<SystemPort>& others);

// The error for a port that would not open: Error{TextId::CannotOpenPort, detail}, where detail
// starts with the text of PortPermissionHint (no access: the dialout group) or PortBusy (another
// program holds it) in language when the cause is one of those, then the system's description.
#ifdef Q_OS_WIN
// systemError: GetLastError() of the failed call.
Error PortOpenError(unsigned long systemError, const QString& location, Language language);
#else
Error PortOpenError(const QSerialPort& port, const QString& location, Language language);
#endif

// Opens and closes the serial port.
Status ProbePort(const QString& portName, Language language = Language::English);

}  // namespace zr518
