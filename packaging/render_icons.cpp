// SPDX-License-Identifier: GPL-3.0-or-later
// Build-time tool: renders the program's icon, the same drawing the window uses, into the files
// of the hicolor icon theme.
//   zr518-render-icons OUTDIR NAME SIZE...
// writes OUTDIR/scalable/apps/NAME.svg and OUTDIR/SIZExSIZE/apps/NAME.png for every SIZE.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>

#include "ui/common/icons.h"

namespace {

bool WriteSvg(const QString& path) {
  // The drawing's own 24-unit grid, scaled up so viewers that ignore the view box still show a
  // sensible size.
  constexpr int kSide = 256;
  QSvgGenerator svg;
  svg.setFileName(path);
  svg.setSize(QSize(kSide, kSide));
  svg.setViewBox(QRect(0, 0, kSide, kSide));
  svg.setTitle(QStringLiteral("ZR518"));
  svg.setDescription(QStringLiteral("ZR518 programming software"));
  QPainter painter;
  if (!painter.begin(&svg)) return false;
  zr518::PaintIcon(painter, zr518::ToolIcon::Application, QRectF(0, 0, kSide, kSide));
  return painter.end();
}

bool WritePng(const QString& path, int side) {
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    zr518::PaintIcon(painter, zr518::ToolIcon::Application, QRectF(0, 0, side, side));
  }
  return image.save(path, "PNG");
}

}  // namespace

int main(int argc, char* argv[]) {
  QGuiApplication app(argc, argv);
  const QStringList args = QGuiApplication::arguments();
  if (args.size() < 4) {
    std::fprintf(stderr, "usage: zr518-render-icons OUTDIR NAME SIZE...\n");
    return 1;
  }
  const QString root = args.at(1);
  const QString name = args.at(2);

  const QString scalable = root + QStringLiteral("/scalable/apps");
  if (!QDir().mkpath(scalable) || !WriteSvg(scalable + QLatin1Char('/') + name + ".svg")) {
    std::fprintf(stderr, "zr518-render-icons: cannot write %s\n", qPrintable(scalable));
    return 2;
  }
  for (qsizetype i = 3; i < args.size(); ++i) {
    bool ok = false;
    const int side = args.at(i).toInt(&ok);
    if (!ok || side <= 0) {
      std::fprintf(stderr, "zr518-render-icons: bad size %s\n", qPrintable(args.at(i)));
      return 1;
    }
    const QString folder = root + QStringLiteral("/%1x%1/apps").arg(side);
    if (!QDir().mkpath(folder) || !WritePng(folder + QLatin1Char('/') + name + ".png", side)) {
      std::fprintf(stderr, "zr518-render-icons: cannot write %s\n", qPrintable(folder));
      return 2;
    }
  }
  return 0;
}
