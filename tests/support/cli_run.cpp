// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <thread>

// Runs the CLI as a child process and returns its exit status and what it printed. SpawnCli
// redirects the child's three standard streams, starts it with this process's environment, lets
// Wait poll until it ends, and only then reads the captured text. Capturing into files instead of
// pipes means a child that prints a lot does not stall on a full pipe while the parent waits.
// RunCli is the same run with Qt strings.
extern char** environ;

namespace zr518::test {

namespace {

// A fleet of radios takes longest; a command that hangs fails the test all the same.
constexpr auto kLongestRun = std::chrono::seconds(120);

// An anonymous file for what the command prints: removed as soon as it is open.
int CaptureFile() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zr518-cli-XXXXXX").string();
  const int fd = ::mkstemp(pattern.data());
  if (fd >= 0) ::unlink(pattern.c_str());
  return fd;
}

std::string ReadAll(int fd) {
  std::string text;
  // The child wrote through a duplicate that shares this file offset, so it stands at the end and
  // must go back to 0. With fd -1, as when standard output went to a named file, the text stays
  // empty.
  if (fd < 0 || ::lseek(fd, 0, SEEK_SET) != 0) return text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  return text;
}

// Waits for pid to end, interrupting it once after interruptAfterMs; kills it when it outlives
// kLongestRun. Returns waitpid's status, or -1 when it had to be killed.
int Wait(pid_t pid, int interruptAfterMs) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  // A negative delay counts as already interrupted, so SIGINT is not sent.
  bool interrupted = interruptAfterMs < 0;
  for (;;) {
    int raw = 0;
    if (::waitpid(pid, &raw, WNOHANG) == pid) return raw;
    const auto elapsed = Clock::now() - start;
    if (!interrupted && elapsed >= std::chrono::milliseconds(interruptAfterMs)) {
      ::kill(pid, SIGINT);
      interrupted = true;
    }
    // SIGKILL cannot be caught, so the waitpid without WNOHANG can wait for the end, and it leaves
    // no zombie.
    if (elapsed >= kLongestRun) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &raw, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace

std::string CliPath() { return ZR518_CLI_PATH; }

std::vector<std::string> RunResult::errLines() const {
  std::vector<std::string> lines;
  std::istringstream in(err);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

RunResult SpawnCli(const std::vector<std::string>& args, const RunOptions& options) {
  RunResult result;
  const int out = options.stdoutFile.empty() ? CaptureFile() : -1;
  const int err = CaptureFile();
  const std::string inPath = options.stdinFile.empty() ? "/dev/null" : options.stdinFile;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
  if (out >= 0) {
    posix_spawn_file_actions_adddup2(&actions, out, 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, options.stdoutFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  posix_spawn_file_actions_adddup2(&actions, err, 2);
  // Spawn actions run in the order they were added. Changing the folder last keeps relative
  // stdinFile and stdoutFile paths relative to the test process's folder.
  if (!options.folder.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, options.folder.c_str());
  }
  std::vector<std::string> words = {CliPath()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  // argv points into the strings of words, so words must stay unchanged until posix_spawn has
  // returned.
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, words.front().c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  EXPECT_EQ(spawned, 0) << words.front();
  if (spawned == 0) {
    const int raw = Wait(pid, options.interruptAfterMs);
    // A child ended by a signal has no exit status, so status keeps its -1, as after a time-out.
    if (raw != -1 && WIFEXITED(raw)) result.status = WEXITSTATUS(raw);
    result.out = ReadAll(out);
    result.err = ReadAll(err);
  }
  if (out >= 0) ::close(out);
  if (err >= 0) ::close(err);
  return result;
}

CliRun RunCli(const QStringList& args, int interruptAfterMs) {
  std::vector<std::string> words;
  for (const QString& arg : args) words.push_back(arg.toStdString());
  const RunResult result = SpawnCli(words, RunOptions{.interruptAfterMs = interruptAfterMs});
  return CliRun{.exitCode = result.status,
                .out = QString::fromStdString(result.out),
                .err = QString::fromStdString(result.err)};
}

}  // namespace zr518::test
