// The line to the simulated radio that lives inside this process, so the program offers a
// "Simulated radio" port that works without any hardware.
#pragma once

#include "link/byte_transport.h"
#include "sim/radio_simulator.h"

namespace zr518 {

// The one simulated radio of this process; it keeps what was written to it for the life of the
// program. Created on first use with the default image of source's band code.
RadioSimulator& SharedSimulatedRadio(const RadioImage& source);

class SimulatedTransport : public ByteTransport {
  Q_OBJECT

 public:
  // paced: replies come after the wire time at 9600 baud, like a real radio.
  SimulatedTransport(RadioSimulator& radio, bool paced, QObject* parent = nullptr);

  Status open() override;
  void close() override;
  bool isOpen() const override { return open_; }
  void discard() override;
  void write(const QByteArray& bytes) override;

 private:
  RadioSimulator& radio_;
  bool paced_;
  bool open_ = false;
  // Replies already on their way belong to this generation; discard() and close() start a new one.
  int generation_ = 0;
  qint64 lineFreeMs_ = 0;
};

}  // namespace zr518
