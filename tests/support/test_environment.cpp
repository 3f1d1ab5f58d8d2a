// Sets the environment every test program starts from: where the examples and
// the built programs are, and a per-user folder inside the build tree so that
// no test ever reads or writes the user's own settings. Also the tests'
// temporary folders.
#include <cstdlib>
#include <filesystem>

#include "support/test_folders.h"

#ifdef _WIN32
#include <windows.h>

#include "cli/windows_user_folder.h"

std::string makeTempFolder(const std::string &stem) {
  static unsigned counter = 0;
  std::error_code error;
  const std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) return "";
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::string folder =
        (base / (stem + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(counter++)))
            .string();
    if (CreateDirectoryA(folder.c_str(), nullptr)) return folder;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return "";
  }
  return "";
}

bool pointUserFolderAt(const std::string &folder) {
  std::string error;
  return ewcli::useAppDataFolder(folder, &error);
}

namespace {

void setIfUnset(const char *name, const char *value) {
  if (std::getenv(name) == nullptr) _putenv_s(name, value);
}

const bool kEnvironmentSet = [] {
  setIfUnset("EW_EXAMPLES_DIR", EW_TEST_EXAMPLES_DIR);
  setIfUnset("EW_BIN_DIR", EW_TEST_BIN_DIR);
  if (!pointUserFolderAt(EW_TEST_CONFIG_HOME)) std::abort();
  return true;
}();

}  // namespace
#else
std::string makeTempFolder(const std::string &stem) {
  std::string pattern = "/tmp/" + stem + "XXXXXX";
  return mkdtemp(&pattern[0]) != nullptr ? pattern : "";
}

bool pointUserFolderAt(const std::string &folder) {
  return setenv("XDG_CONFIG_HOME", folder.c_str(), 1) == 0;
}

namespace {

const bool kEnvironmentSet = [] {
  setenv("EW_EXAMPLES_DIR", EW_TEST_EXAMPLES_DIR, 0);
  setenv("EW_BIN_DIR", EW_TEST_BIN_DIR, 0);
  setenv("XDG_CONFIG_HOME", EW_TEST_CONFIG_HOME, 1);
  return true;
}();

}  // namespace
#endif
