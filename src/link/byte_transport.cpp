// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/byte_transport.h"

#include "link/serial_transport.h"

namespace zr518 {

// Creates a new SerialTransport for the port name given and hands its ownership to the caller;
// image and timing are ignored.
TransportFactory SerialTransports() {
  return [](const QString& portName, const RadioImage&, const LinkTiming&) {
    return std::unique_ptr<ByteTransport>(std::make_unique<SerialTransport>(portName));
  };
}

}  // namespace zr518
