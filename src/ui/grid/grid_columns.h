// SPDX-License-Identifier: GPL-3.0-or-later
// The columns of the channel grid and the channel field each data column edits.
#pragma once

#include "edit/channel_rules.h"

namespace zr518 {

enum GridColumn : int {
  kColChannel = 0,
  kColRx,
  kColTx,
  kColDecode,
  kColEncode,
  kColPower,
  kColScan
};
inline constexpr int kGridColumns = 7;

// The field a data column (kColRx..kColScan) shows and edits.
constexpr ChannelField FieldOfColumn(int column) {
  switch (column) {
    case kColTx:
      return ChannelField::TxFreq;
    case kColDecode:
      return ChannelField::Decode;
    case kColEncode:
      return ChannelField::Encode;
    case kColPower:
      return ChannelField::TxPower;
    case kColScan:
      return ChannelField::Scan;
    default:
      return ChannelField::RxFreq;
  }
}

}  // namespace zr518
