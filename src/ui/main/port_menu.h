// SPDX-License-Identifier: GPL-3.0-or-later
// The Communication Port menu: COM1..COM4, every serial port the system reports (refreshed each
// time the menu opens), a device path typed by the user, and the simulated radio. It shows and
// sets the port of the link settings; it keeps no choice of its own.
#pragma once

#include <QMenu>
#include <QString>

#include "link/port_names.h"
#include "model/text_table.h"
#include "ui/main/link_settings.h"

class QAction;
class QActionGroup;

namespace zr518 {

class Prompter;

class PortMenu : public QMenu {
  Q_OBJECT

 public:
  // Object names (object_names.h): the menu kPortMenu; entries kPortCom1..kPortCom4, kPortOther,
  // kPortSimulated and one entry per system port (kPortSystem, data = system location).
  PortMenu(LinkSettings& settings, Prompter& prompter, Language language,
           QWidget* parent = nullptr);

  void setLanguage(Language language);

  // Re-reads the system's ports (also done each time the menu is about to show).
  void refreshSystemPorts();

 private:
  void choose(const PortChoice& choice);
  void askForDevicePath();
  void updateChecks();

  LinkSettings& settings_;
  Prompter& prompter_;
  Language language_;
  QAction* com_[kOnBoardPorts] = {};
  QAction* systemSeparator_ = nullptr;
  QAction* otherSeparator_ = nullptr;
  QAction* customEntry_ = nullptr;  // the device path typed by the user, shown checked
  QAction* other_ = nullptr;
  QAction* simulated_ = nullptr;
  QList<QAction*> systemPorts_;
};

}  // namespace zr518
