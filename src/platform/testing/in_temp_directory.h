// Test helper: a fixture that runs each test in a fresh directory of its own.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace net_tree {

/// Runs each test in a fresh directory of its own and goes back afterwards.
class InTempDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    old_directory_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "platform_test.XXXXXX");
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    std::filesystem::current_path(directory_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_directory_);
    std::filesystem::remove_all(directory_);
  }

  static void WriteFile(const std::string& name, const std::string& content) {
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
    close(fd);
  }
  static std::string ReadFile(const std::string& name) {
    std::string content;
    const int fd = open(name.c_str(), O_RDONLY);
    if (fd < 0) return "(missing)";
    char buffer[4096];
    ssize_t count = 0;
    while ((count = read(fd, buffer, sizeof buffer)) > 0) {
      content.append(buffer, static_cast<std::size_t>(count));
    }
    close(fd);
    return content;
  }

  std::filesystem::path old_directory_;
  std::filesystem::path directory_;
};

}  // namespace net_tree
