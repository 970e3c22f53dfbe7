// Scratch files for tests that read real files: made in a fresh directory
// that is removed with the object.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

class TempFiles {
public:
  TempFiles() {
    std::string pattern = testing::TempDir() + "qxtestXXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    const char* made = mkdtemp(buf.data());
    EXPECT_NE(made, nullptr) << "cannot make a scratch directory";
    dir_ = made ? made : "";
  }
  ~TempFiles() {
    for (auto it = files_.rbegin(); it != files_.rend(); ++it)
      std::remove(it->c_str());
    std::remove(dir_.c_str());
  }
  TempFiles(const TempFiles&) = delete;
  TempFiles& operator=(const TempFiles&) = delete;

  // Writes the bytes to a file of that name in the directory; returns its path.
  std::string write(const std::string& name, const std::string& bytes) {
    std::string path = dir_ + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr) << path;
    if (f) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    files_.push_back(path);
    return path;
  }
  // An empty subdirectory; returns its path.
  std::string subdir(const std::string& name) {
    std::string path = dir_ + "/" + name;
    EXPECT_EQ(mkdir(path.c_str(), 0700), 0) << path;
    files_.push_back(path);
    return path;
  }
  const std::string& dir() const { return dir_; }

private:
  std::string dir_;
  std::vector<std::string> files_;
};
