// Runs one conversation with the radio over a serial port (or the in-process simulated radio):
// the clone read and write, and the deviation read and write. Drives the pure conversation
// engine with QSerialPort and QTimer signals; never blocks the event loop.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "model/radio_image.h"
#include "model/result.h"

namespace zr518 {

enum class Conversation { CloneRead, CloneWrite, DeviationRead, DeviationWrite };

struct TransferFailure {
  enum class Kind {
    NoReply,     // nothing (or not enough) within 500 ms
    BadReply,    // a reply of the wrong length or not an ACK
    WrongModel,  // the identification differs from 0xD00..0xD06 of the image (write)
    PortLost,    // the port disappeared in the middle (cable pulled)
    PortOpen,    // the port cannot be opened
  };
  Kind kind;
  Error error;  // text to show: 1607, 1610, 1600, ...
  // The Retry or Cancel question follows NoReply, BadReply and PortLost; the others end at once.
  bool offersRetry() const {
    return kind == Kind::NoReply || kind == Kind::BadReply || kind == Kind::PortLost;
  }
};

class CloneSessionPrivate;

class CloneSession : public QObject {
  Q_OBJECT

 public:
  // portName: a device path ("/dev/ttyUSB0"), a system port name ("ttyUSB0", "COM3"), or
  // SimulatedPortName() for the in-process simulated radio. source: the image to send (writes)
  // and to compare the identification with; reads fill a staging copy that starts as source.
  CloneSession(Conversation conversation, QString portName, const RadioImage& source,
               QObject* parent = nullptr);
  ~CloneSession() override;

  // Opens the port and starts at the handshake. A port that cannot be opened ends in failed().
  void start();
  // Starts the whole conversation again from the handshake (after a failure that offers retry).
  void retry();
  // Ends the conversation and closes the port; nothing more is emitted.
  void cancel();

  // The staging image: after finished() of a read it holds what the radio sent.
  const RadioImage& image() const;
  int progressRange() const;  // 256 read, 238 write, 10 deviation

  static QString SimulatedPortName();  // "sim:"

 Q_SIGNALS:
  void progress(int value, int range);
  void finished();
  void failed(const zr518::TransferFailure& failure);

 private:
  std::unique_ptr<CloneSessionPrivate> d_;
};

}  // namespace zr518
