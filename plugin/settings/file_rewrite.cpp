// Whole-or-nothing file replacement through an intermediate file, the
// rewrite in place where a replacement would undo what the user set, the
// folder lock that makes the rewrites of several processes take turns.
#include "settings/file_rewrite.h"

#include <cassert>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "settings/input_file.h"

#ifdef _WIN32
#include <io.h>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace edgewright {

namespace {

// Longest chain of symbolic links followed, as the system's own limit.
constexpr int kMaxLinkHops = 40;

// Counts one step; false, with an error, when it may not be taken.
bool stepAllowed(FileRewrite *rewrite) {
  if (rewriteStepAllowed(++rewrite->steps)) return true;
  rewrite->error = EIO;
  return false;
}

// Notes errno as the rewrite's error when ok is false and none is noted yet.
bool noteFailure(FileRewrite *rewrite, bool ok) {
  if (!ok && rewrite->error == 0) rewrite->error = errno != 0 ? errno : EIO;
  return ok;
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

#ifdef _WIN32
bool resolveLinks(const char *path, char *resolved) {
  std::strcpy(resolved, path);
  return true;
}

// Windows refuses to replace a read-only file, so the intermediate file is
// all that is needed there.
bool openRewrite(FileRewrite *rewrite) {
  if (_access(rewrite->target, 0) == 0 && _access(rewrite->target, 2) != 0) {
    rewrite->error = errno;
    return false;
  }
  // Under the folder's lock a file of that name is a left-over of an
  // interrupted run; without it the name is this process's own.
  if (rewrite->locked) std::remove(rewrite->intermediate);
  rewrite->out = std::fopen(rewrite->intermediate, "wb");
  return noteFailure(rewrite, rewrite->out != nullptr);
}
#else
// Follows the symbolic links of path (the last component, link after link)
// into resolved, so that the file they lead to is rewritten and the links
// stay. A relative link is taken from the folder of the link.
bool resolveLinks(const char *path, char *resolved) {
  std::strcpy(resolved, path);
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info;
    if (lstat(resolved, &info) != 0 || !S_ISLNK(info.st_mode)) return true;
    char link[kRewritePathSize];
    const ssize_t length = readlink(resolved, link, sizeof link);
    if (length < 0) return false;
    if (length >= static_cast<ssize_t>(sizeof link)) {
      errno = ENAMETOOLONG;
      return false;
    }
    link[length] = '\0';
    const char *slash = std::strrchr(resolved, '/');
    const int folderLength =
        link[0] == '/' || slash == nullptr ? 0 : static_cast<int>(slash - resolved) + 1;
    char next[kRewritePathSize];
    const int written = std::snprintf(next, sizeof next, "%.*s%s", folderLength, resolved, link);
    if (written < 0 || written >= kRewritePathSize) {
      errno = ENAMETOOLONG;
      return false;
    }
    std::strcpy(resolved, next);
  }
  errno = ELOOP;
  return false;
}

// Creates the intermediate file with the mode, owner and group of the file
// it replaces (old; none for a new file). Gives nullptr, leaving nothing
// behind, when it cannot create it or cannot give it these.
std::FILE *createIntermediate(const char *intermediate, const struct stat *old, bool locked) {
  // Under the folder's lock a file of that name is a left-over of an
  // interrupted run, which holds nothing of value; without the lock the name
  // is this process's own.
  if (locked) std::remove(intermediate);
  // Exclusive creation never follows a link planted under the fixed name; a
  // replacement starts private and gets the old mode once its owner is set.
  const int fd =
      open(intermediate, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, old != nullptr ? 0600 : 0666);
  if (fd < 0) return nullptr;
  bool kept = true;
  if (old != nullptr) {
    struct stat made;
    kept = fstat(fd, &made) == 0;
    if (kept && (made.st_uid != old->st_uid || made.st_gid != old->st_gid)) {
      kept = fchown(fd, old->st_uid, old->st_gid) == 0;
    }
    kept = kept && fchmod(fd, old->st_mode & 07777) == 0;
  }
  std::FILE *out = kept ? fdopen(fd, "wb") : nullptr;
  if (out == nullptr) {
    close(fd);
    std::remove(intermediate);
  }
  return out;
}

// Chooses between the intermediate file and the rewrite in place, and opens
// what the choice needs.
bool openRewrite(FileRewrite *rewrite) {
  struct stat old;
  const bool exists = stat(rewrite->target, &old) == 0;
  if (!exists && errno != ENOENT) return noteFailure(rewrite, false);
  if (exists) {
    if (!S_ISREG(old.st_mode)) {
      rewrite->error = kNotRegularFile;
      return false;
    }
    // The file must let itself be written, as a rewrite in place would need;
    // the folder alone allowing a rename is not enough.
    rewrite->targetFd = open(rewrite->target, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (rewrite->targetFd < 0) return noteFailure(rewrite, false);
  }
  // A rename would leave the other names of a hard link on the old content.
  if (!exists || old.st_nlink <= 1) {
    rewrite->out =
        createIntermediate(rewrite->intermediate, exists ? &old : nullptr, rewrite->locked);
  }
  if (rewrite->out != nullptr) {
    if (rewrite->targetFd >= 0) close(rewrite->targetFd);
    rewrite->targetFd = -1;
    return true;
  }
  // In place: the content is collected in memory, since the caller may still
  // be reading the old content from the file.
  if (!exists) {
    rewrite->targetFd =
        open(rewrite->target, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (rewrite->targetFd < 0) return noteFailure(rewrite, false);
    rewrite->createdTarget = true;
  }
  rewrite->out = open_memstream(&rewrite->memory, &rewrite->memorySize);
  if (rewrite->out == nullptr) {
    noteFailure(rewrite, false);
    close(rewrite->targetFd);
    rewrite->targetFd = -1;
    if (rewrite->createdTarget) unlink(rewrite->target);
    return false;
  }
  rewrite->inPlace = true;
  return true;
}

bool writeAll(int fd, const char *bytes, size_t count) {
  if (lseek(fd, 0, SEEK_SET) != 0) return false;
  while (count > 0) {
    const ssize_t written = write(fd, bytes, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    count -= static_cast<size_t>(written);
  }
  return true;
}

// Writes the collected content over the file, cut to its length, and syncs
// it; the steps are counted as those of a replacement.
bool commitInPlace(FileRewrite *rewrite) {
  bool ok = !rewrite->failed;
  ok = ok && noteFailure(rewrite, stepAllowed(rewrite) && std::fflush(rewrite->out) == 0 &&
                                      std::ferror(rewrite->out) == 0);
  const bool collected = std::fclose(rewrite->out) == 0;
  rewrite->out = nullptr;
  ok = ok &&
       noteFailure(rewrite,
                   collected && writeAll(rewrite->targetFd, rewrite->memory, rewrite->memorySize) &&
                       ftruncate(rewrite->targetFd, static_cast<off_t>(rewrite->memorySize)) == 0);
  ok = ok && noteFailure(rewrite, stepAllowed(rewrite) && fsync(rewrite->targetFd) == 0);
  const bool closed = close(rewrite->targetFd) == 0;
  rewrite->targetFd = -1;
  ok = ok && noteFailure(rewrite, stepAllowed(rewrite) && closed);
  ok = ok && stepAllowed(rewrite);  // the rename of a replacement: nothing to do here
  std::free(rewrite->memory);
  rewrite->memory = nullptr;
  if (!ok && rewrite->createdTarget) unlink(rewrite->target);
  rewrite->failed = !ok;
  return ok;
}
#endif

#ifdef _WIN32
// Windows locks files, not folders: the lock is taken on a file of the
// folder, which stays there, since removing it could let two processes hold
// locks on two files of one name. The byte locked lies beyond any content.
constexpr const char *kLockFileName = "EWLock.cfg";

std::intptr_t lockFolder(const char *folder) {
  char path[kRewritePathSize];
  const int written = std::snprintf(path, sizeof path, "%s%s", folder, kLockFileName);
  if (written < 0 || written >= kRewritePathSize) return -1;
  const HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -1;
  OVERLAPPED at = {};
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at)) {
    CloseHandle(file);
    return -1;
  }
  return reinterpret_cast<std::intptr_t>(file);
}

void unlockFolder(std::intptr_t handle) {
  const HANDLE file = reinterpret_cast<HANDLE>(handle);
  OVERLAPPED at = {};
  UnlockFileEx(file, 0, 1, 0, &at);
  CloseHandle(file);
}
#else
// The lock lies on the folder itself, so that it needs no file of its own
// and holds whichever file of the folder replaces which.
std::intptr_t lockFolder(const char *folder) {
  const int fd = open(folder[0] != '\0' ? folder : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  while (flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      close(fd);
      return -1;
    }
  }
  return fd;
}

// Closing the descriptor drops the lock.
void unlockFolder(std::intptr_t handle) { close(static_cast<int>(handle)); }
#endif

// The name of the intermediate file of a rewrite without the folder's lock:
// the name with this process's number before its extension.
bool ownIntermediateName(char *buffer, const char *folder, const char *name) {
  const char *dot = std::strrchr(name, '.');
  const size_t stem = dot != nullptr ? static_cast<size_t>(dot - name) : std::strlen(name);
#ifdef _WIN32
  const long self = static_cast<long>(GetCurrentProcessId());
#else
  const long self = static_cast<long>(getpid());
#endif
  const int written = std::snprintf(buffer, kRewritePathSize, "%s%.*s.%ld%s", folder,
                                    static_cast<int>(stem), name, self, dot != nullptr ? dot : "");
  return written >= 0 && written < kRewritePathSize;
}

}  // namespace

RewriteLock::RewriteLock(const char *path) {
  const int saved = errno;
  char target[kRewritePathSize];
  char folder[kRewritePathSize];
  if (path != nullptr && path[0] != '\0' && strnlen(path, kRewritePathSize) < kRewritePathSize &&
      resolveLinks(path, target)) {
    directoryPart(folder, kRewritePathSize, target);
    handle_ = lockFolder(folder);
  }
  errno = saved;  // a lock that cannot be taken is no failure of the caller's
}

RewriteLock::~RewriteLock() {
  if (held()) unlockFolder(handle_);
}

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
  // A file in the root folder: the folder is the root, not the current one.
  if (length > 1 && (path[0] == '/' || path[0] == '\\')) {
    buffer[0] = path[0];
    buffer[1] = '\0';
    return 1;
  }
  return 0;
}

