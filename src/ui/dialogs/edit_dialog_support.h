// SPDX-License-Identifier: GPL-3.0-or-later
// What the channel and VFO edit dialogs share besides dialog_support.h: a button caption as their
// window caption, the frequency boxes' set-up and reading a box's frequency.
#pragma once

#include <QString>

#include "model/codes.h"

class QLineEdit;

namespace zr518 {

// A button caption as a window caption: "Channel E&dit" -> "Channel Edit", "信道编辑(&d)" ->
// "信道编辑".
QString WithoutMnemonic(const QString& caption);

// A frequency box: right-aligned, wide enough for "000.00000", no edit menu, no drag and drop,
// no input method (only what the box's key rule lets through reaches the text).
void SetUpFrequencyBox(QLineEdit* box);

// The frequency a box shows, digit for digit (its text has been checked or came from the image).
Freq BoxFrequency(const QLineEdit* box);

}  // namespace zr518
