// SPDX-License-Identifier: GPL-3.0-or-later
// The settings of the link to the radio (the port, back up before a write, verify after it): one
// owner, shown by the Communication Port menu and the Program menu's check items, and read by a
// transfer when it starts.
#pragma once

#include <QObject>
#include <QString>

namespace zr518 {

// The port the transfers use: COM<comPort> when device is empty, else the device path (or the
// simulated radio's name).
struct PortChoice {
  int comPort = 1;  // ComPortNumber
  QString device;
  friend bool operator==(const PortChoice&, const PortChoice&) = default;
};

// The name the link understands for the choice: "COM<n>" (the link maps COM1..COM4 to the
// first on-board serial ports, /dev/ttyS0..3 on Linux), a device path or the simulated radio.
QString PortNameFor(const PortChoice& choice);

class LinkSettings : public QObject {
  Q_OBJECT

 public:
  explicit LinkSettings(QObject* parent = nullptr) : QObject(parent) {}

  const PortChoice& port() const { return port_; }
  QString portName() const { return PortNameFor(port_); }
  bool backUpBeforeWrite() const { return backUp_; }
  bool verifyAfterWrite() const { return verify_; }

  void setPort(const PortChoice& port);
  void setBackUpBeforeWrite(bool on);
  void setVerifyAfterWrite(bool on);

 Q_SIGNALS:
  // Any of the values changed: the menus show them again.
  void changed();

 private:
  PortChoice port_;
  bool backUp_ = false;
  bool verify_ = false;
};

}  // namespace zr518
