// SPDX-License-Identifier: GPL-3.0-or-later
// The Communication Port menu: COM1..COM4, every serial port the system reports (refreshed each
// time the menu opens), a device path typed by the user, and the simulated radio.
#pragma once

#include <QMenu>
#include <QString>

#include "model/text_table.h"

class QAction;
class QActionGroup;

namespace zr518 {

class Prompter;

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

class PortMenu : public QMenu {
  Q_OBJECT

 public:
  // Object names (object_names.h): the menu kPortMenu; entries kPortCom1..kPortCom4, kPortOther,
  // kPortSimulated and one entry per system port (kPortSystem, data = system location).
  PortMenu(Prompter& prompter, Language language, QWidget* parent = nullptr);

  void setLanguage(Language language);
  PortChoice choice() const { return choice_; }
  void setChoice(const PortChoice& choice);

  // Re-reads the system's ports (also done each time the menu is about to show).
  void refreshSystemPorts();

 Q_SIGNALS:
  // The user picked another port.
  void choiceChanged(const zr518::PortChoice& choice);

 private:
  void choose(const PortChoice& choice);
  void askForDevicePath();
  void updateChecks();

  Prompter& prompter_;
  Language language_;
  PortChoice choice_;
  QAction* com_[4] = {};
  QAction* systemSeparator_ = nullptr;
  QAction* otherSeparator_ = nullptr;
  QAction* customEntry_ = nullptr;  // the device path typed by the user, shown checked
  QAction* other_ = nullptr;
  QAction* simulated_ = nullptr;
  QList<QAction*> systemPorts_;
};

}  // namespace zr518
