// SPDX-License-Identifier: GPL-3.0-or-later
// The VFO edit dialog frmVfoEdit: the whole VFO record, including what the VFO row does not show
// (power, W/N, option, VOX, BCL). Nothing reaches the image before OK.
#pragma once

#include <QDialog>
#include <memory>

#include "model/document.h"
#include "model/text_table.h"

namespace zr518 {

class Prompter;

class VfoEditDialog : public QDialog {
  Q_OBJECT

 public:
  // Messages go through prompter. After OK the caller redraws its views from the image.
  VfoEditDialog(Document& document, Prompter& prompter, Language language,
                QWidget* parent = nullptr);
  ~VfoEditDialog() override;

  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Private;
  std::unique_ptr<Private> d_;
};

}  // namespace zr518
