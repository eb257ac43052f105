// SPDX-License-Identifier: GPL-3.0-or-later
// Scrolling popups for the long tone lists.
#include "ui/common/tone_popup.h"

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>

#include "model/codes.h"

namespace zr518 {

namespace {

class ScrollingPopupStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

// One style object for all lists, owned by the application.
QStyle* PopupStyle() {
  static QPointer<QStyle> style;
  if (!style) {
    style = new ScrollingPopupStyle(QApplication::style()->name());
    style->setParent(qApp);
  }
  return style;
}

// Room for the widest tone text ("D017N", "254.1").
constexpr int kToneTextLength = 5;

}  // namespace

void UseScrollingPopup(QComboBox* list) {
  list->setStyle(PopupStyle());
  list->setMaxVisibleItems(kTonePopupRows);
  list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  list->setMinimumContentsLength(kToneTextLength);
}

void FillToneList(QComboBox* list, Language language) {
  // One addItems call: item by item, two 265-entry lists cost a noticeable part of start-up.
  QStringList items;
  items.reserve(kToneCount);
  for (const std::string& tone : ToneList(language)) items.append(QString::fromStdString(tone));
  list->addItems(items);
  UseScrollingPopup(list);
}

}  // namespace zr518
