// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the program's start-up: a bare Qt main window of the same shape (menu bar
// with seven menus, a toolbar, a status bar, the same size), quitting after its first paint.
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <cstdio>
#include <ctime>

class Window : public QMainWindow {
 public:
  explicit Window(const QElapsedTimer& clock) : clock_(clock) {}

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      const qint64 elapsed = clock_.nsecsElapsed();
      timespec now{};
      clock_gettime(CLOCK_REALTIME, &now);
      const long long epochNs = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
      QTimer::singleShot(0, this, [elapsed, epochNs] {
        std::fprintf(stderr, "first-paint-ms %.3f\nfirst-paint-epoch-ns %lld\n",
                     static_cast<double>(elapsed) / 1e6, epochNs);
        QApplication::quit();
      });
    }
    return QMainWindow::event(e);
  }

 private:
  const QElapsedTimer& clock_;
  bool seen_ = false;
};

int main(int argc, char* argv[]) {
  QElapsedTimer clock;
  clock.start();
  QApplication app(argc, argv);
  Window window(clock);
  for (const char* title : {"&File", "&Model", "&Edit", "&Program", "&Language Setup",
                            "&Communication Port", "&Help"}) {
    window.menuBar()->addMenu(QString::fromLatin1(title));
  }
  window.addToolBar(QStringLiteral("tlbActions"))->setMinimumHeight(28);
  window.setCentralWidget(new QWidget);
  window.statusBar()->setMinimumHeight(25);
  const int dpi = window.logicalDpiX();
  window.resize(8985 * dpi / 1440, window.menuBar()->sizeHint().height() + 7215 * dpi / 1440);
  window.show();
  return QApplication::exec();
}
