// SPDX-License-Identifier: GPL-3.0-or-later
// The line to the radio over a real serial port (or a pseudo-terminal standing in for one).
#pragma once

#include <QSerialPort>

#include "link/byte_transport.h"

namespace zr518 {

class SerialTransport : public ByteTransport {
  Q_OBJECT

 public:
  explicit SerialTransport(const QString& portName, QObject* parent = nullptr);
  ~SerialTransport() override;

  Status open() override;
  void close() override;
  bool isOpen() const override { return port_.isOpen(); }
  void discard() override;
  void write(const QByteArray& bytes) override;

 private:
  void onError(QSerialPort::SerialPortError error);

  QString location_;
  QSerialPort port_;
};

}  // namespace zr518
