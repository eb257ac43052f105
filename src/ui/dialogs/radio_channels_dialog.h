// SPDX-License-Identifier: GPL-3.0-or-later
// The broadcast radio channels dialog frmRadio: the 25 preset channels of the FM receiver in a
// small grid with a floating editor, and the current channel; stored on OK.
#pragma once

#include <QDialog>

#include "edit/broadcast_channels.h"
#include "model/document.h"
#include "model/text_table.h"

class QComboBox;
class QTableWidget;

namespace zr518 {

class CellValueEditor;
class Prompter;

class RadioChannelsDialog : public QDialog {
  Q_OBJECT

 public:
  // Shows the channels of the image; only OK writes them back.
  RadioChannelsDialog(Document& document, Prompter& prompter, Language language,
                      QWidget* parent = nullptr);

  // The channel whose cell the editor is open on (0..24), or -1.
  int editedChannel() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The frequency column's editor: digits and the point, a warning when clamped.
  void buildCellEditor();
  // The typed text into the channel's cell, with a warning when it had to be clamped.
  void takeFrequency(int channel, const QString& typed);
  void showChannel(int channel);
  void store();

  Document& document_;
  Prompter& prompter_;
  Language language_;
  BroadcastChannels channels_;

  QComboBox* currentChannel_ = nullptr;
  QTableWidget* grid_ = nullptr;
  CellValueEditor* cellEditor_ = nullptr;
};

}  // namespace zr518
