// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/serial_transport.h"

#include "link/port_names.h"

#ifdef Q_OS_UNIX
#include <termios.h>
#endif

namespace zr518 {

TransportFactory SerialTransports() {
  return TransportFactory(
      [](const QString& portName) {
        return std::unique_ptr<ByteTransport>(std::make_unique<SerialTransport>(portName));
      },
      [](const QString& portName, Language language) { return ProbePort(portName, language); });
}

#ifndef Q_OS_WIN
// Windows: serial_transport_win.cpp.

SerialTransport::SerialTransport(const QString& portName, QObject* parent)
    : ByteTransport(parent), location_(SerialPortLocation(portName)) {
  port_.setPortName(location_);
  connect(&port_, &QSerialPort::readyRead, this, [this] {
    const QByteArray bytes = port_.readAll();
    if (!bytes.isEmpty()) Q_EMIT bytesArrived(bytes);
  });
  connect(&port_, &QSerialPort::errorOccurred, this,
          [this](QSerialPort::SerialPortError error) { onError(error); });
}

SerialTransport::~SerialTransport() { close(); }

bool SerialTransport::isOpen() const { return port_.isOpen(); }

Status SerialTransport::open() {
  if (port_.isOpen()) return Ok{};
  if (!port_.open(QIODevice::ReadWrite)) {
    Error error = PortOpenError(port_, location_, Language::English);
    port_.clearError();
    return error;
  }
  const bool configured =
      port_.setBaudRate(QSerialPort::Baud9600) && port_.setDataBits(QSerialPort::Data8) &&
      port_.setParity(QSerialPort::NoParity) && port_.setStopBits(QSerialPort::OneStop) &&
      port_.setFlowControl(QSerialPort::NoFlowControl);
  if (!configured) {
    Error error = PortOpenError(port_, location_, Language::English);
    port_.close();
    port_.clearError();
    return error;
  }
#ifdef Q_OS_UNIX
  // A break on the line would otherwise arrive as a 0x00 byte and be taken for part of a reply;
  // to the conversation a break is no more than a delay.
  termios tio{};
  if (::tcgetattr(static_cast<int>(port_.handle()), &tio) == 0) {
    tio.c_iflag |= IGNBRK;
    ::tcsetattr(static_cast<int>(port_.handle()), TCSANOW, &tio);
  }
#endif
  return Ok{};
}

void SerialTransport::close() {
  if (port_.isOpen()) port_.close();
}

void SerialTransport::discard() {
  if (!port_.isOpen()) return;
  port_.clear(QSerialPort::AllDirections);
  port_.readAll();
}

void SerialTransport::write(const QByteArray& bytes) {
  if (!port_.isOpen()) return;
  port_.write(bytes);
  // Hand the bytes to the driver now rather than on the next loop turn: every millisecond counts
  // twice in a stop-and-wait conversation of 500 exchanges.
  port_.flush();
}

void SerialTransport::onError(QSerialPort::SerialPortError error) {
  switch (error) {
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
    case QSerialPort::DeviceNotFoundError:
    case QSerialPort::NotOpenError:
      if (port_.isOpen()) {
        const QString why = location_ + QStringLiteral(": ") + port_.errorString();
        port_.clearError();
        port_.close();
        Q_EMIT lost(why);
      }
      break;
    default:
      break;
  }
}

#endif

}  // namespace zr518
