// SPDX-License-Identifier: GPL-3.0-or-later
// The longest event-loop stall of the program window: during a read and a write with the
// simulated radio (paced at 9600 baud, as a real radio answers) and while each dialog of the
// window opens. A 1 ms heartbeat timer runs on the window's thread; the longest gap between two
// of its ticks, less the millisecond it waits anyway, is the longest time the window could not
// have handled a key press or a repaint. Target: no stall over 16 ms (one frame at 60 Hz).
// Run through bench/ui-latency.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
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

class StallMeter {
 public:
  StallMeter() {
    beat_.setTimerType(Qt::PreciseTimer);
    beat_.setInterval(1);
    QObject::connect(&beat_, &QTimer::timeout, &beat_, [this] {
      const qint64 now = clock_.nsecsElapsed();
      worstNs_ = std::max(worstNs_, now - lastNs_);
      lastNs_ = now;
    });
  }
  void start() {
    worstNs_ = 0;
    clock_.start();
    lastNs_ = 0;
    beat_.start();
  }
  // The longest stall since start(), in ms.
  double stop() {
    beat_.stop();
    return std::max(0.0, static_cast<double>(worstNs_) / 1e6 - 1.0);
  }

 private:
  QTimer beat_;
  QElapsedTimer clock_;
  qint64 lastNs_ = 0;
  qint64 worstNs_ = 0;
};

struct Measurement {
  std::string name;
  double stallMs;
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
  // Runs one command from the event loop (as a click would) and measures until it returns.
  auto measure = [&](const std::string& name, const std::function<void()>& command) {
    bool done = false;
    meter.start();
    QTimer::singleShot(20, window.get(), [&] {
      command();
      done = true;
    });
    while (!done) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
    results.push_back({name, meter.stop()});
    std::fprintf(stderr, "%-28s %8.2f ms\n", name.c_str(), results.back().stallMs);
  };
  auto trigger = [&](const char* name) {
    return [&window, name] { window->findChild<QAction*>(QString::fromLatin1(name))->trigger(); };
  };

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
  std::printf("%-28s %10s   target %.0f ms\n", "ui-latency", "stall", kTargetMs);
  for (const Measurement& r : results) {
    const bool within = r.stallMs <= kTargetMs;
    ok = ok && within;
    std::printf("%-28s %7.2f ms   %s\n", r.name.c_str(), r.stallMs, within ? "ok" : "OVER TARGET");
  }
  window.reset();
  return ok ? 0 : 1;
}
