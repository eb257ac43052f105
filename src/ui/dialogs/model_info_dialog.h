// SPDX-License-Identifier: GPL-3.0-or-later
// The model information dialog frmModelInfo: the radio variant and band of the document. OK asks
// before it changes anything, offers to save unsaved work, then applies the band change.
#pragma once

#include <QDialog>
#include <functional>

#include "model/band_setup.h"
#include "model/document.h"
#include "model/text_table.h"

class QComboBox;

namespace zr518 {

class Prompter;

class ModelInfoDialog : public QDialog {
  Q_OBJECT

 public:
  // keepUnsavedWork runs once the change is confirmed, before it is made: it offers to save a
  // modified document and returns false when the user would rather keep things as they are.
  ModelInfoDialog(Document& document, Prompter& prompter, Language language,
                  std::function<bool()> keepUnsavedWork, QWidget* parent = nullptr);

  // The limits OK would apply now (the boxes of custom limits are never shown).
  BandLimits limits() const { return limits_; }
  // True once OK has changed the document.
  bool changed() const { return changed_; }

 private:
  void onEntryChosen(int entry);
  void confirm();

  Document& document_;
  Prompter& prompter_;
  Language language_;
  std::function<bool()> keepUnsavedWork_;
  QComboBox* modelType_ = nullptr;
  BandLimits limits_;
  int openedEntry_ = 0;
  BandLimits openedLimits_;
  bool changed_ = false;
};

}  // namespace zr518
