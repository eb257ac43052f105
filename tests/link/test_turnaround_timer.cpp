// SPDX-License-Identifier: GPL-3.0-or-later
// The turnaround pause never ends early (the radio may depend on it), can be called off, and
// can be started again at once.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <chrono>

#include "link/turnaround_timer.h"

namespace zr518 {
namespace {

using Clock = std::chrono::steady_clock;

TEST(TurnaroundTimer, LastsAtLeastItsTimeAndCanBeStopped) {
  TurnaroundTimer timer;
  QEventLoop loop;
  int fired = 0;
  Clock::time_point firedAt;
  QObject::connect(&timer, &TurnaroundTimer::elapsed, &loop, [&] {
    ++fired;
    firedAt = Clock::now();
    loop.quit();
  });
  QTimer guard;
  QObject::connect(&guard, &QTimer::timeout, &loop, [&loop] { loop.quit(); });

  for (int i = 0; i < 5; ++i) {
    const auto started = Clock::now();
    timer.start(20);
    guard.start(2000);
    loop.exec();
    ASSERT_EQ(fired, i + 1);
    EXPECT_GE(firedAt - started, std::chrono::milliseconds(20));
  }

  timer.start(10);
  timer.stop();
  guard.start(100);
  loop.exec();
  EXPECT_EQ(fired, 5);

  timer.start(0);  // a zero pause still ends by the event loop, not inside start()
  EXPECT_EQ(fired, 5);
  guard.start(2000);
  loop.exec();
  EXPECT_EQ(fired, 6);
}

}  // namespace
}  // namespace zr518
