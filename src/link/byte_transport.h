// SPDX-License-Identifier: GPL-3.0-or-later
// The line to the radio as the conversation driver sees it: open, send bytes, receive bytes in
// whatever pieces they come, notice the line going away. Behind it: a serial port, or whatever
// else a tool offers (a simulated radio inside the process).
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "model/result.h"
#include "model/text_table.h"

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

// The lines a tool offers behind port names: a serial port for every name (SerialTransports()),
// and in the tools that link them the simulated radios behind their own names (zr518_sim_port).
class TransportFactory {
 public:
  using Make = std::function<std::unique_ptr<ByteTransport>(const QString& portName)>;
  using Probe = std::function<Status(const QString& portName, Language language)>;

  TransportFactory(Make make, Probe probe) : make_(std::move(make)), probe_(std::move(probe)) {}

  // The line behind a port name, not open yet.
  std::unique_ptr<ByteTransport> make(const QString& portName) const { return make_(portName); }
  // Tells before a transfer whether the port can be used at all; the error as ProbePort gives it.
  Status probe(const QString& portName, Language language = Language::English) const {
    return probe_(portName, language);
  }

 private:
  Make make_;
  Probe probe_;
};

}  // namespace zr518
