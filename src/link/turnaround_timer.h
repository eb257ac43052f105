// SPDX-License-Identifier: GPL-3.0-or-later
// A one-shot delay for the turnaround pause that ends on time to the tenth of a millisecond: the
// event loop's own timers may fire most of a millisecond late, and a conversation has some 500
// pauses. Runs on the event loop like a QTimer; nothing sleeps.
#pragma once

#include <QObject>
#include <QTimer>
#include <memory>

class QSocketNotifier;

namespace zr518 {

class TurnaroundTimer : public QObject {
  Q_OBJECT

 public:
  explicit TurnaroundTimer(QObject* parent = nullptr);
  ~TurnaroundTimer() override;

  void start(int ms);
  void stop();

 Q_SIGNALS:
  void elapsed();

 private:
  int fd_ = -1;  // a Linux timerfd, when there is one
  std::unique_ptr<QSocketNotifier> notifier_;
  QTimer fallback_;
};

}  // namespace zr518
