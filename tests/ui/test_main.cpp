// SPDX-License-Identifier: GPL-3.0-or-later
// Test main of the window tests: a QApplication on the offscreen platform, settings and caches
// kept in a temporary folder so no test touches the user's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Every test starts with nothing to paste, whatever an earlier one copied.
class ClearClipboard : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { QGuiApplication::clipboard()->clear(); }
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QStandardPaths::setTestModeEnabled(true);
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
  qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toUtf8());
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("TARNEL"));
  QApplication::setApplicationName(QStringLiteral("ZR518"));
  QSettings::setDefaultFormat(QSettings::IniFormat);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                     home.filePath(QStringLiteral("settings")));
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                     home.filePath(QStringLiteral("settings")));
  // A real dialog that nobody answers would hang the run: one left open for two seconds fails
  // the test that opened it and is closed. A dialog the test drives itself while a job runs in it
  // (marked with the property "testDriven") is left alone: the test waits for the job with a
  // deadline of its own, and a loaded machine may take longer than two seconds.
  // Under wine a short timer fires milliseconds late (one of 1 ms after about 7, one of 5 ms after
  // 10 to 13), so a transfer with the simulated radio that takes a fraction of a second here
  // takes seconds there: twenty seconds on Windows.
#ifdef _WIN32
  constexpr int kTicksLeftOpen = 200;
#else
  constexpr int kTicksLeftOpen = 20;
#endif
  QPointer<QWidget> lastModal;
  int ticks = 0;
  QTimer watchdog;
  QObject::connect(&watchdog, &QTimer::timeout, &app, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal != lastModal) {
      lastModal = modal;
      ticks = 0;
      return;
    }
    if (++ticks < kTicksLeftOpen || qobject_cast<QDialog*>(modal) == nullptr ||
        modal->property("testDriven").toBool())
      return;
    ADD_FAILURE() << "a dialog was left open: " << modal->metaObject()->className() << " "
                  << modal->windowTitle().toStdString();
    static_cast<QDialog*>(modal)->reject();
  });
  watchdog.start(100);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ClearClipboard);
  return RUN_ALL_TESTS();
}
