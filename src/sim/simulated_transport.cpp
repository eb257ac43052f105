// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/simulated_transport.h"

#include <QDateTime>
#include <QTimer>
#include <algorithm>

#include "link/link_session.h"
#include "link/port_names.h"
#include "link/serial_transport.h"
#include "model/band_setup.h"
#include "model/settings_record.h"

namespace zr518 {

RadioSimulator& SimulatedRadio::radio(const RadioImage& source) {
  if (!radio_) {
    const int band = Settings(source).bandCode();
    radio_.emplace(DefaultImageForBand(band <= 4 ? band : 0));
  }
  return *radio_;
}

TransportFactory SimulatedRadio::transports() {
  return [this, serial = SerialTransports()](const QString& portName, const RadioImage& source,
                                             const LinkTiming& timing) {
    if (portName != SimulatedPortName()) return serial(portName, source, timing);
    return std::unique_ptr<ByteTransport>(
        std::make_unique<SimulatedTransport>(radio(source), timing.paceSimulatedRadio));
  };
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
    const qint64 wire =
        paced_ ? static_cast<qint64>(a.requestLength + a.reply.size()) * 10 * 1000 / 9600 : 0;
    const qint64 due = start + wire + a.pauseMs;
    const QByteArray reply(reinterpret_cast<const char*>(a.reply.data()),
                           static_cast<qsizetype>(a.reply.size()));
    if (a.byteGapMs > 0) {
      // A chattering line: its bytes one by one, far apart.
      for (qsizetype k = 0; k < reply.size(); ++k) {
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
                         close();
                         Q_EMIT lost(QStringLiteral("the simulated radio hung up"));
                       } else if (!reply.isEmpty()) {
                         Q_EMIT bytesArrived(reply);
                       }
                     });
}

}  // namespace zr518
