// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/startup.h"

#include <optional>

#include "model/band_setup.h"
#include "model/settings_record.h"
#include "ui/common/prompter.h"
#include "ui/common/window_texts.h"
#include "ui/main/main_window.h"

namespace zr518 {

// Turns the remembered settings into a prepared document and a window built on it. The codes and
// the limits are put in place first and newDocument runs last, because the image it makes belongs
// to the band just set. Faults found while loading stay in the load result until the window
// exists, since the warning needs it as its parent.
void ApplySettingsToDocument(const ShellSettings& settings, Document& document) {
  Settings(document.image()).setModelCodeByte(settings.modelCode);
  Settings(document.image()).setBandCode(settings.bandCode);
  // A code without limits leaves the document's earlier limits in force.
  if (const std::optional<BandLimits> limits = BandLimitsForCode(settings.bandCode)) {
    document.setBandLimits(*limits);
  }
  document.checkModelBlock();
  document.newDocument();
}

std::unique_ptr<MainWindow> StartMainWindow(Document& document, Prompter& prompter,
                                            TransportFactory transports) {
  const SettingsLoad loaded = SettingsStore::load();
  ApplySettingsToDocument(loaded.settings, document);
  auto window =
      std::make_unique<MainWindow>(document, prompter, std::move(transports), loaded.settings);
  if (!loaded.faults.empty()) {
    // Each unusable value already has its default, so the window is complete; the user only
    // learns what was replaced.
    prompter.ask(window.get(),
                 Prompt{QMessageBox::Warning, ProductName(),
                        SettingsStore::describe(loaded.faults, loaded.settings.language),
                        QMessageBox::Ok, QMessageBox::Ok});
  }
  return window;
}

}  // namespace zr518
