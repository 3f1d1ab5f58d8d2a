// The fuzz targets' settings folder, quiet host global and file writing.
#include "fuzz_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

namespace ewfuzz {
namespace {

std::string processFolder;

// The error_code overload keeps a failed removal from throwing while the process exits.
void removeProcessFolder() {
  if (processFolder.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(processFolder, ignored);
}

void ignoreMessage(const char *, const char *) {}
LWMessageFuncs messageFuncs = {ignoreMessage, ignoreMessage, ignoreMessage};

}  // namespace

std::string makeProcessFolder() {
  if (!processFolder.empty()) return processFolder;
  struct stat shm {};
  const bool haveShm =
      stat("/dev/shm", &shm) == 0 && S_ISDIR(shm.st_mode) && access("/dev/shm", W_OK) == 0;
  std::string pattern = std::string(haveShm ? "/dev/shm" : "/tmp") + "/ewfuzzXXXXXX";
  // mkdtemp replaces the six X characters in place, so pattern holds the real path from here on.
  if (mkdtemp(pattern.data()) == nullptr) fail("cannot create the fuzz folder");
  processFolder = pattern + "/";
  setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
  // Registered after processFolder was constructed, so the handler runs before that string is
  // destroyed.
  std::atexit(removeProcessFolder);
  return processFolder;
}

void *quietGlobal(const char *service, int useCode) {
  if (std::strcmp(service, LWMESSAGEFUNCS_GLOBAL) != 0 || useCode == GFUSE_RELEASE) return nullptr;
  return &messageFuncs;
}

bool writeBytes(const std::string &path, const uint8_t *data, size_t size) {
  std::FILE *out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  const bool ok = (size == 0 || std::fwrite(data, 1, size, out) == size);
  // fclose stands first so that the file is closed even after a short write; its result counts
  // because buffered bytes may fail to reach the file only then.
  return std::fclose(out) == 0 && ok;
}

}  // namespace ewfuzz
