// Opening the plug-in's input files: regular files only.
#include "settings/input_file.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <sys/stat.h>
#include <sys/types.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace edgewright {

#ifdef _WIN32
InputFile openInput(const char *path) {
  struct _stat64 info;
  if (_stat64(path, &info) == 0 && (info.st_mode & _S_IFMT) != _S_IFREG) {
    errno = kNotRegularFile;
    return nullptr;
  }
  return InputFile(std::fopen(path, "rb"));
}
#else
InputFile openInput(const char *path) {
  // Without O_NONBLOCK the opening of a FIFO would wait for a writer.
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info;
  const bool known = fstat(fd, &info) == 0;
  if (!known || !S_ISREG(info.st_mode)) {
    const int error = known ? kNotRegularFile : errno;
    close(fd);
    errno = error;
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE *file = fdopen(fd, "rb");
  if (file == nullptr) {
    const int error = errno;
    close(fd);
    errno = error;
    return nullptr;
  }
  // A first seek lets the C library keep the position, so that the readers'
  // bound checks (ftell) cost no system call per line.
  std::fseek(file, 0, SEEK_SET);
  return InputFile(file);
}
#endif

const char *describeFileError(int error) {
  return error == kNotRegularFile ? "not a regular file" : std::strerror(error);
}

}  // namespace edgewright
