// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/port_menu.h"

#include <QAction>

#include "link/port_names.h"
#include "sim/simulated_port_names.h"
#include "ui/common/help_context.h"
#include "ui/common/object_names.h"
#include "ui/common/prompter.h"
#include "ui/common/window_texts.h"

namespace zr518 {

// Offers the link's possible ports as menu entries and keeps their check marks in step with the
// link settings. A COM, system, custom or simulated entry hands a PortChoice to choose(), while
// the "other" entry first asks for a path. choose() stores the choice, and updateChecks() then
// derives the marks from the settings, as it also does on their changed signal. System entries are
// rebuilt on aboutToShow, between the two separators.
PortMenu::PortMenu(LinkSettings& settings, Prompter& prompter, Language language, QWidget* parent)
    : QMenu(parent), settings_(settings), prompter_(prompter), language_(language) {
  setObjectName(objname::kPortMenu);
  SetHelpContext(menuAction(), HelpContext::PortMenu);
  for (int n = 1; n <= kOnBoardPorts; ++n) {
    QAction* action = addAction(OnBoardPortName(n));
    action->setObjectName(objname::kPortComEntries[n - 1]);
    action->setCheckable(true);
    SetHelpContext(action, HelpContext::PortMenu);
    // An empty device string is what marks a COM choice: updateChecks() checks COM n only while
    // the device is empty.
    connect(action, &QAction::triggered, this, [this, n] { choose(PortChoice{n, QString()}); });
    com_[n - 1] = action;
  }
  systemSeparator_ = addSeparator();
  otherSeparator_ = addSeparator();
  customEntry_ = addAction(QString());
  customEntry_->setObjectName(objname::kPortCustom);
  customEntry_->setCheckable(true);
  customEntry_->setVisible(false);
  connect(customEntry_, &QAction::triggered, this, [this] {
    // The path is read from the action when it is triggered, because updateChecks() replaces that
    // data as the settings change.
    choose(PortChoice{settings_.port().comPort, customEntry_->data().toString()});
  });
  other_ = addAction(QString());
  other_->setObjectName(objname::kPortOther);
  connect(other_, &QAction::triggered, this, [this] { askForDevicePath(); });
  simulated_ = addAction(QString());
  simulated_->setObjectName(objname::kPortSimulated);
  simulated_->setCheckable(true);
  connect(simulated_, &QAction::triggered, this, [this] {
    choose(PortChoice{settings_.port().comPort, SimulatedPortName()});
  });
  connect(this, &QMenu::aboutToShow, this, [this] { refreshSystemPorts(); });
  connect(&settings_, &LinkSettings::changed, this, [this] { updateChecks(); });
  // Must come after the entries are created: setLanguage() dereferences them and fills in the
  // texts left empty above.
  setLanguage(language);
  // No system entries exist yet, so a stored device other than the simulated one shows as the
  // custom entry until refreshSystemPorts() has run.
  updateChecks();
}

void PortMenu::setLanguage(Language language) {
  language_ = language;
  setTitle(UiText(TextId::MenuCommunicationPort, language));
  other_->setText(UiText(TextId::OtherPort, language));
  simulated_->setText(UiText(TextId::SimulatedRadio, language));
  customEntry_->setText(
      UiText(TextId::OtherPortChosen, language).arg(customEntry_->data().toString()));
  for (QAction* action : std::as_const(systemPorts_)) {
    // Only the placeholder for an empty port list is disabled; real ports keep the system's label
    // in every language.
    if (!action->isEnabled()) action->setText(UiText(TextId::NoSerialPorts, language));
  }
}

void PortMenu::choose(const PortChoice& choice) {
  settings_.setPort(choice);
  // A checkable entry toggles itself when chosen; the checks always follow the settings.
  updateChecks();
}

void PortMenu::askForDevicePath() {
  const std::optional<QString> path = prompter_.askText(
      parentWidget(), ProductName(), UiText(TextId::DevicePathPrompt, language_),
      settings_.port().device.isEmpty() ? QStringLiteral("/dev/") : settings_.port().device);
  if (!path) {
    updateChecks();
    return;
  }
  // Blanks around the path are dropped, so " /dev/ttyS4 " is stored as "/dev/ttyS4" and an answer
  // of blanks alone changes nothing.
  const QString device = path->trimmed();
  if (device.isEmpty()) {
    updateChecks();
    return;
  }
  choose(PortChoice{settings_.port().comPort, device});
}

void PortMenu::refreshSystemPorts() {
  for (QAction* action : std::as_const(systemPorts_)) {
    removeAction(action);
    // Deletion waits for the event loop, so an action is not destroyed while one of its own
    // signals is still being handled.
    action->deleteLater();
  }
  systemPorts_.clear();
  for (const SystemPort& port : OtherSystemPorts()) {
    auto* action = new QAction(port.label, this);
    action->setObjectName(objname::kPortSystem);
    action->setData(port.location);
    action->setCheckable(true);
    action->setToolTip(port.location);
    connect(action, &QAction::triggered, this, [this, location = port.location] {
      choose(PortChoice{settings_.port().comPort, location});
    });
    // Inserting before the lower separator keeps the ports in the order OtherSystemPorts() gave
    // them.
    insertAction(otherSeparator_, action);
    systemPorts_ << action;
  }
  if (systemPorts_.isEmpty()) {
    // The placeholder carries no data, so it can never match a device in updateChecks().
    auto* none = new QAction(UiText(TextId::NoSerialPorts, language_), this);
    none->setObjectName(objname::kPortSystem);
    none->setEnabled(false);
    insertAction(otherSeparator_, none);
    systemPorts_ << none;
  }
  updateChecks();
}

// With an empty device and comPort 2, only COM2 is checked; with device "/dev/ttyS4" no COM entry
// is, whatever comPort holds. setChecked() does not emit triggered, so this never leads back into
// choose().
void PortMenu::updateChecks() {
  const QString& device = settings_.port().device;
  for (int n = 1; n <= kOnBoardPorts; ++n)
    com_[n - 1]->setChecked(device.isEmpty() && settings_.port().comPort == n);
  bool listed = device.isEmpty() || device == SimulatedPortName();
  for (QAction* action : std::as_const(systemPorts_)) {
    const bool mine = !device.isEmpty() && action->data().toString() == device;
    action->setChecked(mine);
    listed = listed || mine;
  }
  simulated_->setChecked(device == SimulatedPortName());
  // A path typed under "Other port..." that the system does not list keeps an entry of its own.
  customEntry_->setVisible(!listed);
  customEntry_->setData(listed ? QString() : device);
  customEntry_->setText(UiText(TextId::OtherPortChosen, language_).arg(device));
  customEntry_->setChecked(!listed);
}

}  // namespace zr518
