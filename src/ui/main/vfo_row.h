// SPDX-License-Identifier: GPL-3.0-or-later
// The VFO row of the main window: receive frequency, step, offset, duplex, decode and encode,
// each stored into the VFO record as soon as it is confirmed or chosen.
#pragma once

#include <QGroupBox>
#include <memory>

#include "model/document.h"
#include "model/text_table.h"
#include "ui/common/help_context.h"

namespace zr518 {

class Prompter;

class VfoRow : public QGroupBox {
  Q_OBJECT

 public:
  // Object names (object_names.h): the row kVfoRow, its children kVfoReceiveFrequency, kVfoStep,
  // kVfoOffset, kVfoDuplex, kVfoDecode, kVfoEncode, the captions kVfoLabelPrefix + 0..5 and the
  // "&More" button kVfoMoreButton (moreRequested).
  // The constructor only shows the record; refreshFromImage checks and stores it.
  // The out-of-range warning goes through the prompter; both outlive the row.
  VfoRow(Document& document, Prompter& prompter, Language language, QWidget* parent = nullptr);
  ~VfoRow() override;

  void setLanguage(Language language);
  // Shows the VFO record; the step list re-validates and re-stores both frequencies.
  void refreshFromImage();
  // Validates an open frequency box (as its focus loss would).
  void commitPendingEdit();
  // Help context of the focused control, None when none of the row has the focus.
  HelpContext helpContext() const;

 Q_SIGNALS:
  void imageEdited();
  void moreRequested();

 private:
  class Private;
  std::unique_ptr<Private> d_;
};

}  // namespace zr518
