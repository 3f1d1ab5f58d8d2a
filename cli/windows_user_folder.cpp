// The Windows program's own settings folder for --config-dir: the command
// finds its per-user folder through the registry value "AppData" of the
// user's shell folders, so the program points this process's view of
// HKEY_CURRENT_USER at a volatile key of its own that holds only that value.
// Neither the user's registry values nor other processes see the change.
#include "cli/windows_user_folder.h"

#include <windows.h>

#include <string>

namespace ewcli {

namespace {

constexpr const char *kShellFolders =
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\EXPLORER\\SHELL FOLDERS";

// The key of this process's view, removed when the program ends.
struct OverrideKey {
  std::string name;
  HKEY key = nullptr;
  OverrideKey() = default;
  OverrideKey(const OverrideKey &) = delete;
  OverrideKey &operator=(const OverrideKey &) = delete;
  ~OverrideKey() {
    if (key == nullptr) return;
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegCloseKey(key);
    RegDeleteTreeA(HKEY_CURRENT_USER, name.c_str());
  }
};

OverrideKey overrideKey;

}  // namespace

bool useAppDataFolder(const std::string &folder, std::string *error) {
  LONG result = ERROR_SUCCESS;
  if (overrideKey.key == nullptr) {
    overrideKey.name =
        "Software\\Quillbrook\\EdgewrightProgram" + std::to_string(GetCurrentProcessId());
    HKEY root = nullptr;
    result = RegCreateKeyExA(HKEY_CURRENT_USER, overrideKey.name.c_str(), 0, nullptr,
                             REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &root, nullptr);
    if (result == ERROR_SUCCESS) overrideKey.key = root;
  }
  HKEY shell = nullptr;
  if (result == ERROR_SUCCESS) {
    result = RegCreateKeyExA(overrideKey.key, kShellFolders, 0, nullptr, REG_OPTION_VOLATILE,
                             KEY_ALL_ACCESS, nullptr, &shell, nullptr);
  }
  if (result == ERROR_SUCCESS) {
    result =
        RegSetValueExA(shell, "AppData", 0, REG_SZ, reinterpret_cast<const BYTE *>(folder.c_str()),
                       static_cast<DWORD>(folder.size() + 1));
    RegCloseKey(shell);
  }
  if (result == ERROR_SUCCESS) result = RegOverridePredefKey(HKEY_CURRENT_USER, overrideKey.key);
  if (result != ERROR_SUCCESS) {
    *error =
        "cannot set the per-user folder in the registry (error " + std::to_string(result) + ")";
    return false;
  }
  return true;
}

std::string programFolder() {
  char self[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameA(nullptr, self, sizeof self);
  if (length == 0 || length >= sizeof self) return ".";
  const std::string path(self, length);
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace ewcli
