// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/port_names.h"

#include <QRegularExpression>

#ifndef Q_OS_WIN
#include <unistd.h>

#include <QSerialPort>
#include <QSerialPortInfo>
#endif

namespace zr518 {

QString SerialPortLocation(const QString& portName) {
#ifdef Q_OS_UNIX
  static const QRegularExpression com(QStringLiteral("^COM([1-9][0-9]*)$"),
                                      QRegularExpression::CaseInsensitiveOption);
  if (const auto m = com.match(portName); m.hasMatch()) {
    return QStringLiteral("/dev/ttyS%1").arg(m.captured(1).toInt() - 1);
  }
  // A relative path names a file from here (a virtual port made by socat, say), not one in /dev.
  if (portName.startsWith(QLatin1Char('/')) || portName.startsWith(QStringLiteral("./")) ||
      portName.startsWith(QStringLiteral("../"))) {
    return portName;
  }
  return QStringLiteral("/dev/") + portName;
#else
  return portName;
#endif
}

QString OnBoardPortName(int n) { return QStringLiteral("COM%1").arg(n); }

QList<ListedPort> ListedPorts(const QList<SystemPort>& others) {
  QList<ListedPort> ports;
  for (int n = 1; n <= kOnBoardPorts; ++n) ports.append({OnBoardPortName(n), OnBoardPortName(n)});
  for (const SystemPort& port : others) ports.append({port.location, port.label});
  return ports;
}

#ifndef Q_OS_WIN
// Windows: serial_ports_win.cpp.

QList<SystemPort> OtherSystemPorts() {
  QStringList comLocations;
  for (int n = 1; n <= kOnBoardPorts; ++n) comLocations << SerialPortLocation(OnBoardPortName(n));
  QList<SystemPort> ports;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    const QString location = info.systemLocation();
    if (comLocations.contains(location)) continue;  // already listed as COM1..COM4
    QString label = info.portName();
    if (!info.description().isEmpty())
      label += QStringLiteral("  (") + info.description() + QLatin1Char(')');
    ports.append(SystemPort{location, label});
  }
  return ports;
}

Error PortOpenError(const QSerialPort& port, const QString& location, Language language) {
  std::string detail;
  if (port.error() == QSerialPort::PermissionError) {
    // Both "no access" and "held by another program" come back as a permission error; the file
    // permissions tell them apart, and only the first is cured by the dialout group.
    const QByteArray path = location.toLocal8Bit();
    const bool accessible = ::access(path.constData(), R_OK | W_OK) == 0;
    detail = Text(accessible ? TextId::PortBusy : TextId::PortPermissionHint, language);
    detail += ' ';
  }
  detail += '(';
  detail += location.toStdString();
  detail += ": ";
  detail += port.errorString().toStdString();
  detail += ')';
  return Error{TextId::CannotOpenPort, detail};
}

Status ProbePort(const QString& portName, Language language) {
  const QString location = SerialPortLocation(portName);
  QSerialPort port;
  port.setPortName(location);
  if (!port.open(QIODevice::ReadWrite)) return PortOpenError(port, location, language);
  port.close();
  return Ok{};
}

#endif

}  // namespace zr518
