// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/simulated_radios.h"

#include "link/link_session.h"
#include "link/port_names.h"
#include "link/serial_transport.h"
#include "model/band_setup.h"
#include "model/settings_record.h"
#include "sim/simulated_transport.h"

namespace zr518 {

bool IsSimulatedPortName(const QString& portName) {
  if (!portName.startsWith(SimulatedPortName())) return false;
  const QString number = portName.mid(SimulatedPortName().size());
  bool ok = false;
  return number.isEmpty() ||
         (number.toInt(&ok) > 0 && ok && number == QString::number(number.toInt()));
}

RadioSimulator& SimulatedRadios::radio(const QString& portName, const RadioImage& source) {
  auto it = radios_.find(portName);
  if (it == radios_.end()) {
    const int band = Settings(source).bandCode();
    it = radios_.try_emplace(portName, DefaultImageForBand(band <= 4 ? band : 0)).first;
  }
  return it->second;
}

TransportFactory SimulatedRadios::transports() {
  return [this, serial = SerialTransports()](const QString& portName, const RadioImage& source,
                                             const LinkTiming& timing) {
    if (!IsSimulatedPortName(portName)) return serial(portName, source, timing);
    return std::unique_ptr<ByteTransport>(
        std::make_unique<SimulatedTransport>(radio(portName, source), timing.paceSimulatedRadio));
  };
}

}  // namespace zr518
