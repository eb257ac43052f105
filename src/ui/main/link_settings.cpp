// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/link_settings.h"

namespace zr518 {

QString PortNameFor(const PortChoice& choice) {
  // A device name wins over comPort: with device empty, comPort 3 gives "COM3".
  return choice.device.isEmpty() ? QStringLiteral("COM%1").arg(choice.comPort) : choice.device;
}

void LinkSettings::setPort(const PortChoice& port) {
  // Setting an equal value emits nothing, so a menu that sets it again while answering changed()
  // cannot loop.
  if (port == port_) return;
  port_ = port;
  Q_EMIT changed();
}

void LinkSettings::setBackUpBeforeWrite(bool on) {
  if (on == backUp_) return;
  backUp_ = on;
  Q_EMIT changed();
}

void LinkSettings::setVerifyAfterWrite(bool on) {
  if (on == verify_) return;
  verify_ = on;
  Q_EMIT changed();
}

}  // namespace zr518
