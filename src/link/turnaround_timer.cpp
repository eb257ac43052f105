// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/turnaround_timer.h"

#include <QSocketNotifier>

#ifdef Q_OS_LINUX
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace zr518 {

// Waits on a one-shot timerfd watched by a socket notifier, or on a precise QTimer where no
// descriptor could be made or armed; either way the end arrives as elapsed(). The notifier is
// enabled only while a delay is pending, so start() switches it on and expiry or stop() switches
// it off.
TurnaroundTimer::TurnaroundTimer(QObject* parent) : QObject(parent) {
  fallback_.setSingleShot(true);
  fallback_.setTimerType(Qt::PreciseTimer);
  connect(&fallback_, &QTimer::timeout, this, [this] { Q_EMIT elapsed(); });
#ifdef Q_OS_LINUX
  fd_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (fd_ >= 0) {
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    notifier_->setEnabled(false);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
      std::uint64_t expirations = 0;
      // Without a full count there was no expiry to report, so the notifier stays enabled and the
      // wait goes on.
      if (::read(fd_, &expirations, sizeof expirations) != sizeof expirations) return;
      notifier_->setEnabled(false);
      Q_EMIT elapsed();
    });
  }
#endif
}

TurnaroundTimer::~TurnaroundTimer() {
  // The notifier must go before the descriptor it watches is closed.
  notifier_.reset();
#ifdef Q_OS_LINUX
  if (fd_ >= 0) ::close(fd_);
#endif
}

void TurnaroundTimer::start(int ms) {
#ifdef Q_OS_LINUX
  if (fd_ >= 0) {
    itimerspec due{};
    // A zero value would disarm the timer: the shortest delay is a nanosecond.
    const long long ns = ms > 0 ? static_cast<long long>(ms) * 1'000'000 : 1;
    // 1500 ms gives 1 s and 500,000,000 ns, as tv_nsec must stay below one second.
    due.it_value.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
    due.it_value.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    if (::timerfd_settime(fd_, 0, &due, nullptr) == 0) {
      notifier_->setEnabled(true);
      return;
    }
  }
#endif
  fallback_.start(ms);
}

void TurnaroundTimer::stop() {
  fallback_.stop();
#ifdef Q_OS_LINUX
  if (fd_ >= 0) {
    const itimerspec disarm{};
    ::timerfd_settime(fd_, 0, &disarm, nullptr);
    std::uint64_t expirations = 0;
    // With no expiry pending the non-blocking read fails at once, so its result doesn't matter.
    [[maybe_unused]] const auto drained = ::read(fd_, &expirations, sizeof expirations);
    notifier_->setEnabled(false);
  }
#endif
}

}  // namespace zr518
