// Writing a file through a temporary sibling and a rename, so that a failed
// write never leaves a half-written or lost file.
#include "atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string folderOf(const std::string &path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string baseNameOf(const std::string &path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Creates a new file beside path that nobody else uses; open's mode 0666
// lets the umask decide its permissions, as for any new file.
int createTemporary(const std::string &path, std::string *temporaryPath) {
  const std::string stem =
      folderOf(path) + "/." + baseNameOf(path) + ".tmp" + std::to_string(getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    *temporaryPath = stem + std::to_string(attempt);
    const int fd = open(temporaryPath->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

bool writeFileAtomically(const std::string &path, const FileContentWriter &writeContent,
                         std::string *error) {
  auto failWith = [&](int code) {
    *error = path + ": cannot write: " + std::strerror(code);
    return false;
  };
  if (path.empty() || path.back() == '/') return failWith(EISDIR);

  std::string temporaryPath;
  const int fd = createTemporary(path, &temporaryPath);
  if (fd < 0) return failWith(errno);

  struct stat existing;
  if (stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
    fchmod(fd, existing.st_mode & 07777);

  std::FILE *out = fdopen(fd, "wb");
  if (out == nullptr) {
    const int code = errno;
    close(fd);
    unlink(temporaryPath.c_str());
    return failWith(code);
  }
  std::setvbuf(out, nullptr, _IOFBF, 1 << 20);

  std::string contentError;
  errno = 0;  // a stream error below reports the errno of the failed write
  const bool written = writeContent(out, &contentError);
  int code = 0;
  if (written) {
    if (std::fflush(out) != 0 || std::ferror(out) != 0) code = errno != 0 ? errno : EIO;
    if (code == 0 && fsync(fileno(out)) != 0) code = errno;
  }
  if (std::fclose(out) != 0 && written && code == 0) code = errno;
  if (written && code == 0 && std::rename(temporaryPath.c_str(), path.c_str()) != 0) code = errno;

  if (!written || code != 0) {
    unlink(temporaryPath.c_str());
    if (!written) {
      *error = path + ": " + contentError;
      return false;
    }
    return failWith(code);
  }
  return true;
}
