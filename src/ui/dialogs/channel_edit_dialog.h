// SPDX-License-Identifier: GPL-3.0-or-later
// The channel edit dialog frmMrEdit: one memory channel as a form (frequencies, tones, power,
// W/N, option, VOX, BCL, scan, Tx stop, name). Nothing reaches the image before OK.
#pragma once

#include <QDialog>
#include <memory>

#include "model/document.h"
#include "model/text_table.h"

namespace zr518 {

class Prompter;

class ChannelEditDialog : public QDialog {
  Q_OBJECT

 public:
  // Edits channel 1..128 (anything else edits channel 1). Messages go through prompter.
  ChannelEditDialog(Document& document, Prompter& prompter, int channel, Language language,
                    QWidget* parent = nullptr);
  ~ChannelEditDialog() override;

  int channel() const;

  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Private;
  std::unique_ptr<Private> d_;
};

}  // namespace zr518
