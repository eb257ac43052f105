// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/channel_settings_panel.h"

#include <QGridLayout>
#include <QLabel>

#include "ui/common/tone_popup.h"
#include "ui/common/window_texts.h"

namespace zr518 {

// Builds the lists and check boxes that a channel form is made of and keeps track of them for the
// dialog. Each row method creates its controls through addList or addCheck, which name them, give
// them the dialog as event filter and add them to controls_, and then stores them in the public
// pointers. Those pointers are null until their row is added, so all four rows must be added
// before clearLists, show or read is used. The order of the items in each list is part of the
// data, because show and read exchange list positions with the record.
ChannelSettingsPanel::ChannelSettingsPanel(QWidget* dialog, Language language,
                                           const ChannelSettingsNames& names)
    : dialog_(dialog), language_(language), names_(names) {}

// Takes two cells, the caption at column and the buddy at column + 1, so pairs in one row must
// start at least two columns apart.
QLabel* ChannelSettingsPanel::addLabel(QGridLayout* grid, TextId caption, QWidget* buddy, int row,
                                       int column) {
  auto* label = new QLabel(UiText(caption, language_), dialog_);
  label->setBuddy(buddy);
  grid->addWidget(label, row, column);
  grid->addWidget(buddy, row, column + 1);
  return label;
}

// The label is handed out only when asked for, for a caller that has to change or hide it later.
QComboBox* ChannelSettingsPanel::addList(QGridLayout* grid, const char* name, TextId caption,
                                         int row, int column, QLabel** label) {
  auto* list = new QComboBox(dialog_);
  list->setObjectName(QLatin1String(name));
  list->setContextMenuPolicy(Qt::PreventContextMenu);
  list->installEventFilter(dialog_);
  QLabel* shown = addLabel(grid, caption, list, row, column);
  if (label != nullptr) *label = shown;
  controls_ << list;
  return list;
}

QCheckBox* ChannelSettingsPanel::addCheck(QGridLayout* grid, const char* name, TextId caption,
                                          int row, int column, int columnSpan) {
  auto* check = new QCheckBox(UiText(caption, language_), dialog_);
  check->setObjectName(QLatin1String(name));
  check->installEventFilter(dialog_);
  grid->addWidget(check, row, column, 1, columnSpan);
  controls_ << check;
  return check;
}

void ChannelSettingsPanel::addToneRow(QGridLayout* grid, int row) {
  decode = addList(grid, names_.decode, TextId::Decode, row, 0);
  encode = addList(grid, names_.encode, TextId::Encode, row, 2);
  // The position in the tone list is itself the stored decode or encode value, so both lists are
  // filled by the same function.
  FillToneList(decode, language_);
  FillToneList(encode, language_);
}

void ChannelSettingsPanel::addPowerRow(QGridLayout* grid, int row) {
  txPower = addList(grid, names_.txPower, TextId::TxPower, row, 0);
  // The items must stay in the order of the TxPower values, as read casts the position straight to
  // that type: choosing the third item gives position 2.
  txPower->addItems({UiText(TextId::Low, language_), UiText(TextId::Mid, language_),
                     UiText(TextId::High, language_)});
  wideNarrow = addList(grid, names_.wideNarrow, TextId::WideNarrow, row, 2);
  wideNarrow->addItems({UiText(TextId::Wide, language_), UiText(TextId::Narrow, language_)});
}

void ChannelSettingsPanel::addOptionRow(QGridLayout* grid, int row) {
  option = addList(grid, names_.option, TextId::Option, row, 0);
  // Same rule as for the power: the position is cast to ChannelOption. In the W/N and beat shift
  // lists position 1 is the one read as true.
  option->addItems({UiText(TextId::Off, language_), UiText(TextId::Compand, language_),
                    UiText(TextId::Scramble, language_)});
  QLabel* beatShiftLabel = nullptr;
  beatShift = addList(grid, names_.beatShift, TextId::BeatShift, row, 2, &beatShiftLabel);
  beatShift->addItems({UiText(TextId::Off, language_), UiText(TextId::On, language_)});
  // The radio has no use for the beat shift of a channel or the VFO: kept and written, never
  // shown.
  beatShift->hide();
  beatShiftLabel->hide();
}

// BCL starts where VOX ends: a columnSpan of 2 puts VOX in columns 0 and 1 and BCL in columns 2
// and 3.
void ChannelSettingsPanel::addVoxBclRow(QGridLayout* grid, int row, int columnSpan) {
  vox = addCheck(grid, names_.vox, TextId::Vox, row, 0, columnSpan);
  bcl = addCheck(grid, names_.bcl, TextId::Bcl, row, columnSpan, columnSpan);
}

// Position -1 means no choice. If it is never changed, read turns it into position 0 for the tones
// and the option, false for W/N and beat shift, and high power. The check boxes are not touched.
void ChannelSettingsPanel::clearLists() {
  for (QComboBox* list : {decode, encode, txPower, wideNarrow, option, beatShift})
    list->setCurrentIndex(-1);
}

}  // namespace zr518
