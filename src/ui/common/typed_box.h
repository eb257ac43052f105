// SPDX-License-Identifier: GPL-3.0-or-later
// Text boxes whose text arrives only through their owner's key rule, and the keys such rules
// leave alone.
#pragma once

class QKeyEvent;
class QLineEdit;

namespace zr518 {

// Return or the keypad's Enter.
bool IsEnterKey(const QKeyEvent* event);

// Backspace, Delete and the caret keys Left, Right, Home and End, whatever the modifiers: the
// box's own editing, which a key rule lets through.
bool IsCaretOrDeleteKey(const QKeyEvent* event);

// Only key presses put text in the box: no edit menu, no drops, no input method composing, and
// no middle-button paste of the selection (the box's press, release and double click of that
// button are swallowed).
void MakeTypedOnly(QLineEdit* box);

}  // namespace zr518
