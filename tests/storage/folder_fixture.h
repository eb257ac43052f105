// SPDX-License-Identifier: GPL-3.0-or-later
// A file test with a folder of its own, made before each case and removed after it, and the
// small ways the tests fill it and look into it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>

#include "storage/codec.h"

namespace zr518 {

class FolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef _WIN32
    dir_ = std::filesystem::temp_directory_path() /
           ("zr518-storage-" + std::to_string(std::random_device{}()));
    ASSERT_TRUE(std::filesystem::create_directory(dir_));
#else
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zr518-storage-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
#endif
  }
  // A case may have taken the write permission from the folder (POSIX) or a file in it (the
  // read-only attribute on Windows).
  void TearDown() override {
    namespace fs = std::filesystem;
    std::error_code ec;
#ifdef _WIN32
    for (const auto& e : fs::directory_iterator(dir_, ec)) {
      fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add, ec);
    }
#else
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
#endif
    fs::remove_all(dir_, ec);
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  static void WriteBytes(const std::string& path, const ByteVector& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  static ByteVector ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return ByteVector(std::istreambuf_iterator<char>(in), {});
  }
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) {
      names.insert(e.path().filename().string());
    }
    return names;
  }

  std::filesystem::path dir_;
};

}  // namespace zr518
