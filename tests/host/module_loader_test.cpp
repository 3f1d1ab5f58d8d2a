// Tests of the module loader on tiny fake modules and on the real module, and
// of the real command's first refusal, run from the module and in process.
#include <gtest/gtest.h>
#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#ifndef _WIN32
#include "elf_symbols.h"
#endif
#include "host/host.h"

namespace ewhost {
namespace {

#ifdef _WIN32
constexpr const char *kModuleSuffix = ".dll";
void setVariable(const char *name, const char *value) { _putenv_s(name, value); }
void unsetVariable(const char *name) { _putenv_s(name, ""); }
#else
constexpr const char *kModuleSuffix = ".so";
void setVariable(const char *name, const char *value) { setenv(name, value, 1); }
void unsetVariable(const char *name) { unsetenv(name); }
#endif

std::string fakeModule(const std::string &name) {
  return std::string(EW_FAKE_MODULE_DIR) + "/" + name + kModuleSuffix;
}

#ifndef _WIN32
// EW_BIN_DIR, or the folder the build put the module in when the test runs
// without it.
std::string realModule() {
  const char *dir = std::getenv("EW_BIN_DIR");
  return std::string(dir != nullptr ? dir : EW_MODULE_DIR) + "/" EW_MODULE_NAME;
}
#endif

// Points the fake modules' start-up and shut-down log at a fresh file, one per
// test so that tests may run side by side.
class FakeModuleLog {
 public:
  FakeModuleLog()
      : path_(testing::TempDir() + "fake_module_log_" +
              std::to_string(static_cast<long>(getpid())) + ".txt") {
    std::remove(path_.c_str());
    setVariable("EW_FAKE_MODULE_LOG", path_.c_str());
  }
  ~FakeModuleLog() {
    unsetVariable("EW_FAKE_MODULE_LOG");
    std::remove(path_.c_str());
  }
  std::string text() const {
    std::ifstream in(path_);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
  }

 private:
  std::string path_;
};

struct Refusal {
  const char *module;
  const char *reason;
  const char *log;  // what start-up and shut-down wrote
};

class ModuleRefusalTest : public testing::TestWithParam<Refusal> {};

TEST_P(ModuleRefusalTest, IsRefusedWithAClearReason) {
  const Refusal &refusal = GetParam();
  FakeModuleLog log;
  std::string error;
  EXPECT_EQ(LoadedModule::load(fakeModule(refusal.module), &error), nullptr);
  EXPECT_NE(error.find(refusal.reason), std::string::npos) << error;
  EXPECT_NE(error.find(refusal.module), std::string::npos) << "the reason names the file";
  EXPECT_EQ(log.text(), refusal.log);
}

INSTANTIATE_TEST_SUITE_P(
    BadModules, ModuleRefusalTest,
    testing::Values(
        Refusal{"missing", "cannot load module", ""},
        Refusal{"fake_no_descriptor", "has no _mod_descrip symbol", ""},
        Refusal{"fake_bad_sync", "wrong synchronisation value 0x04121995, expected 0x04121994", ""},
        Refusal{"fake_bad_version", "wrong descriptor version 2, expected 3", ""},
        Refusal{"fake_bad_machine", "wrong machine code 0x00000301, expected 0x00000300", ""},
        Refusal{"fake_no_server", "has no CommandSequence server named Edgewright", ""},
        Refusal{"fake_wrong_class", "has no CommandSequence server named Edgewright", ""},
        Refusal{"fake_startup_fails", "start-up failed", "startup\n"}),
    [](const testing::TestParamInfo<Refusal> &row) { return std::string(row.param.module); });

TEST(ModuleLoaderTest, StartsUpOnceRunsItsCommandAndShutsDownAtUnload) {
  FakeModuleLog log;
  std::string error;
  std::unique_ptr<LoadedModule> module = LoadedModule::load(fakeModule("fake_good"), &error);
  ASSERT_NE(module, nullptr) << error;
  EXPECT_EQ(log.text(), "startup\n");
  EXPECT_STREQ(module->server().className, LWMODCOMMAND_CLASS);
  Host host;
  EXPECT_EQ(host.runCommand(*module, "p-Round"), 42);
  ASSERT_EQ(host.messages().size(), 1u);
  EXPECT_EQ(host.messages()[0].line2, "p-Round");
  EXPECT_EQ(log.text(), "startup\n");
  module.reset();
  EXPECT_EQ(log.text(), "startup\nshutdown\n");
}

// (The Windows build checks the DLL's export table with the toolchain's
// objdump, in scripts/test-windows.sh.)
#ifndef _WIN32
TEST(ModuleLoaderTest, TheRealModuleExportsOnlyItsDescriptor) {
  std::vector<std::string> names;
  std::string error;
  ASSERT_TRUE(readDefinedDynamicSymbols(realModule(), &names, &error)) << error;
  EXPECT_EQ(names, std::vector<std::string>{"_mod_descrip"});
  // The reader sees other exports where there are some (the sanitizers add
  // their own to this fake module).
  names.clear();
  ASSERT_TRUE(readDefinedDynamicSymbols(fakeModule("fake_no_descriptor"), &names, &error));
  EXPECT_NE(std::find(names.begin(), names.end(), "notTheDescriptor"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "_mod_descrip"), names.end());
}
#endif

}  // namespace
}  // namespace ewhost
