// SPDX-License-Identifier: GPL-3.0-or-later
// The controls the channel and VFO edit dialogs share (tones, power, W/N, option, the hidden beat
// shift, VOX, BCL): built into a grid the dialog owns, row by row, so each dialog places its own
// rows between them; shown from and read back into the dialog's record the same way for both.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QList>
#include <algorithm>

#include "edit/channel_dialog_rules.h"
#include "model/channel_table.h"
#include "model/settings_record.h"
#include "model/text_table.h"

class QGridLayout;
class QLabel;

namespace zr518 {

// The object names a dialog gives its shared controls.
struct ChannelSettingsNames {
  const char* decode;
  const char* encode;
  const char* txPower;
  const char* wideNarrow;
  const char* option;
  const char* beatShift;
  const char* vox;
  const char* bcl;
};

class ChannelSettingsPanel {
 public:
  // The controls are made as children of dialog, which also watches their events.
  ChannelSettingsPanel(QWidget* dialog, Language language, const ChannelSettingsNames& names);

  // The shared rows, a label and its list at column 0 and another pair at column 2.
  void addToneRow(QGridLayout* grid, int row);    // Decode, Encode
  void addPowerRow(QGridLayout* grid, int row);   // TX Power, W/N
  void addOptionRow(QGridLayout* grid, int row);  // Option, the beat shift (hidden)
  // VOX and BCL side by side, each spanning columnSpan columns from column 0.
  void addVoxBclRow(QGridLayout* grid, int row, int columnSpan);

  // For the dialog's own rows: a caption with its buddy at the next column, a list, a check box
  // made like the shared ones (and counted among controls()).
  QLabel* addLabel(QGridLayout* grid, TextId caption, QWidget* buddy, int row, int column);
  QComboBox* addList(QGridLayout* grid, const char* name, TextId caption, int row, int column,
                     QLabel** label = nullptr);
  QCheckBox* addCheck(QGridLayout* grid, const char* name, TextId caption, int row, int column,
                      int columnSpan = 1);

  // Every list and check box made here, in the order made.
  const QList<QWidget*>& controls() const { return controls_; }
  // Every shared list without a choice (an empty channel shows nothing chosen).
  void clearLists();

  // The record's settings the shared controls show and read back, so what a control writes is
  // decided here alone.
  void show(const RecordSettings& s) {
    decode->setCurrentIndex(s.decode);
    encode->setCurrentIndex(s.encode);
    txPower->setCurrentIndex(static_cast<int>(s.txPower));
    wideNarrow->setCurrentIndex(s.narrow ? 1 : 0);
    beatShift->setCurrentIndex(s.beatShift ? 1 : 0);
    option->setCurrentIndex(static_cast<int>(s.option));
    vox->setChecked(s.vox);
    bcl->setChecked(s.bcl);
  }
  void read(RecordSettings& s) const {
    s.decode = std::max(0, decode->currentIndex());
    s.encode = std::max(0, encode->currentIndex());
    // Nothing chosen (an empty channel given no frequency) stores a new channel's power.
    s.txPower =
        txPower->currentIndex() < 0 ? TxPower::High : static_cast<TxPower>(txPower->currentIndex());
    s.narrow = wideNarrow->currentIndex() == 1;
    s.beatShift = beatShift->currentIndex() == 1;
    s.option = static_cast<ChannelOption>(std::max(0, option->currentIndex()));
    s.vox = vox->isChecked();
    s.bcl = bcl->isChecked();
  }

  QComboBox* decode = nullptr;
  QComboBox* encode = nullptr;
  QComboBox* txPower = nullptr;
  QComboBox* wideNarrow = nullptr;
  QComboBox* option = nullptr;
  QComboBox* beatShift = nullptr;
  QCheckBox* vox = nullptr;
  QCheckBox* bcl = nullptr;

 private:
  QWidget* dialog_;
  Language language_;
  ChannelSettingsNames names_;
  QList<QWidget*> controls_;
};

}  // namespace zr518
