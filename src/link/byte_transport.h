// The line to the radio as the conversation driver sees it: open, send bytes, receive bytes in
// whatever pieces they come, notice the line going away. Behind it: a serial port, or the
// simulated radio inside this process.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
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

// The transport for a port name: CloneSession::SimulatedPortName() gives the in-process
// simulated radio (its memory starts as the default image of source's band), anything else a
// serial port.
std::unique_ptr<ByteTransport> MakeTransport(const QString& portName, const RadioImage& source,
                                             bool paceSimulatedRadio);

}  // namespace zr518
