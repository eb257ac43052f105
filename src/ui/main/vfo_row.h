// The VFO row of the main window: receive frequency, step, offset, duplex, decode and encode,
// each stored into the VFO record as soon as it is confirmed or chosen.
#pragma once

#include <QGroupBox>
#include <functional>
#include <memory>

#include "model/document.h"
#include "model/text_table.h"

namespace zr518 {

class VfoRow : public QGroupBox {
  Q_OBJECT

 public:
  // Object names (object_names.h): the row kVfoRow, its children kVfoReceiveFrequency, kVfoStep,
  // kVfoOffset, kVfoDuplex, kVfoDecode, kVfoEncode, the captions kVfoLabelPrefix + 0..5 and the
  // "&More" button kVfoMoreButton (moreRequested).
  // The constructor only shows the record; refreshFromImage checks and stores it.
  VfoRow(Document& document, Language language, QWidget* parent = nullptr);
  ~VfoRow() override;

  void setLanguage(Language language);
  // Shows the VFO record; the step list re-validates and re-stores both frequencies.
  void refreshFromImage();
  // Validates an open frequency box (as its focus loss would).
  void commitPendingEdit();
  // Help context of the focused control (7001..7005), 0 when none has the focus.
  int helpContext() const;

  // Replaces the out-of-range message box (text 1229, warning icon, title "ZR518"); for tests.
  void setWarningHandler(std::function<void(const QString&)> warn);
  // "&More" stays disabled until there is a VFO dialog to open.
  void setMoreEnabled(bool enabled);

 Q_SIGNALS:
  void imageEdited();
  void moreRequested();

 private:
  class Private;
  std::unique_ptr<Private> d_;
};

}  // namespace zr518
