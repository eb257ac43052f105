#include "link/byte_transport.h"

#include "link/clone_session.h"
#include "link/serial_transport.h"
#include "link/simulated_transport.h"

namespace zr518 {

std::unique_ptr<ByteTransport> MakeTransport(const QString& portName, const RadioImage& source,
                                             bool paceSimulatedRadio) {
  if (portName == CloneSession::SimulatedPortName()) {
    return std::make_unique<SimulatedTransport>(SharedSimulatedRadio(source), paceSimulatedRadio);
  }
  return std::make_unique<SerialTransport>(portName);
}

}  // namespace zr518