bool beginRewrite(FileRewrite *rewrite, const char *path, const char *intermediateName,
                  const RewriteLock &lock) {
  *rewrite = FileRewrite{};
  rewrite->failed = true;
  rewrite->locked = lock.held();
  const size_t length = strnlen(path, kRewritePathSize);
  if (length == 0 || length >= static_cast<size_t>(kRewritePathSize)) {
    rewrite->error = length == 0 ? ENOENT : ENAMETOOLONG;
    return false;
  }
  if (!noteFailure(rewrite, resolveLinks(path, rewrite->target))) return false;
  char folder[kRewritePathSize];
  directoryPart(folder, kRewritePathSize, rewrite->target);
  // Writing the intermediate file would then destroy the file itself.
  if (std::strcmp(rewrite->target + std::strlen(folder), intermediateName) == 0) {
    rewrite->error = EINVAL;
    return false;
  }
  const int written =
      std::snprintf(rewrite->intermediate, kRewritePathSize, "%s%s", folder, intermediateName);
  const bool named = rewrite->locked
                         ? written >= 0 && written < kRewritePathSize
                         : ownIntermediateName(rewrite->intermediate, folder, intermediateName);
  if (!named) {
    rewrite->error = ENAMETOOLONG;
    return false;
  }
  if (!stepAllowed(rewrite)) return false;
  if (!openRewrite(rewrite)) return false;
  rewrite->failed = false;
  return true;
}

