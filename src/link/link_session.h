// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one conversation with the radio over a serial port (or another line a tool offers):
// the clone read and write, and the deviation read and write. Drives the pure conversation
// engine with QSerialPort and QTimer signals; never blocks the event loop.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "link/byte_transport.h"
#include "link/link_engine.h"
#include "link/transfer_types.h"
#include "model/radio_image.h"
#include "model/result.h"

namespace zr518 {

class LinkSessionPrivate;

// Timing of a conversation. The defaults are the radio's; tests shorten the turnaround.
struct LinkTiming {
  int turnaroundMs = kTurnaroundMs;                // pause after each reply and after End
  int replyTimeoutMs = kReplyTimeoutMs;            // a complete reply must be in by then
  int handshakeDeadlineMs = kHandshakeDeadlineMs;  // the handshake acknowledged by then
};

// Signals may start the conversation again (retry()) from their slots; to get rid of the session
// from inside one of its own signals, use deleteLater().
class LinkSession : public QObject {
  Q_OBJECT

 public:
  // portName: a device path ("/dev/ttyUSB0"), a system port name ("ttyUSB0", "COM3"), or any
  // other name transports serves. source: the image to send (writes) and to compare the
  // identification with; reads fill a staging copy that starts as source. transports: makes the
  // line behind portName (SerialTransports(), or a tool's own that adds simulated radios).
  LinkSession(Conversation conversation, QString portName, const RadioImage& source,
              TransportFactory transports, QObject* parent = nullptr);
  ~LinkSession() override;

  // Opens the port and starts at the handshake. A port that cannot be opened ends in failed().
  void start();
  // Starts the whole conversation again from the handshake (after a failure that offers retry).
  void retry();
  // Ends the conversation and closes the port; nothing more is emitted.
  void cancel();
  // Ends the conversation once the exchange in flight has its reply (or its reply time has run
  // out), so that what the radio confirmed is known; then End, the port closed and stopped().
  // A conversation whose End is already out finishes as usual.
  void stop();
  // Before start(): other timing than the radio's (tests, benchmarks).
  void setTiming(const LinkTiming& timing);

  // The staging image: after finished() of a read it holds what the radio sent.
  const RadioImage& image() const;
  int progressRange() const;  // 256 read, 238 write, 10 deviation

 Q_SIGNALS:
  void progress(int value, int range);
  void finished();
  void failed(const zr518::TransferFailure& failure);
  void stopped();

 private:
  std::unique_ptr<LinkSessionPrivate> d_;
};

}  // namespace zr518
