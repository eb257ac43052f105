// SPDX-License-Identifier: GPL-3.0-or-later
// The columns of the channel grid and the channel field each data column edits. The first seven
// are the grid every owner sees; View > All Columns shows the rest.
#pragma once

#include <iterator>

#include "edit/channel_rules.h"

namespace zr518 {

enum GridColumn : int {
  kColChannel = 0,
  kColRx,
  kColTx,
  kColDecode,
  kColEncode,
  kColPower,
  kColScan,
  // View > All Columns.
  kColName,
  kColDuplex,
  kColOffset,
  kColBandwidth,
  kColOption,
  kColBcl,
  kColVox,
  kColTxStop,
};
inline constexpr int kGridColumns = kColTxStop + 1;
inline constexpr int kBasicGridColumns = kColScan + 1;

// The field a data column (kColRx..kColTxStop) shows and edits.
constexpr ChannelField FieldOfColumn(int column) {
  constexpr ChannelField kFields[] = {
      ChannelField::RxFreq, ChannelField::RxFreq,  ChannelField::TxFreq,    ChannelField::Decode,
      ChannelField::Encode, ChannelField::TxPower, ChannelField::Scan,      ChannelField::Name,
      ChannelField::Duplex, ChannelField::Offset,  ChannelField::Bandwidth, ChannelField::Option,
      ChannelField::Bcl,    ChannelField::Vox,     ChannelField::TxStop};
  static_assert(std::size(kFields) == kGridColumns);
  return column >= 0 && column < kGridColumns ? kFields[column] : ChannelField::RxFreq;
}

// A column beyond the basic seven.
constexpr bool IsExtraColumn(int column) {
  return column >= kBasicGridColumns && column < kGridColumns;
}

}  // namespace zr518
