// SPDX-License-Identifier: GPL-3.0-or-later
// The line to the radio over a real serial port (or a pseudo-terminal standing in for one). On
// Windows the COM port is driven through the system's own calls.
#pragma once

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <QTimer>
#else
#include <QSerialPort>
#endif

#include "link/byte_transport.h"

namespace zr518 {

class SerialTransport : public ByteTransport {
  Q_OBJECT

 public:
  explicit SerialTransport(const QString& portName, QObject* parent = nullptr);
  ~SerialTransport() override;

  Status open() override;
  void close() override;
  bool isOpen() const override;
  void discard() override;
  void write(const QByteArray& bytes) override;

 private:
  QString location_;
#ifdef Q_OS_WIN
  // Takes in what the port holds; the line is polled, as the port is opened for plain reads that
  // return at once.
  void poll();
  void fail(unsigned long systemError);

  void* handle_ = nullptr;  // HANDLE of the open port
  QTimer poll_;
#else
  void onError(QSerialPort::SerialPortError error);

  QSerialPort port_;
#endif
};

// Serial ports only: a SerialTransport behind every port name.
TransportFactory SerialTransports();

}  // namespace zr518
