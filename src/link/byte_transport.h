// SPDX-License-Identifier: GPL-3.0-or-later
// The line to the radio as the conversation driver sees it: open, send bytes, receive bytes in
// whatever pieces they come, notice the line going away. Behind it: a serial port, or the
// simulated radio inside this process.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "model/radio_image.h"
#include "model/result.h"

namespace zr518 {

class ByteTransport : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  ~ByteTransport() override = default;

  // Opens the line at 9600 baud, 8 data bits, no parity, 1 stop bit. Failure:
  // Error{TextId::CannotOpenPort, detail} (see PortOpenError).
  virtual Status open() = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
  // Drops whatever is buffered in either direction.
  virtual void discard() = 0;
  virtual void write(const QByteArray& bytes) = 0;

 Q_SIGNALS:
  void bytesArrived(const QByteArray& bytes);
  // The line went away while open (cable pulled, device removed, radio hung up).
  void lost(const QString& why);
};

struct LinkTiming;

// Makes the line behind a port name. Which lines exist is the tool's choice: a serial port for
// every name, and the simulated radio for SimulatedPortName() in the tools that link it
// (zr518_sim_port). source: the image the conversation starts from.
using TransportFactory = std::function<std::unique_ptr<ByteTransport>(
    const QString& portName, const RadioImage& source, const LinkTiming& timing)>;

}  // namespace zr518
