// SPDX-License-Identifier: GPL-3.0-or-later
// The USB vendor and product of a device as Windows names it in a hardware id, for telling the
// programming cables among the COM ports there. Plain C++, so every build tests it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zr518 {

struct UsbIds {
  std::uint16_t vendor = 0;
  std::uint16_t product = 0;
  friend bool operator==(const UsbIds&, const UsbIds&) = default;
};

// The ids in one hardware id: "USB\VID_1A86&PID_7523&REV_0254", FTDI's bus driver's
// "FTDIBUS\COMPORT&VID_0403&PID_6001" or its instance form
// "FTDIBUS\VID_0403+PID_6001+A1B2C3D4A\0000". VID_ and PID_ are fields of their own (after '\', '&'
// or '+') with four hex digits each, in either case; nothing when either is missing or malformed.
std::optional<UsbIds> UsbIdsOfHardwareId(std::string_view hardwareId);

}  // namespace zr518
