// Sets the environment every test program starts from: where the examples and
// the built programs are, and a per-user folder inside the build tree so that
// no test ever reads or writes the user's own settings.
#include <cstdlib>

namespace {

const bool kEnvironmentSet = [] {
  setenv("EW_EXAMPLES_DIR", EW_TEST_EXAMPLES_DIR, 0);
  setenv("EW_BIN_DIR", EW_TEST_BIN_DIR, 0);
  setenv("XDG_CONFIG_HOME", EW_TEST_CONFIG_HOME, 1);
  return true;
}();

}  // namespace
