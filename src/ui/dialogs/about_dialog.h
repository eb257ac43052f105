// SPDX-License-Identifier: GPL-3.0-or-later
// The About box frmAbout: product, version and release, the copyright, licence and no-warranty
// notice an interactive free program owes its user, and one OK button.
#pragma once

#include <QDialog>

#include "model/text_table.h"

namespace zr518 {

class AboutDialog : public QDialog {
  Q_OBJECT

 public:
  AboutDialog(Language language, QWidget* parent = nullptr);

  // The label's text, line by line.
  static QString aboutText(Language language);
  // The object name of the notice's label.
  static constexpr char kLicenceObjectName[] = "lblLicence";

  // The legal notice below it: copyright, licence, no warranty and where the licence can be read.
  static QString licenceText(Language language);
};

}  // namespace zr518
