// The Windows program's per-user folder of the command and its own folder.
#pragma once

#include <string>

namespace ewcli {

// Makes the command of this process find folder as the user's
// application-data folder (so its settings live in folder\Quillbrook\);
// false with a reason when the registry refuses. A later call moves it.
bool useAppDataFolder(const std::string &folder, std::string *error);
// The folder of the running program, without a trailing separator.
std::string programFolder();

}  // namespace ewcli
