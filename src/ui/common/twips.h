// SPDX-License-Identifier: GPL-3.0-or-later
// Design sizes are given in twips (1/1440 inch); the widgets need device-independent pixels.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <cmath>

namespace zr518 {

inline constexpr double kTwipsPerInch = 1440.0;

inline int TwipsToPixels(double twips, double logicalDpi) {
  return static_cast<int>(std::lround(twips * logicalDpi / kTwipsPerInch));
}
// Uses the logical DPI of the screen the widget is on.
inline int TwipsToPixels(double twips, const QWidget* widget) {
  return TwipsToPixels(twips, static_cast<double>(widget->logicalDpiX()));
}
inline QRect TwipsRect(int x, int y, int width, int height, const QWidget* widget) {
  return QRect(TwipsToPixels(x, widget), TwipsToPixels(y, widget), TwipsToPixels(width, widget),
               TwipsToPixels(height, widget));
}
inline QSize TwipsSize(int width, int height, const QWidget* widget) {
  return QSize(TwipsToPixels(width, widget), TwipsToPixels(height, widget));
}

}  // namespace zr518
