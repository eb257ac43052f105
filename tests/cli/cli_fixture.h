// SPDX-License-Identifier: GPL-3.0-or-later
// Runs build/zr518-cli as a user runs it, in a fresh temporary folder, and collects its exit
// status, standard output and standard error.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model/band_setup.h"
#include "model/channel_table.h"
#include "storage/data_file.h"
#include "version.h"

// Gives each test a temporary folder and a way to run the command-line program against files in
// it. SetUp makes the folder, Path names files inside it, and TearDown deletes it with everything
// left there. Run starts the program, waits for its end and returns the result, so several runs in
// a test follow one another. Captured output passes through two files in the same folder, which
// are removed after reading so that Entries does not list them.
extern char** environ;

namespace zr518 {

namespace fs = std::filesystem;

struct RunResult {
  // Stays -1 when the program could not be started; a normal exit gives 0 to 255.
  int status = -1;
  std::string out;
  std::string err;
  // A final newline adds no empty line: "a\nb\n" gives two lines and an empty text gives none.
  std::vector<std::string> errLines() const {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so the string must be writable and is
    // copied to dir_ only afterwards.
    std::string pattern = (fs::temp_directory_path() / "zr518-cli-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // stdoutFile: where standard output goes instead of being captured (a device, say);
  // stdinFile: what standard input reads (nothing without it); folder: the current folder of the
  // command (the test's own without it).
  RunResult Run(const std::vector<std::string>& args, const std::string& stdoutFile = {},
                const std::string& stdinFile = {}, const std::string& folder = {}) const {
    const std::string outPath = stdoutFile.empty() ? Path(".stdout") : stdoutFile;
    const std::string errPath = Path(".stderr");
    const std::string inPath = stdinFile.empty() ? std::string("/dev/null") : stdinFile;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // The actions run in the order they were added. The three files are opened before the folder
    // changes, so relative names for them still count from the test's own folder.
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<std::string> words = {ZR518_CLI_PATH};
    words.insert(words.end(), args.begin(), args.end());
    // Holds pointers into words, which must not change until the program has been started. The
    // list ends with a null pointer, as posix_spawn requires.
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    RunResult result;
    const int spawned = posix_spawn(&pid, ZR518_CLI_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0);
    if (spawned != 0) return result;
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    // An end by signal is reported as shells do it: signal 11 becomes 139.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    if (stdoutFile.empty()) {
      result.out = ReadText(outPath);
      fs::remove(outPath);
    }
    result.err = ReadText(errPath);
    fs::remove(errPath);
    return result;
  }

  static std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static ByteVector ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return ByteVector(std::istreambuf_iterator<char>(in), {});
  }
  static void WriteBytes(const std::string& path, const ByteVector& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename().string());
    return names;
  }

  fs::path dir_;
};

}  // namespace zr518
