// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_run.h"

#include <QProcess>
#include <csignal>

#include "sim_process.h"

namespace zr518::test {

CliRun RunCli(const QStringList& args, int interruptAfterMs) {
  QProcess cli;
  cli.start(CliPath(), args);
  CliRun run;
  if (!cli.waitForStarted(5000)) return run;
  if (interruptAfterMs >= 0) {
    cli.waitForFinished(interruptAfterMs);
    ::kill(static_cast<pid_t>(cli.processId()), SIGINT);
  }
  // A fleet of radios takes longest; a command that hangs fails the test all the same.
  if (!cli.waitForFinished(120000)) {
    cli.kill();
    cli.waitForFinished();
    return run;
  }
  run.exitCode = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
  run.out = QString::fromUtf8(cli.readAllStandardOutput());
  run.err = QString::fromUtf8(cli.readAllStandardError());
  return run;
}

}  // namespace zr518::test
