// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the program: the remembered settings prepare the document (model, band, limits,
// the default image of that band) before the main window is built on it, and a stored value
// that could not be used is reported once the window exists.
#pragma once

#include <memory>

#include "link/byte_transport.h"
#include "model/document.h"
#include "ui/common/settings_store.h"

namespace zr518 {

class MainWindow;
class Prompter;

// Writes the model digit and band code into the image, sets the band's limits and makes the
// default image of that band, so no view ever sees an image of another band than the limits.
void ApplySettingsToDocument(const ShellSettings& settings, Document& document);

// Reads the settings, prepares the document with them, builds the main window and reports the
// stored values that were replaced by their defaults. The document and the prompter outlive
// the window.
std::unique_ptr<MainWindow> StartMainWindow(Document& document, Prompter& prompter,
                                            TransportFactory transports);

}  // namespace zr518
