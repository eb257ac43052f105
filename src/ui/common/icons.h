// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own toolbar and window icons, drawn as vectors so they stay sharp at any scale.
#pragma once

#include <QIcon>
#include <QRectF>

class QPainter;

namespace zr518 {

enum class ToolIcon { New, Open, Save, Copy, Paste, Clear, Read, Write, About, Application };

QIcon MakeIcon(ToolIcon which);

// Paints the icon into the largest square centred in target; the icon theme's files
// (packaging/render_icons) are made with it, so they show the window's own picture.
void PaintIcon(QPainter& painter, ToolIcon which, const QRectF& target,
               QIcon::Mode mode = QIcon::Normal);

}  // namespace zr518
