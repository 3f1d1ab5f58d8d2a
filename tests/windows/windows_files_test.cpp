// Where Windows behaves on its own: the per-user folder from the registry,
// path forms, the replacement of the three settings files by the system's
// replace call, and files that another program holds open.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "settings/preferences.h"
#include "settings/preset_library.h"
#include "support/settings_fixture.h"

using namespace edgewright;

namespace {

// Another program's handle on a file: sharing reading and writing and, when
// asked, deletion (which lets the file be replaced under it).
class OpenElsewhere {
 public:
  OpenElsewhere(const std::string &path, bool shareDelete) {
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | (shareDelete ? FILE_SHARE_DELETE : 0);
    handle_ = CreateFileA(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  ~OpenElsewhere() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  OpenElsewhere(const OpenElsewhere &) = delete;
  OpenElsewhere &operator=(const OpenElsewhere &) = delete;
  bool open() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

using WindowsFilesTest = SettingsTest;

// The application-data folder in the forms a registry value may take: each
// gives the three files in its Quillbrook folder, made with its missing
// parents, and each file is written and read there.
TEST_F(WindowsFilesTest, TheUserFolderComesFromTheRegistryInAnyPathForm) {
  std::string forward = folder + "Forward Slashes";
  for (char &c : forward)
    if (c == '\\') c = '/';
  const std::vector<std::string> appData = {
      folder + "App Data With Spaces",
      folder + "Deeper\\Not Yet\\There",
      forward,
  };
  for (const std::string &value : appData) {
    SCOPED_TRACE(value);
    shownMessages.clear();
    setupWith(value.c_str(), nullptr);
    const std::string quillbrook = value + "\\Quillbrook\\";
    EXPECT_EQ(settings.prefsFile, quillbrook + "EWPrefs.cfg");
    EXPECT_EQ(settings.presetsFile, quillbrook + "EWPresets.cfg");
    EXPECT_EQ(settings.lastUsedFile, quillbrook + "EWLastUsed.cfg");
    EXPECT_TRUE(fileExists(settings.prefsFile)) << "the first run creates the preferences";
    resetSettings(&settings);
    EXPECT_EQ(appendPreset(settings.presetsFile, "Wide", &settings), 1);
    EXPECT_EQ(replacePreset(settings.lastUsedFile, kLastUsedName, &settings), 1);
    BevelSettings loaded{};
    EXPECT_EQ(loadPreset(settings.presetsFile, "Wide", &loaded), 1);
    EXPECT_EQ(loadPreset(settings.lastUsedFile, kLastUsedName, &loaded), 1);
    EXPECT_TRUE(shownMessages.empty());
  }
}

// Without the registry value the files are the bare names, in the current
// folder.
TEST_F(WindowsFilesTest, WithoutTheRegistryValueTheFilesLieInTheCurrentFolder) {
  HKEY empty = nullptr;
  const std::string name =
      "Software\\Quillbrook\\EdgewrightEmpty" + std::to_string(GetCurrentProcessId());
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, name.c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &empty, nullptr),
            ERROR_SUCCESS);
  std::filesystem::current_path(folder);
  ASSERT_EQ(RegOverridePredefKey(HKEY_CURRENT_USER, empty), ERROR_SUCCESS);
  setupFileLocations(&settings);
  RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
  RegCloseKey(empty);
  RegDeleteTreeA(HKEY_CURRENT_USER, name.c_str());
  EXPECT_STREQ(settings.prefsFile, "EWPrefs.cfg");
  EXPECT_STREQ(settings.presetsFile, "EWPresets.cfg");
  EXPECT_STREQ(settings.lastUsedFile, "EWLastUsed.cfg");
  EXPECT_TRUE(fileExists(folder + "EWPrefs.cfg"));
}

// Each of the three files rewritten while it is read-only or held open by
// another program: the file keeps its content, the failure is reported and
// no intermediate file is left. A program that shares deletion may let the
// system replace the file under it (whether it does depends on the Windows
// version): then the store succeeds, else it fails as above, never half.
TEST_F(WindowsFilesTest, TheThreeFilesAreReplacedOnlyWhereWindowsAllowsIt) {
  struct Store {
    const char *name;
    std::function<std::string()> path;
    std::function<bool()> store;  // false when it reported a failure
  };
  const std::vector<Store> stores = {
      {"preferences", [] { return std::string(settings.prefsFile); },
       [] {
         shownMessages.clear();
         savePrefs(settings, settings.prefsFile);
         return shownMessages.empty();
       }},
      {"preset library", [] { return std::string(settings.presetsFile); },
       [] { return appendPreset(settings.presetsFile, "Second", &settings) == 1; }},
      {"last used", [] { return std::string(settings.lastUsedFile); },
       [] { return replacePreset(settings.lastUsedFile, kLastUsedName, &settings) == 1; }},
  };
  enum class Situation { kReadOnly, kOpenElsewhere, kOpenSharingDeletion };
  struct Case {
    const char *name;
    Situation situation;
    bool mayReplace;
  };
  const Case cases[] = {
      {"read-only", Situation::kReadOnly, false},
      {"open elsewhere", Situation::kOpenElsewhere, false},
      {"open, sharing deletion", Situation::kOpenSharingDeletion, true},
  };
  for (const Store &store : stores) {
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(store.name) + ", " + c.name);
      resetSettings(&settings);
      const std::string path = store.path();
      const std::string original =
          recordText("First", "0.5 0.5", "1 1") + recordText(kLastUsedName, "0.5 0.5", "1 1");
      std::filesystem::remove(path);
      writeFileText(path, original);
      bool stored = false;
      if (c.situation == Situation::kReadOnly) {
        ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
        stored = store.store();
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      } else {
        OpenElsewhere other(path, c.situation == Situation::kOpenSharingDeletion);
        ASSERT_TRUE(other.open());
        stored = store.store();
      }
      if (!c.mayReplace) {
        EXPECT_FALSE(stored);
      }
      const std::string now = readFileText(path);
      EXPECT_EQ(now != original, stored);
      EXPECT_FALSE(fileExists(userFolder + "EWInterPrefs.cfg"));
      EXPECT_FALSE(fileExists(userFolder + "EWInterPresets.cfg"));
    }
  }
}

}  // namespace
