// Whole-or-nothing file replacement through an intermediate file, with the
// step counter that lets tests make any step fail.
#include "settings/file_rewrite.h"

#include <cassert>
#include <cstdarg>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace edgewright {

int rewriteFailStep = 0;
int rewriteStepCount = 0;

namespace {

// Counts one step; false when it is the one the test seam makes fail.
bool stepAllowed() { return ++rewriteStepCount != rewriteFailStep; }

std::FILE *createIntermediate(const char *intermediate, const char *target) {
  std::remove(intermediate);  // a left-over of an interrupted run holds nothing of value
#ifdef _WIN32
  (void)target;
  return std::fopen(intermediate, "wb");
#else
  // Exclusive creation never follows a link planted under the fixed name.
  const int fd = open(intermediate, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  struct stat existing;
  if (stat(target, &existing) == 0 && S_ISREG(existing.st_mode)) {
    fchmod(fd, existing.st_mode & 07777);  // the replaced file keeps its permissions
  }
  std::FILE *out = fdopen(fd, "wb");
  if (out == nullptr) {
    close(fd);
    std::remove(intermediate);
  }
  return out;
#endif
}

bool syncToDisk(std::FILE *out) {
#ifdef _WIN32
  return _commit(_fileno(out)) == 0;
#else
  return fsync(fileno(out)) == 0;
#endif
}

bool replaceFile(const char *from, const char *to) {
#ifdef _WIN32
  return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
  return std::rename(from, to) == 0;
#endif
}

}  // namespace

int directoryPart(char *buffer, int size, const char *path) {
  const size_t length = std::strlen(path);
  assert(static_cast<size_t>(size) > length);
  (void)size;
  buffer[0] = '\0';
  for (size_t i = length; i-- > 1;) {
    if (path[i] == '/' || path[i] == '\\' || path[i] == ':') {
      std::memcpy(buffer, path, i + 1);
      buffer[i + 1] = '\0';
      return 1;
    }
  }
  return 0;
}

bool beginRewrite(FileRewrite *rewrite, const char *path, const char *intermediateName) {
  rewriteStepCount = 0;
  rewrite->out = nullptr;
  rewrite->failed = true;
  const size_t length = strnlen(path, kRewritePathSize);
  if (length == 0 || length >= static_cast<size_t>(kRewritePathSize)) return false;
  std::strcpy(rewrite->target, path);
  char folder[kRewritePathSize];
  directoryPart(folder, kRewritePathSize, path);
  // Writing the intermediate file would then destroy the file itself.
  if (std::strcmp(path + std::strlen(folder), intermediateName) == 0) return false;
  const int written =
      std::snprintf(rewrite->intermediate, kRewritePathSize, "%s%s", folder, intermediateName);
  if (written < 0 || written >= kRewritePathSize) return false;
  if (!stepAllowed()) return false;
  rewrite->out = createIntermediate(rewrite->intermediate, path);
  if (rewrite->out == nullptr) return false;
  rewrite->failed = false;
  return true;
}

bool rewritePrintf(FileRewrite *rewrite, const char *format, ...) {
  if (rewrite->failed || rewrite->out == nullptr) return false;
  if (!stepAllowed()) {
    rewrite->failed = true;
    return false;
  }
  va_list values;
  va_start(values, format);
  const int written = std::vfprintf(rewrite->out, format, values);
  va_end(values);
  if (written < 0) rewrite->failed = true;
  return !rewrite->failed;
}

bool rewriteBytes(FileRewrite *rewrite, const char *bytes, size_t count) {
  if (rewrite->failed || rewrite->out == nullptr) return false;
  if (!stepAllowed()) {
    rewrite->failed = true;
    return false;
  }
  if (std::fwrite(bytes, 1, count, rewrite->out) != count) rewrite->failed = true;
  return !rewrite->failed;
}

bool commitRewrite(FileRewrite *rewrite) {
  if (rewrite->out == nullptr) return false;
  bool ok = !rewrite->failed;
  ok = ok && stepAllowed() && std::fflush(rewrite->out) == 0 && std::ferror(rewrite->out) == 0;
  ok = ok && stepAllowed() && syncToDisk(rewrite->out);
  const bool closed = std::fclose(rewrite->out) == 0;
  rewrite->out = nullptr;
  ok = ok && stepAllowed() && closed;
  ok = ok && stepAllowed() && replaceFile(rewrite->intermediate, rewrite->target);
  if (!ok) std::remove(rewrite->intermediate);
  rewrite->failed = !ok;
  return ok;
}

void abandonRewrite(FileRewrite *rewrite) {
  if (rewrite->out == nullptr) return;
  std::fclose(rewrite->out);
  rewrite->out = nullptr;
  rewrite->failed = true;
  std::remove(rewrite->intermediate);
}

}  // namespace edgewright
