// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the USB vendor and product out of the hardware ids Windows gives a COM port's device.
#include <gtest/gtest.h>

#include "link/usb_hardware_id.h"

namespace zr518 {
namespace {

TEST(UsbHardwareId, ReadsVendorAndProductOrNothing) {
  struct Case {
    const char* id;
    std::optional<UsbIds> ids;
  };
  const std::optional<UsbIds> none;
  // clang-format off
  const Case cases[] = {
      {R"(USB\VID_1A86&PID_7523&REV_0254)", UsbIds{0x1a86, 0x7523}},
      {R"(USB\VID_1A86&PID_7523)", UsbIds{0x1a86, 0x7523}},
      {R"(usb\vid_10c4&pid_ea60&rev_0100)", UsbIds{0x10c4, 0xea60}},
      {R"(USB\VID_0403&PID_6010&MI_01)", UsbIds{0x0403, 0x6010}},       // one port of a dual chip
      {R"(USB\PID_2303&VID_067B)", UsbIds{0x067b, 0x2303}},              // order does not matter
      {R"(FTDIBUS\COMPORT&VID_0403&PID_6001)", UsbIds{0x0403, 0x6001}},
      {R"(FTDIBUS\VID_0403+PID_6001+A1B2C3D4A\0000)", UsbIds{0x0403, 0x6001}},
      {R"(USB\VID_1A86)", none},                                        // no product
      {R"(USB\PID_7523&REV_0254)", none},                               // no vendor
      {R"(USB\VID_1A86&PID_752)", none},                                // three digits
      {R"(USB\VID_1A86&PID_75230)", none},                              // five digits
      {R"(USB\VID_1A86&PID_75G3)", none},                               // not hex
      {R"(USB\VID_&PID_7523)", none},
      {R"(USB\VID_1A8&PID_7523&VID_1A86)", none},                       // a malformed field spoils it
      {R"(USB\XVID_1A86&XPID_7523)", none},                             // not a field of its own
      {R"(BTHENUM\{00001101-0000-1000-8000-00805f9b34fb}_VID&0001005d_PID&0000)", none},
      {R"(ACPI\PNP0501)", none},                                        // an on-board port
      {"VID_", none},
      {"garbage", none},
      {"", none},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(UsbIdsOfHardwareId(c.id), c.ids);
  }
}

}  // namespace
}  // namespace zr518
