// SPDX-License-Identifier: GPL-3.0-or-later
// The "Simulated radio" port: a radio simulator living inside this process, so a tool can offer
// a port that works without any hardware. A tool that wants it links zr518_sim_port and hands
// SimulatedRadio::transports() to its sessions; the link itself knows nothing of it.
#pragma once

#include <functional>
#include <optional>

#include "link/byte_transport.h"
#include "sim/radio_simulator.h"

namespace zr518 {

// How a tool's simulated radios answer and what a new one holds; the tool says so when it makes
// them.
struct SimulatedLine {
  // Replies come after the wire time at 9600 baud, like a real radio's (tests take them at once).
  bool paced = true;
  // A radio not used yet starts with the default image of this image's band code, as read at its
  // first use (the window's document, the file being written), as the radio that image came
  // from would; none: of the first band. It must outlive every simulated radio's first use.
  const RadioImage* bandFrom = nullptr;
};

// The lines of a tool's simulated radios: radioAt(name) behind each name serves accepts (which
// always passes the probe), a serial port behind any other. radioAt is asked when a line is made.
TransportFactory SimulatedTransports(std::function<bool(const QString&)> serves,
                                     std::function<RadioSimulator&(const QString&)> radioAt,
                                     bool paced);

// The tool's one simulated radio, owned by the tool for as long as it runs: it keeps what was
// written to it from one transfer to the next.
class SimulatedRadio {
 public:
  explicit SimulatedRadio(SimulatedLine line = {}) : line_(line) {}
  // A radio holding image from the start.
  explicit SimulatedRadio(const RadioImage& image, SimulatedLine line = {})
      : line_(line), radio_(std::in_place, image) {}

  // The radio; one not used yet starts as the line says.
  RadioSimulator& radio();
  // Lines for port names: this radio behind SimulatedPortName(), a serial port behind any other.
  // The factory refers to this object, which must outlive every session made with it.
  TransportFactory transports();

 private:
  SimulatedLine line_;
  std::optional<RadioSimulator> radio_;
};

// The image a simulated radio not used yet starts with.
RadioImage FreshSimulatedImage(const SimulatedLine& line);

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
  // Hands reply to the conversation in inMs, unless the line was discarded or closed meanwhile.
  void deliver(qint64 inMs, const QByteArray& reply, bool hangUp);

  RadioSimulator& radio_;
  bool paced_;
  bool open_ = false;
  // Replies already on their way belong to this generation; discard() and close() start a new one.
  int generation_ = 0;
  qint64 lineFreeMs_ = 0;
};

}  // namespace zr518
