// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program zr518: `zr518 [FILE.dat]` opens the main window, with the data file when
// one is named (as a file manager does on a double click).
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "model/document.h"
#include "sim/simulated_radios.h"
#include "storage/safe_file.h"
#include "ui/common/prompter.h"
#include "ui/main/main_window.h"
#include "ui/main/startup.h"
#include "version.h"

namespace {

// Ends the program right after the window's first paint; start-up benchmarks use it.
class FirstPaintWatcher : public QObject {
 public:
  explicit FirstPaintWatcher(const QElapsedTimer& clock) : clock_(clock) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      const qint64 elapsed = clock_.nsecsElapsed();
      timespec now{};
      clock_gettime(CLOCK_REALTIME, &now);
      const long long epochNs = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
      QTimer::singleShot(0, watched, [elapsed, epochNs] {
        std::fprintf(stderr, "first-paint-ms %.3f\nfirst-paint-epoch-ns %lld\n",
                     static_cast<double>(elapsed) / 1e6, epochNs);
        QApplication::quit();
      });
    }
    return false;
  }

 private:
  const QElapsedTimer& clock_;
  bool seen_ = false;
};

// --help and --version answer without a display (man, packaging checks, a shell over ssh).
bool OnlyAsksForText(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) return false;
    for (const char* option : {"-h", "--help", "--help-all", "-v", "--version"}) {
      if (std::strcmp(argv[i], option) == 0) return true;
    }
  }
  return false;
}

void AddPublicOptions(QCommandLineParser& parser) {
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addOption(QCommandLineOption(
      QStringLiteral("service"),
      QStringLiteral("Show the service entry Edit > QT/DQT Deviation (deviation tuning).")));
  parser.addPositionalArgument(QStringLiteral("file"),
                               QStringLiteral("A data file (.dat) to open."),
                               QStringLiteral("[FILE.dat]"));
}

}  // namespace

int main(int argc, char* argv[]) {
  QElapsedTimer clock;
  clock.start();
  if (OnlyAsksForText(argc, argv)) {
    QCoreApplication textOnly(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zr518"));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(zr518::kVersion));
    QCommandLineParser parser;
    AddPublicOptions(parser);
    parser.process(textOnly);  // prints and exits
    return 0;
  }
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("TARNEL"));
  QApplication::setApplicationName(QStringLiteral("ZR518"));
  QApplication::setApplicationVersion(QString::fromUtf8(zr518::kVersion));
  // Wayland matches the window to the installed desktop entry (name and icon) by this.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.zr518.zr518"));

  QCommandLineParser parser;
  AddPublicOptions(parser);
  QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                QStringLiteral("Save a picture of the window to FILE and quit."),
                                QStringLiteral("FILE"));
  screenshot.setFlags(QCommandLineOption::HiddenFromHelp);
  QCommandLineOption firstPaint(QStringLiteral("quit-after-first-paint"),
                                QStringLiteral("Quit as soon as the window has been painted."));
  firstPaint.setFlags(QCommandLineOption::HiddenFromHelp);
  parser.addOption(screenshot);
  parser.addOption(firstPaint);
  parser.process(app);

  // A save cut short by Ctrl+C or a kill leaves no temporary file behind.
  zr518::RemoveTemporaryFilesOnSignals();
  zr518::Document document;
  zr518::QtPrompter prompter;
  // The "Simulated radio" port and the fleet window's "sim:1", "sim:2", ...: each radio lives for
  // the whole run, so a read gets back what a write put in; a new one is of the document's band.
  zr518::SimulatedRadios simulatedRadios(zr518::SimulatedLine{.bandFrom = &document.image()});
  const std::unique_ptr<zr518::MainWindow> started =
      zr518::StartMainWindow(document, prompter, simulatedRadios.transports());
  zr518::MainWindow& window = *started;
  window.setServiceMode(parser.isSet(QStringLiteral("service")));

  FirstPaintWatcher watcher(clock);
  if (parser.isSet(firstPaint)) window.installEventFilter(&watcher);
  window.show();

  const QStringList files = parser.positionalArguments();
  if (!files.isEmpty()) {
    // The name as the system has it: a name that is not valid UTF-8 does not survive a trip
    // through QString, so the bytes of the command line are taken where they match.
    std::string path = QFile::encodeName(files.constFirst()).toStdString();
    for (int i = argc - 1; i > 0; --i) {
      if (QFile::decodeName(argv[i]) == files.constFirst()) {
        path = argv[i];
        break;
      }
    }
    path = std::filesystem::absolute(path).string();
    QTimer::singleShot(0, &window, [&window, path] { window.openSystemPath(path); });
  }
  if (parser.isSet(screenshot)) {
    const QString target = parser.value(screenshot);
    QTimer::singleShot(1500, &window, [&window, target] {
      const bool saved = window.grab().save(target);
      std::fprintf(stderr, "%s %s\n", saved ? "saved" : "could not save", qPrintable(target));
      QApplication::exit(saved ? 0 : 2);
    });
  }
  return QApplication::exec();
}
