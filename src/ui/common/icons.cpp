// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace zr518 {
namespace {

// Drawing happens on a 24 x 24 grid scaled to whatever size Qt asks for.
constexpr qreal kGrid = 24.0;

// PaletteFor() fills this by position, so a reordered field would silently swap colours.
struct Palette {
  QColor ink;      // outlines
  QColor paper;    // page fills
  QColor accent;   // arrows, folder, highlights
  QColor accent2;  // second colour (radio body, eraser band)
};

// Only Disabled has its own greys; Normal, Active and Selected look alike. The disabled ink's red
// value of 150 is also what the Paste icon tests for, so change the two together.
Palette PaletteFor(QIcon::Mode mode) {
  if (mode == QIcon::Disabled) {
    return {QColor(150, 150, 150), QColor(236, 236, 236), QColor(175, 175, 175),
            QColor(190, 190, 190)};
  }
  return {QColor(45, 55, 72), QColor(255, 255, 255), QColor(32, 120, 210), QColor(225, 90, 60)};
}

// The width is in grid units and scales with the icon: 1.4 becomes 2.8 pixels on a 48-pixel icon.
QPen Outline(const Palette& p, qreal width = 1.4) {
  QPen pen(p.ink, width);
  pen.setJoinStyle(Qt::RoundJoin);
  pen.setCapStyle(Qt::RoundCap);
  return pen;
}

// The outline cuts off the top right corner by the fold, so r has to be larger than 5 units each
// way. The painter is left with the outline pen and no brush, and callers set their own pen before
// drawing on the page.
void Page(QPainter& g, const Palette& p, QRectF r) {
  const qreal fold = 5;
  QPainterPath path;
  path.moveTo(r.left(), r.top());
  path.lineTo(r.right() - fold, r.top());
  path.lineTo(r.right(), r.top() + fold);
  path.lineTo(r.right(), r.bottom());
  path.lineTo(r.left(), r.bottom());
  path.closeSubpath();
  g.setPen(Outline(p));
  g.setBrush(p.paper);
  g.drawPath(path);
  QPainterPath corner;
  corner.moveTo(r.right() - fold, r.top());
  corner.lineTo(r.right() - fold, r.top() + fold);
  corner.lineTo(r.right(), r.top() + fold);
  g.setBrush(Qt::NoBrush);
  g.drawPath(corner);
}

// The points must differ, because the direction is divided by its length. From (9, 11) to (13.2,
// 11), u is (1, 0) and n is (0, 1), so the head's strokes end at (9.2, 14.5) and (9.2, 7.5).
void Arrow(QPainter& g, const Palette& p, QPointF from, QPointF to) {
  QPen pen(p.accent, 2.2);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  g.setPen(pen);
  g.drawLine(from, to);
  const QPointF d = to - from;
  const qreal len = std::hypot(d.x(), d.y());
  const QPointF u = d / len;
  const QPointF n(-u.y(), u.x());
  g.drawLine(to, to - u * 4 + n * 3.5);
  g.drawLine(to, to - u * 4 - n * 3.5);
}

// A handheld radio: body, antenna, speaker grille and display.
void Radio(QPainter& g, const Palette& p, QRectF body) {
  g.setPen(Outline(p));
  g.setBrush(p.accent2);
  // The antenna rises 6 units above the body, so callers leave that room: a body with its top at 9
  // has its antenna from 3 to 9.
  g.drawRect(QRectF(body.left() + 1.5, body.top() - 6, 2.2, 6));
  g.setBrush(QColor(p.ink).lighter(160));
  g.drawRoundedRect(body, 2, 2);
  g.setBrush(p.paper);
  g.drawRect(QRectF(body.left() + 1.5, body.top() + 2, body.width() - 3, 3.5));
  g.setPen(QPen(p.paper, 1));
  // The grille lines lie 8, 10.2 and 12.4 units below the body's top, so a body needs to be taller
  // than that.
  for (int i = 0; i < 3; ++i) {
    const qreal y = body.top() + 8 + i * 2.2;
    g.drawLine(QPointF(body.left() + 2, y), QPointF(body.right() - 2, y));
  }
}

// The stand reaches 2.5 units below the given rectangle: a screen from 7.5 to 14.5 has its foot at
// 17.
void Computer(QPainter& g, const Palette& p, QRectF screen) {
  g.setPen(Outline(p));
  g.setBrush(p.paper);
  g.drawRoundedRect(screen, 1.5, 1.5);
  g.drawLine(QPointF(screen.center().x(), screen.bottom()),
             QPointF(screen.center().x(), screen.bottom() + 2.5));
  g.drawLine(QPointF(screen.center().x() - 3.5, screen.bottom() + 2.5),
             QPointF(screen.center().x() + 3.5, screen.bottom() + 2.5));
}

// The cases paint back to front, and each sets the pen and brush it needs, because the helpers
// leave theirs behind. There is no default, so a compiler can warn when a new ToolIcon has no
// case; such an icon would stay blank.
void Draw(QPainter& g, ToolIcon which, const Palette& p) {
  switch (which) {
    case ToolIcon::New: {
      Page(g, p, QRectF(5, 2.5, 14, 19));
      g.setPen(QPen(p.accent, 2, Qt::SolidLine, Qt::RoundCap));
      g.drawLine(QPointF(12, 10), QPointF(12, 17));
      g.drawLine(QPointF(8.5, 13.5), QPointF(15.5, 13.5));
      break;
    }
    case ToolIcon::Open: {
      g.setPen(Outline(p));
      g.setBrush(p.accent.lighter(130));
      QPainterPath back;
      back.moveTo(2.5, 5);
      back.lineTo(9, 5);
      back.lineTo(11, 7.5);
      back.lineTo(20, 7.5);
      back.lineTo(20, 19.5);
      back.lineTo(2.5, 19.5);
      back.closeSubpath();
      g.drawPath(back);
      g.setBrush(p.accent);
      QPainterPath front;
      front.moveTo(2.5, 19.5);
      front.lineTo(6, 11);
      front.lineTo(22.5, 11);
      front.lineTo(20, 19.5);
      front.closeSubpath();
      g.drawPath(front);
      break;
    }
    case ToolIcon::Save: {
      g.setPen(Outline(p));
      g.setBrush(p.accent);
      QPainterPath disk;
      disk.moveTo(3, 3);
      disk.lineTo(18, 3);
      disk.lineTo(21, 6);
      disk.lineTo(21, 21);
      disk.lineTo(3, 21);
      disk.closeSubpath();
      g.drawPath(disk);
      g.setBrush(p.paper);
      g.drawRect(QRectF(7, 3, 9, 6));
      g.drawRect(QRectF(6, 13, 12, 8));
      g.setBrush(p.ink);
      g.drawRect(QRectF(12.5, 4.2, 2, 3.5));
      break;
    }
    case ToolIcon::Copy: {
      Page(g, p, QRectF(3, 2.5, 12, 15));
      // The second page is drawn later and filled, so it hides the part of the first one beneath
      // it.
      Page(g, p, QRectF(9, 7, 12, 15));
      g.setPen(QPen(p.accent, 1.3));
      for (int i = 0; i < 3; ++i)
        g.drawLine(QPointF(11.5, 13 + i * 2.6), QPointF(18, 13 + i * 2.6));
      break;
    }
    case ToolIcon::Paste: {
      g.setPen(Outline(p));
      g.setBrush(QColor(196, 150, 90));
      // The board's brown is not in the palette, so a disabled icon is recognised by its ink and
      // given the grey accent2 instead.
      if (p.ink.red() == 150) g.setBrush(p.accent2);
      g.drawRoundedRect(QRectF(3.5, 4, 14, 17.5), 1.5, 1.5);
      g.setBrush(p.ink);
      g.drawRoundedRect(QRectF(7.5, 2.2, 6, 3.6), 1, 1);
      Page(g, p, QRectF(10, 9, 11, 13));
      g.setPen(QPen(p.accent, 1.3));
      for (int i = 0; i < 3; ++i)
        g.drawLine(QPointF(12.3, 13.5 + i * 2.5), QPointF(18.5, 13.5 + i * 2.5));
      break;
    }
    case ToolIcon::Clear: {
      // The eraser is drawn around the origin, moved to the grid's centre and then tilted. Without
      // the restore, the line beneath it would be moved and tilted too.
      g.save();
      g.translate(12, 12);
      g.rotate(-40);
      g.setPen(Outline(p));
      g.setBrush(p.paper);
      g.drawRoundedRect(QRectF(-9, -4.5, 18, 9), 2, 2);
      g.setBrush(p.accent2);
      g.drawRoundedRect(QRectF(-9, -4.5, 7, 9), 2, 2);
      g.restore();
      g.setPen(QPen(p.ink, 1.2, Qt::SolidLine, Qt::RoundCap));
      g.drawLine(QPointF(10, 21.5), QPointF(21, 21.5));
      break;
    }
    case ToolIcon::Read: {
      Radio(g, p, QRectF(1.5, 9, 6.5, 13));
      Computer(g, p, QRectF(14, 7.5, 8.5, 7));
      Arrow(g, p, QPointF(9, 11), QPointF(13.2, 11));
      break;
    }
    case ToolIcon::Write: {
      Computer(g, p, QRectF(1.5, 7.5, 8.5, 7));
      Radio(g, p, QRectF(16, 9, 6.5, 13));
      Arrow(g, p, QPointF(10.8, 11), QPointF(15, 11));
      break;
    }
    case ToolIcon::About: {
      g.setPen(Outline(p, 1.6));
      g.setBrush(p.accent);
      g.drawEllipse(QRectF(2.5, 2.5, 19, 19));
      // Without a pen, the dot and the stem of the "i" get no ink outline.
      g.setPen(Qt::NoPen);
      g.setBrush(p.paper);
      g.drawEllipse(QRectF(10.6, 5.8, 2.8, 2.8));
      g.drawRoundedRect(QRectF(10.7, 10, 2.6, 8.5), 1, 1);
      break;
    }
    case ToolIcon::Application: {
      Radio(g, p, QRectF(7, 7, 10.5, 15.5));
      g.setPen(QPen(p.accent, 1.4, Qt::SolidLine, Qt::RoundCap));
      g.setBrush(Qt::NoBrush);
      // drawArc() counts in sixteenths of a degree, anticlockwise from three o'clock: this runs
      // from -30 to 90 degrees. Both rectangles are centred on (16, 4.5), so the arcs are
      // concentric, with radii 4 and 6.
      g.drawArc(QRectF(12, 0.5, 8, 8), -30 * 16, 120 * 16);
      g.drawArc(QRectF(10, -1.5, 12, 12), -30 * 16, 120 * 16);
      break;
    }
  }
}

// The engine stores just the icon's kind and draws it anew for each request, so no size is ever
// enlarged from a smaller picture.
class VectorIconEngine : public QIconEngine {
 public:
  explicit VectorIconEngine(ToolIcon which) : which_(which) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    PaintIcon(*painter, which_, rect, mode);
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return scaledPixmap(size, mode, state, 1.0);
  }

  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override {
    QPixmap pm(size * scale);
    // A new QPixmap has undefined contents, and the icon does not cover its whole square.
    pm.fill(Qt::transparent);
    {
      QPainter painter(&pm);
      paint(&painter, QRect(QPoint(0, 0), pm.size()), mode, state);
    }
    // The ratio is set after painting, once the inner block has ended the painter. Set earlier, it
    // would scale the painter's coordinates, and the rectangle of pm.size() would no longer fit. A
    // size of 16 at scale 2 is painted as 32 x 32 pixels and then shown as 16 x 16.
    pm.setDevicePixelRatio(scale);
    return pm;
  }

  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
  QIconEngine* clone() const override { return new VectorIconEngine(which_); }

 private:
  ToolIcon which_;
};

}  // namespace

void PaintIcon(QPainter& painter, ToolIcon which, const QRectF& target, QIcon::Mode mode) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // A 32 x 24 target gives a side of 24 and a left margin of 4. Translating before scaling keeps
  // that margin in the target's units rather than in grid units.
  const qreal side = std::min(target.width(), target.height());
  painter.translate(target.x() + (target.width() - side) / 2.0,
                    target.y() + (target.height() - side) / 2.0);
  painter.scale(side / kGrid, side / kGrid);
  Draw(painter, which, PaletteFor(mode));
  painter.restore();
}

// QIcon takes ownership of the engine.
QIcon MakeIcon(ToolIcon which) { return QIcon(new VectorIconEngine(which)); }

}  // namespace zr518