bool rewritePrintf(FileRewrite *rewrite, const char *format, ...) {
  if (rewrite->failed || rewrite->out == nullptr) return false;
  if (!stepAllowed(rewrite)) {
    rewrite->failed = true;
    return false;
  }
  va_list values;
  va_start(values, format);
  const int written = std::vfprintf(rewrite->out, format, values);
  va_end(values);
  if (!noteFailure(rewrite, written >= 0)) rewrite->failed = true;
  return !rewrite->failed;
}

bool rewriteBytes(FileRewrite *rewrite, const char *bytes, size_t count) {
  if (rewrite->failed || rewrite->out == nullptr) return false;
  if (!stepAllowed(rewrite)) {
    rewrite->failed = true;
    return false;
  }
  if (!noteFailure(rewrite, std::fwrite(bytes, 1, count, rewrite->out) == count)) {
    rewrite->failed = true;
  }
  return !rewrite->failed;
}

bool commitRewrite(FileRewrite *rewrite) {
  if (rewrite->out == nullptr) return false;
#ifndef _WIN32
  if (rewrite->inPlace) return commitInPlace(rewrite);
#endif
  bool ok = !rewrite->failed;
  ok = ok && noteFailure(rewrite, stepAllowed(rewrite) && std::fflush(rewrite->out) == 0 &&
                                      std::ferror(rewrite->out) == 0);
  ok = ok && noteFailure(rewrite, stepAllowed(rewrite) && syncToDisk(rewrite->out));
  const bool closed = std::fclose(rewrite->out) == 0;
  rewrite->out = nullptr;
  ok = ok && noteFailure(rewrite, stepAllowed(rewrite) && closed);
  ok = ok && noteFailure(rewrite, stepAllowed(rewrite) &&
                                      replaceFile(rewrite->intermediate, rewrite->target));
  if (!ok) std::remove(rewrite->intermediate);
  rewrite->failed = !ok;
  return ok;
}

void abandonRewrite(FileRewrite *rewrite) {
  if (rewrite->out == nullptr) return;
  std::fclose(rewrite->out);
  rewrite->out = nullptr;
  rewrite->failed = true;
#ifndef _WIN32
  if (rewrite->inPlace) {
    std::free(rewrite->memory);
    rewrite->memory = nullptr;
    close(rewrite->targetFd);
    rewrite->targetFd = -1;
    if (rewrite->createdTarget) unlink(rewrite->target);
    return;
  }
#endif
  std::remove(rewrite->intermediate);
}

}  // namespace edgewright
