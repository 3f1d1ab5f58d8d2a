// Temporary folders of the tests, and the command's per-user folder pointed
// at one of them (made by support/test_environment.cpp).
#pragma once

#include <string>

// A new folder in the system's temporary folder whose name starts with stem
// (no "-" in the path unless stem has one), without a trailing separator;
// "" when it cannot be made.
std::string makeTempFolder(const std::string &stem);

// The command of this process keeps its files in folder/Quillbrook/ from
// now on (XDG_CONFIG_HOME, or on Windows the registry's application-data
// folder as this process sees it); false when that cannot be set.
bool pointUserFolderAt(const std::string &folder);
