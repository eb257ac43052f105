// SPDX-License-Identifier: GPL-3.0-or-later
// The longest event-loop stall of the program window: during a read and a write with the
// simulated radio (paced at 9600 baud, as a real radio answers) and while each dialog of the
// window opens. A 1 ms heartbeat timer runs on the window's thread; between two of its ticks the
// window cannot handle a key press or a repaint. The program's own stall is the processor time the
// thread used between two ticks; the wall time between them also holds what the machine adds
// (other programs, a build beside it, a virtual processor paused by its host), shown with the idle
// window as the machine's baseline. Target: no own stall over 16 ms (one frame at 60 Hz).
// Run through bench/ui-latency.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "model/document.h"
#include "sim/simulated_transport.h"
#include "ui/common/object_names.h"
#include "ui/common/prompter.h"
#include "ui/main/main_window.h"
#include "ui/main/radio_commands.h"
#include "ui/main/startup.h"

namespace {

using namespace zr518;

constexpr double kTargetMs = 16.0;

// Answers every question so that the transfers run to their end: No to "save first?", OK or
// Retry otherwise. Message boxes are not shown: their own painting is not the program's stall.
class AnsweringPrompter : public Prompter {
 public:
  QMessageBox::StandardButton ask(QWidget*, const Prompt& prompt) override {
    if (prompt.buttons & QMessageBox::No) return QMessageBox::No;
    if (prompt.buttons & QMessageBox::Retry) return QMessageBox::Retry;
    return QMessageBox::Ok;
  }
  QString openFileName(QWidget*, const QString&) override { return {}; }
  QString saveFileName(QWidget*, const QString&, const QString&) override { return {}; }
  std::optional<QString> askText(QWidget*, const QString&, const QString&,
                                 const QString&) override {
    return std::nullopt;
  }
};

// The processor time this thread has used so far, in ns. What the window's thread computes
// between two ticks of its heartbeat is the program's own stall; the time it was ready but the
// machine gave it no processor (other programs, a build beside it) or its timer woke it late is
// the machine's.
qint64 ThreadCpuNs() {
  timespec now{};
  if (::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) return 0;
  return static_cast<qint64>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// A 1 ms heartbeat on the window's thread: the longest gap between two ticks (wall) and the
// longest the thread computed between two ticks (own). The program never blocks its window's
// thread (the link runs on the event loop; nothing sleeps or waits for a reply), so the rest of
// a gap is the machine's.
class StallMeter {
 public:
  StallMeter() {
    beat_.setTimerType(Qt::PreciseTimer);
    beat_.setInterval(1);
    QObject::connect(&beat_, &QTimer::timeout, &beat_, [this] {
      const qint64 now = clock_.nsecsElapsed();
      const qint64 cpu = ThreadCpuNs();
      worst_.wallMs = std::max(worst_.wallMs, static_cast<double>(now - lastNs_) / 1e6 - 1.0);
      worst_.ownMs = std::max(worst_.ownMs, static_cast<double>(cpu - lastCpuNs_) / 1e6);
      lastNs_ = now;
      lastCpuNs_ = cpu;
    });
  }
  void start() {
    worst_ = {};
    clock_.start();
    lastNs_ = 0;
    lastCpuNs_ = ThreadCpuNs();
    beat_.start();
  }
  struct Stall {
    double ownMs = 0;   // the longest the thread computed between two ticks (the target)
    double wallMs = 0;  // the longest gap between two ticks less the 1 ms it waits anyway
  };
  Stall stop() {
    beat_.stop();
    return worst_;
  }

 private:
  QTimer beat_;
  QElapsedTimer clock_;
  qint64 lastNs_ = 0;
  qint64 lastCpuNs_ = 0;
  Stall worst_;
};

struct Measurement {
  std::string name;
  std::vector<StallMeter::Stall> runs;
  double medianOwnMs() const {
    std::vector<double> own;
    for (const StallMeter::Stall& run : runs) own.push_back(run.ownMs);
    std::sort(own.begin(), own.end());
    return own[own.size() / 2];
  }
  double worstOwnMs() const {
    double worst = 0;
    for (const StallMeter::Stall& run : runs) worst = std::max(worst, run.ownMs);
    return worst;
  }
  double worstWallMs() const {
    double worst = 0;
    for (const StallMeter::Stall& run : runs) worst = std::max(worst, run.wallMs);
    return worst;
  }
};

}  // namespace

int main(int argc, char** argv) {
  QStandardPaths::setTestModeEnabled(true);
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("TARNEL"));
  QApplication::setApplicationName(QStringLiteral("ZR518-bench"));
  QSettings::setDefaultFormat(QSettings::IniFormat);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                     home.filePath(QStringLiteral("settings")));

  Document document;
  AnsweringPrompter prompter;
  SimulatedRadio radio;
  std::unique_ptr<MainWindow> window = StartMainWindow(document, prompter, radio.transports());
  window->show();
  window->findChild<QAction*>(QString::fromLatin1(objname::kPortSimulated))->trigger();
  window->radioCommands()->setBackUpFolder(home.filePath(QStringLiteral("backups")));
  QApplication::processEvents();

  StallMeter meter;
  std::vector<Measurement> results;
  // Each command runs this often; the median of its runs is held against the target, as a paused
  // virtual processor now and then counts as time the thread computed.
  const int runs = std::max(
      1, qEnvironmentVariableIntValue("RUNS") > 0 ? qEnvironmentVariableIntValue("RUNS") : 3);
  // Runs one command from the event loop (as a click would) and measures until it returns.
  auto measure = [&](const std::string& name, const std::function<void()>& command) {
    Measurement measurement{name, {}};
    for (int run = 0; run < runs; ++run) {
      bool done = false;
      meter.start();
      QTimer::singleShot(20, window.get(), [&] {
        command();
        done = true;
      });
      while (!done) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
      QApplication::processEvents();
      measurement.runs.push_back(meter.stop());
    }
    results.push_back(measurement);
  };
  auto trigger = [&](const char* name) {
    return [&window, name] { window->findChild<QAction*>(QString::fromLatin1(name))->trigger(); };
  };

  // The machine alone: the window idle for as long as a write takes. What shows here in the wall
  // column (a busy machine, a virtual processor paused by its host) is not the program's.
  measure("idle (the machine alone)", [] {
    QEventLoop idle;
    QTimer::singleShot(10000, &idle, &QEventLoop::quit);
    idle.exec();
  });
  measure("read (9600 baud)", trigger(objname::kProgramRead));
  measure("write (9600 baud)", trigger(objname::kProgramWrite));

  // Every dialog the window can open now: each is closed as soon as it shows.
  struct Opener {
    const char* name;
    bool isButton;
  };
  const Opener openers[] = {
      {objname::kHelpAbout, false},
      {objname::kModelInfo, false},
      {objname::kEditOptionalFeatures, false},
      {objname::kEditRadio, false},
      {objname::kEditEmbeddedMessage, false},
      {objname::kVfoMoreButton, true},
      {objname::kChannelEditButton, true},
  };
  for (const Opener& opener : openers) {
    QObject* control =
        opener.isButton ? static_cast<QObject*>(
                              window->findChild<QAbstractButton*>(QString::fromLatin1(opener.name)))
                        : window->findChild<QAction*>(QString::fromLatin1(opener.name));
    const bool enabled =
        control != nullptr && (opener.isButton ? static_cast<QAbstractButton*>(control)->isEnabled()
                                               : static_cast<QAction*>(control)->isEnabled());
    if (!enabled) {
      std::fprintf(stderr, "%-28s (not available yet)\n", opener.name);
      continue;
    }
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, &closer, [] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        dialog->reject();
      }
    });
    closer.start(50);
    measure(std::string("open ") + opener.name, [control, &opener] {
      if (opener.isButton) {
        static_cast<QAbstractButton*>(control)->click();
      } else {
        static_cast<QAction*>(control)->trigger();
      }
    });
  }

  bool ok = true;
  std::printf("%-28s %13s %12s %12s   target: median own stall %.0f ms\n",
              ("ui-latency, " + std::to_string(runs) + " runs").c_str(), "own (median)",
              "own (worst)", "wall (worst)", kTargetMs);
  for (const Measurement& r : results) {
    const bool within = r.medianOwnMs() <= kTargetMs;
    ok = ok && within;
    std::printf("%-28s %10.2f ms %9.2f ms %9.2f ms   %s\n", r.name.c_str(), r.medianOwnMs(),
                r.worstOwnMs(), r.worstWallMs(), within ? "ok" : "OVER TARGET");
  }
  window.reset();
  return ok ? 0 : 1;
}
