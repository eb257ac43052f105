// SPDX-License-Identifier: GPL-3.0-or-later
// A box whose text arrives only through its owner's key rule: the mouse neither pastes into it
// nor opens an edit menu, while the left button still places the caret.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "ui/common/typed_box.h"

namespace zr518::testing {
namespace {

struct MouseCase {
  const char* name;
  Qt::MouseButton button;
  bool selectionKept;  // a press that reaches the box moves the caret and ends the selection
};

class TypedBoxTest : public ::testing::TestWithParam<MouseCase> {};

TEST_P(TypedBoxTest, OnlyTheMiddleButtonIsSwallowed) {
  const MouseCase& c = GetParam();
  QLineEdit box(QStringLiteral("145.50000"));
  MakeTypedOnly(&box);
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  box.selectAll();
  const QPoint inside(box.width() / 2, box.height() / 2);
  QTest::mouseClick(&box, c.button, Qt::NoModifier, inside);
  EXPECT_EQ(box.hasSelectedText() && box.selectedText() == box.text(), c.selectionKept);
  EXPECT_EQ(box.text(), QStringLiteral("145.50000"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Buttons, TypedBoxTest, ::testing::Values(
    MouseCase{"MiddleClick", Qt::MiddleButton, true},
    MouseCase{"LeftClick",   Qt::LeftButton,   false}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(TypedBox, RefusesMenusDropsAndInputMethods) {
  QLineEdit box;
  MakeTypedOnly(&box);
  EXPECT_EQ(box.contextMenuPolicy(), Qt::NoContextMenu);
  EXPECT_FALSE(box.acceptDrops());
  EXPECT_FALSE(box.testAttribute(Qt::WA_InputMethodEnabled));
}

}  // namespace
}  // namespace zr518::testing
