// The program's own toolbar and window icons, drawn as vectors so they stay sharp at any scale.
#pragma once

#include <QIcon>

namespace zr518 {

enum class ToolIcon { New, Open, Save, Copy, Paste, Clear, Read, Write, About, Application };

QIcon MakeIcon(ToolIcon which);

}  // namespace zr518
