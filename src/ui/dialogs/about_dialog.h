// SPDX-License-Identifier: GPL-3.0-or-later
// The About box frmAbout: product, version and release, with one OK button.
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
};

}  // namespace zr518
