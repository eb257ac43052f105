// SPDX-License-Identifier: GPL-3.0-or-later
// Runs build/zr518-cli as a user runs it, in a fresh temporary folder, and collects its exit
// status, standard output and standard error.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "cli_run.h"
#include "model/band_setup.h"
#include "model/channel_table.h"
#include "storage/data_file.h"
#include "version.h"

namespace zr518::test {

namespace fs = std::filesystem;

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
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
    return SpawnCli(args,
                    RunOptions{.stdoutFile = stdoutFile, .stdinFile = stdinFile, .folder = folder});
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

}  // namespace zr518::test
