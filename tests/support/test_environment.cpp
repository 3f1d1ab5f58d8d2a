// Sets the environment every test program starts from: where the examples and
// the built programs are, and a per-user folder inside the build tree so that
// no test ever reads or writes the user's own settings (on Windows, where the
// folder comes from the registry, this process's view of it).
#include <cstdlib>

#ifdef _WIN32
#include <string>

#include "windows_user_folder.h"
#endif

namespace {

#ifdef _WIN32
void setIfUnset(const char *name, const char *value) {
  if (std::getenv(name) == nullptr) _putenv_s(name, value);
}

const bool kEnvironmentSet = [] {
  setIfUnset("EW_EXAMPLES_DIR", EW_TEST_EXAMPLES_DIR);
  setIfUnset("EW_BIN_DIR", EW_TEST_BIN_DIR);
  std::string error;
  if (!useAppDataFolder(EW_TEST_CONFIG_HOME, &error)) std::abort();
  return true;
}();
#else
const bool kEnvironmentSet = [] {
  setenv("EW_EXAMPLES_DIR", EW_TEST_EXAMPLES_DIR, 0);
  setenv("EW_BIN_DIR", EW_TEST_BIN_DIR, 0);
  setenv("XDG_CONFIG_HOME", EW_TEST_CONFIG_HOME, 1);
  return true;
}();
#endif

}  // namespace
