// SPDX-License-Identifier: GPL-3.0-or-later
// The two ways the keyboard and the mouse work in the window. Classic keeps the keys and clicks
// the radio's owners know (Ctrl+X exits, a click on a cell opens its editor, Enter moves right);
// Standard follows spreadsheets and today's desktops (Ctrl+X cuts, Delete clears, a click
// selects and a double click, F2 or Enter edits, Enter moves down, Tab moves right).
#pragma once

namespace zr518 {

enum class InputScheme { Classic, Standard };

}  // namespace zr518
