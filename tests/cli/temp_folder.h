// A temporary folder for one test, removed with everything in it afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/test_folders.h"

class TempFolder {
 public:
  TempFolder() {
#ifdef _WIN32
    path_ = makeTempFolder("ew-cli-");
    if (path_.empty()) ADD_FAILURE() << "cannot make a temporary folder";
#else
    std::string pattern = (std::filesystem::temp_directory_path() / "ew-cli-XXXXXX").string();
    if (mkdtemp(&pattern[0]) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
#endif
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder &) = delete;
  TempFolder &operator=(const TempFolder &) = delete;

  // The path of a file in the folder.
  std::string file(const std::string &name) const { return (path_ / name).string(); }
  const std::filesystem::path &path() const { return path_; }

  // Number of entries in the folder (a leftover temporary file shows here).
  size_t entryCount() const {
    size_t count = 0;
    for (auto it = std::filesystem::directory_iterator(path_);
         it != std::filesystem::directory_iterator(); ++it)
      ++count;
    return count;
  }

 private:
  std::filesystem::path path_;
};

inline void writeFile(const std::string &path, const std::string &text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string fileText(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The folders of the examples and of the built programs: from the
// environment, else the ones this build was configured with.
inline std::string examplePath(const std::string &name) {
  const char *folder = std::getenv("EW_EXAMPLES_DIR");
  return std::string(folder != nullptr ? folder : EW_CLI_EXAMPLES_DIR) + "/" + name;
}

inline std::string binPath(const std::string &name) {
  const char *folder = std::getenv("EW_BIN_DIR");
  return std::string(folder != nullptr ? folder : EW_CLI_BIN_DIR) + "/" + name;
}
