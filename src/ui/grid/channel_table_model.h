// SPDX-License-Identifier: GPL-3.0-or-later
// The memory channel table as a Qt item model: 128 rows (channel 1..128) and the columns of
// grid_columns.h (channel number, RX, TX, Decode, Encode, TX Power, Scan, then the ones View > All
// Columns shows), every text derived from the image on demand.
#pragma once

#include <QAbstractTableModel>

#include "model/document.h"
#include "model/text_table.h"
#include "ui/grid/grid_columns.h"

namespace zr518 {

class ChannelTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  ChannelTableModel(Document& document, Language language, QObject* parent = nullptr);

  Document& document() const { return *document_; }
  Language language() const { return language_; }
  // Relabels the header and every row.
  void setLanguage(Language language);

  // The image changed behind the model's back: repaint every row, or one channel (1..128).
  void refreshAll();
  void refreshChannel(int channel);
  void refreshChannels(int first, int last);

  // Channel n is row n - 1; column indices are the grid's (GridColumn).
  static int channelOf(const QModelIndex& index) { return index.row() + 1; }
  QModelIndex cell(int channel, int column) const { return index(channel - 1, column); }
  // The text of a data cell (channel 1..128, a column from kColRx on) as the grid shows it.
  QString cellText(int channel, int column) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // An edit confirmed in a data cell, validated and written into the image at once:
  // columns 1 and 2 take the typed text; 3 and 4 a tone list position (int) or a tone text;
  // 5 and 6 the chosen text ("High" / "yes" in the model's language, anything else Low / no);
  // Name and Offset the typed text, the other extra columns the position of the choice in their
  // list (ChannelFieldChoices). Every edit but RX and TX is refused on an empty channel.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 Q_SIGNALS:
  // A typed frequency lay outside the band and has been replaced by the nearest allowed one.
  void frequencyOutOfRange();
  // setData changed the image.
  void imageEdited();

 private:
  Document* document_;
  Language language_;
};

}  // namespace zr518
