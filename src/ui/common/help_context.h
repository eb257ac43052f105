// SPDX-License-Identifier: GPL-3.0-or-later
// The help context of every control and menu entry that has a topic in the manual. F1 opens the
// topic of the focused control or of the hovered menu entry; the numbers are the ones the radio's
// documentation has always used, so they stay as they are.
#pragma once

#include <QObject>
#include <QVariant>

namespace zr518 {

enum class HelpContext : int {
  None = 0,

  FileMenu = 2,
  FileNew = 2100,
  FileOpen = 2200,
  FileSave = 2300,
  FileSaveAs = 2400,
  FileExit = 2600,
  ModelMenu = 3,
  ModelInfo = 3100,
  EditMenu = 4,
  OptionalFeatures = 4100,
  DeviationWindow = 4200,  // a service window, like the memory map
  BroadcastRadio = 4300,
  EmbeddedMessage = 4400,
  ProgramMenu = 5,
  ProgramBackUps = 5400,  // Program > Back-ups... and its window
  ProgramRead = 5100,
  ProgramWrite = 5200,
  FleetWrite = 5300,  // the Fleet Write window, whichever control has the focus
  PortMenu = 6,
  LanguageMenu = 7,

  ChannelCopy = 1001,
  ChannelPaste = 1002,
  ChannelClear = 1003,
  ChannelDelete = 1004,
  ChannelInsert = 1005,

  VfoReceiveFrequency = 7001,
  VfoStep = 7002,
  VfoOffset = 7003,
  VfoDuplex = 7004,
  VfoDecode = 7005,

  GridReceiveFrequency = 7007,
  GridTransmitFrequency = 7008,
  GridDecode = 7009,
  GridEncode = 7010,
  GridTxPower = 7011,
  GridScan = 7012,
  GridAllColumns = 7013,  // the columns View > All Columns adds, and the View menu

  // The edit dialogs: one topic each, whichever control has the focus.
  ChannelEditDialog = 8100,
  VfoEditDialog = 8200,
  MemoryMapWindow = 8700,
};

// The grid column's context (columns 1..6, and one for every column beyond them); the number
// column has none of its own and shares the receive frequency's.
constexpr HelpContext GridColumnHelp(int column) {
  if (column > 6) return HelpContext::GridAllColumns;
  if (column < 1) return HelpContext::GridReceiveFrequency;
  return static_cast<HelpContext>(static_cast<int>(HelpContext::GridReceiveFrequency) + column - 1);
}

// Controls and menu entries carry their context as a property, so F1 finds it on whatever has
// the focus.
inline constexpr char kHelpContextProperty[] = "helpContext";

inline void SetHelpContext(QObject* object, HelpContext context) {
  object->setProperty(kHelpContextProperty, static_cast<int>(context));
}

// The context the object carries, or None.
inline HelpContext HelpContextOf(const QObject* object) {
  const QVariant value = object->property(kHelpContextProperty);
  return value.isValid() ? static_cast<HelpContext>(value.toInt()) : HelpContext::None;
}

}  // namespace zr518
