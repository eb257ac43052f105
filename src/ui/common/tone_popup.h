// SPDX-License-Identifier: GPL-3.0-or-later
// The 265-entry tone lists open as a scrolling list of a few rows, not as a menu as tall as the
// screen (what the desktop styles do by default for a closed list).
#pragma once

#include <QComboBox>

#include "model/text_table.h"

namespace zr518 {

inline constexpr int kTonePopupRows = 16;

// Turns the style's menu-like popup off (it ignores maxVisibleItems) and sizes the list by a
// few characters instead of measuring all 265 texts, which would cost start-up and every
// opening of the grid's tone editor a visible moment.
void UseScrollingPopup(QComboBox* list);

// Fills a list with the 265 tone texts in the language (entry 0 "None"), opening as above.
void FillToneList(QComboBox* list, Language language);

}  // namespace zr518
