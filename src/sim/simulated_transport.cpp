// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/simulated_transport.h"

#include <QDateTime>
#include <QTimer>
#include <algorithm>

#include "link/serial_transport.h"
#include "model/band_setup.h"
#include "model/settings_record.h"
#include "sim/simulated_port_names.h"

namespace zr518 {

// Runs radio simulators behind the transport interface. The factory picks a simulated line or a
// serial one by port name, and SimulatedRadio makes its one radio when first asked. A write feeds
// the simulator at once and only the answers are delayed, each by its own timer. A generation
// counter shared by open, close, discard and the timers drops answers that were under way when the
// line was reset.
RadioImage FreshSimulatedImage(const SimulatedLine& line) {
  const int band = line.bandFrom ? Settings(*line.bandFrom).bandCode() : 0;
  // A band code above 4 falls back to band 0: a code of 7 gives the same image as no bandFrom.
  return DefaultImageForBand(band <= 4 ? band : 0);
}

TransportFactory SimulatedTransports(std::function<bool(const QString&)> serves,
                                     std::function<RadioSimulator&(const QString&)> radioAt,
                                     bool paced) {
  const TransportFactory serial = SerialTransports();
  return TransportFactory(
      [serial, serves, radioAt = std::move(radioAt), paced](const QString& portName) {
        if (!serves(portName)) return serial.make(portName);
        return std::unique_ptr<ByteTransport>(
            std::make_unique<SimulatedTransport>(radioAt(portName), paced));
      },
      [serial, serves](const QString& portName, Language language) -> Status {
        if (serves(portName)) return Ok{};
        return serial.probe(portName, language);
      });
}

RadioSimulator& SimulatedRadio::radio() {
  if (!radio_) radio_.emplace(FreshSimulatedImage(line_));
  return *radio_;
}

TransportFactory SimulatedRadio::transports() {
  return SimulatedTransports(
      [](const QString& portName) { return portName == SimulatedPortName(); },
      [this](const QString&) -> RadioSimulator& { return radio(); }, line_.paced);
}

SimulatedTransport::SimulatedTransport(RadioSimulator& radio, bool paced, QObject* parent)
    : ByteTransport(parent), radio_(radio), paced_(paced) {}

Status SimulatedTransport::open() {
  open_ = true;
  discard();
  return Ok{};
}

void SimulatedTransport::close() {
  open_ = false;
  // Timers already started cannot be recalled, so they find a newer generation and deliver
  // nothing.
  ++generation_;
}

void SimulatedTransport::discard() {
  ++generation_;
  lineFreeMs_ = 0;
}

void SimulatedTransport::write(const QByteArray& bytes) {
  if (!open_) return;
  const auto answers = radio_.feed(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                    static_cast<std::size_t>(bytes.size())));
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  for (const SimAnswer& a : answers) {
    // 10 bits a byte at 9600 baud: the request goes out, then the reply comes back.
    const qint64 start = std::max(now, lineFreeMs_);
    // Request and reply share the wire: 10 bytes out and 38 back are 480 bits, so 50 ms. Starting
    // from lineFreeMs_ queues several answers one after another.
    const qint64 wire =
        paced_ ? static_cast<qint64>(a.requestLength + a.reply.size()) * 10 * 1000 / 9600 : 0;
    const qint64 due = start + wire + a.pauseMs;
    const QByteArray reply(reinterpret_cast<const char*>(a.reply.data()),
                           static_cast<qsizetype>(a.reply.size()));
    if (a.byteGapMs > 0) {
      // A chattering line: its bytes one by one, far apart.
      for (qsizetype k = 0; k < reply.size(); ++k) {
        // With due at 100 and a gap of 20, three bytes arrive at 120, 140 and 160, and the line is
        // free at 160.
        deliver(due + (k + 1) * a.byteGapMs - now, reply.mid(k, 1), false);
      }
      lineFreeMs_ = due + reply.size() * a.byteGapMs;
      continue;
    }
    lineFreeMs_ = due;
    deliver(due - now, reply, a.hangUp);
  }
}

void SimulatedTransport::deliver(qint64 inMs, const QByteArray& reply, bool hangUp) {
  const int generation = generation_;
  QTimer::singleShot(static_cast<int>(inMs), Qt::PreciseTimer, this,
                     [this, generation, reply, hangUp] {
                       if (generation != generation_ || !open_) return;
                       if (hangUp) {
                         // Closing before the signal lets its receivers see a closed line and
                         // drops the answers still pending.
                         close();
                         Q_EMIT lost(QStringLiteral("the simulated radio hung up"));
                       } else if (!reply.isEmpty()) {
                         Q_EMIT bytesArrived(reply);
                       }
                     });
}

}  // namespace zr518
