// Opening the program's input files: regular files only, within a size
// bound, so that a device, a FIFO or a folder is refused at once instead of
// being read forever or waited on.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

namespace ewhost {

// Opens path for reading when it is a regular file (links followed) of at
// most maxBytes, giving its descriptor and its size in *size. Otherwise -1
// and the reason in *reason: the system's for a path that cannot be opened,
// "not a regular file ..." or "larger than BOUND ..." with boundText.
// Opening a FIFO does not wait for a writer.
inline int openRegularInput(const std::string &path, uint64_t maxBytes, const char *boundText,
                            uint64_t *size, std::string *reason) {
#ifdef _WIN32
  const int fd = _open(path.c_str(), _O_RDONLY | _O_BINARY);
#else
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
#endif
  if (fd < 0) {
    *reason = std::strerror(errno);
    return -1;
  }
#ifdef _WIN32
  struct _stat64 info {};
  const bool regular = _fstat64(fd, &info) == 0 && (info.st_mode & _S_IFMT) == _S_IFREG;
#else
  struct stat info {};
  const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
#endif
  if (!regular) {
    *reason = "not a regular file (a folder, a device or a FIFO); only a regular file is read";
    close(fd);
    return -1;
  }
  if (static_cast<uint64_t>(info.st_size) > maxBytes) {
    *reason = std::string("larger than ") + boundText + ", the most that is read";
    close(fd);
    return -1;
  }
#ifndef _WIN32
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
#endif
  *size = static_cast<uint64_t>(info.st_size);
  return fd;
}

}  // namespace ewhost
