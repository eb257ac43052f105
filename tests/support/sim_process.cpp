// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim_process.h"

#include <gtest/gtest.h>

#include <QFile>

#include "model/band_setup.h"
#include "model/settings_record.h"
#include "storage/data_file.h"

namespace zr518::test {

// Builds memory images for the radio simulator, runs it as a child process and reads back the
// files it leaves. PatternImage derives each byte from its address and the salt: at 0x0123 with
// salt 0 it is (291 * 7 + 1) & 0xFF = 0xF6. The model, VFO and band fields come after that fill,
// which would overwrite them. SimProcess saves the image in its own temporary folder, starts the
// simulator on it and collects the port paths; savedMemory and received are for use once
// waitForExit or stop has ended it.
RadioImage PatternImage(std::uint8_t salt, char modelDigit) {
  RadioImage image;
  for (std::size_t a = 0; a < kImageSize; ++a) {
    image.setByte(a, static_cast<std::uint8_t>((a * 7 + (a >> 8) + salt) & 0xFF));
  }
  const std::string ident = std::string("ZR 530") + modelDigit;
  for (std::size_t i = 0; i < ident.size(); ++i) {
    image.setByte(settings::kModelIdent.address + i, static_cast<std::uint8_t>(ident[i]));
  }
  // A VFO record a write accepts: frequencies set, simplex, step 5K.
  const std::uint8_t vfo[] = {0x00, 0x00, 0x60, 0x13, 0x00, 0x00, 0x50, 0x00};
  for (std::size_t i = 0; i < sizeof vfo; ++i) image.setByte(addr::kVfo + i, vfo[i]);
  image.setByte(addr::kVfo + 0xC, 0x00);
  image.setByte(addr::kVfo + 0xD, 0x00);
  image.setByte(settings::kBandCode, 0);
  Settings(image).setBandEdges(BandLimits{136, 174});
  return image;
}

std::string RadioSimPath() { return ZR518_RADIO_SIM_PATH; }

SimProcess::SimProcess(const RadioImage& memory, const QStringList& extraArgs, Serving serving) {
  const QString image = dir_.filePath(QStringLiteral("radio.dat"));
  // An early return here or below leaves paths_ empty, so started() is false; check it before
  // port(), which takes the first path.
  if (!SaveDataFile(image.toStdString(), memory)) return;
  QStringList args{QStringLiteral("--image"),  image,
                   QStringLiteral("--save"),   dir_.filePath(QStringLiteral("saved.dat")),
                   QStringLiteral("--record"), dir_.filePath(QStringLiteral("received.bin"))};
  if (serving == Serving::Once) args << QStringLiteral("--once");
  args += extraArgs;
  // Standard error goes to the test's own, so the lines read below come from standard output
  // alone.
  process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process_.start(QString::fromStdString(RadioSimPath()), args);
  if (!process_.waitForStarted(5000)) return;
  const qsizetype radios = extraArgs.indexOf(QStringLiteral("--radios"));
  const int count = radios >= 0 ? extraArgs.value(radios + 1).toInt() : 1;
  QStringList paths;
  while (paths.size() < count) {
    // One read may bring several lines, so buffered ones are used up before waiting for more.
    while (!process_.canReadLine()) {
      if (!process_.waitForReadyRead(5000)) return;
    }
    paths << QString::fromLocal8Bit(process_.readLine()).trimmed();
  }
  // Set only once all the lines are in: with --radios 3 and just two lines before the time-out,
  // started() stays false.
  paths_ = paths;
}

SimProcess::~SimProcess() {
  if (process_.state() != QProcess::NotRunning) {
    process_.terminate();
    if (!process_.waitForFinished(3000)) {
      process_.kill();
      process_.waitForFinished(3000);
    }
  }
  // Whether or not the test waited for it, a simulator that crashed, was killed or stopped on a
  // sanitizer's report (which comes only as it exits, after its files are written) fails the test.
  if (started()) {
    EXPECT_TRUE(exitedCleanly()) << "zr518-radio-sim ended with "
                                 << (process_.exitStatus() == QProcess::CrashExit
                                         ? "a crash"
                                         : "status " + std::to_string(process_.exitCode()));
  }
}

bool SimProcess::exitedCleanly() const {
  return process_.state() == QProcess::NotRunning &&
         process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
}

bool SimProcess::waitForExit(int ms) {
  // waitForFinished returns false for a process that has already ended, so the state is checked
  // first.
  if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(ms)) return false;
  return exitedCleanly();
}

bool SimProcess::stop() {
  if (process_.state() != QProcess::NotRunning) {
    process_.terminate();
    if (!process_.waitForFinished(10000)) return false;
  }
  // Dying of the terminate signal counts as a crash to QProcess, so a running simulator has to
  // catch it and exit with 0 for this to be true.
  return exitedCleanly();
}

namespace {
// The simulator's file of radio n of several: "saved.dat" -> "saved-2.dat".
QString Numbered(const QString& name, int radio) {
  if (radio == 0) return name;
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return name.left(dot) + QStringLiteral("-%1").arg(radio) + name.mid(dot);
}
}  // namespace

std::optional<RadioImage> SimProcess::savedMemory(int radio) const {
  LoadOutcome loaded =
      LoadDataFile(dir_.filePath(Numbered(QStringLiteral("saved.dat"), radio)).toStdString());
  if (!loaded.loaded()) return std::nullopt;
  return *loaded.image;
}

std::vector<std::uint8_t> SimProcess::received(int radio) const {
  QFile file(dir_.filePath(Numbered(QStringLiteral("received.bin"), radio)));
  // A missing file gives the same empty result as a simulator that received nothing.
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace zr518::test
