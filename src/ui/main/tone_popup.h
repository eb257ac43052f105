// The 265-entry tone lists open as a scrolling list of a few rows, not as a menu as tall as the
// screen (what the desktop styles do by default for a closed list).
#pragma once

#include <QComboBox>

namespace zr518 {

inline constexpr int kTonePopupRows = 16;

inline void UseScrollingPopup(QComboBox* list) {
  // The style's menu-like popup ignores maxVisibleItems; this property turns it off.
  list->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
  list->setMaxVisibleItems(kTonePopupRows);
}

}  // namespace zr518
