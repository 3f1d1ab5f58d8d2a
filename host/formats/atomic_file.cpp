// Writing files through a temporary sibling and a rename, so that a failed
// write never leaves a half-written or lost file.
#include "host/formats/atomic_file.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "host/helper_threads.h"
#include "host/formats/removal_on_stop.h"

namespace ewhost::formats {

namespace {

#ifdef _WIN32
// A folder ends at a slash or a backslash; "C:name" lies in the drive's
// current folder.
std::string folderOf(const std::string &path) {
  const size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos)
    return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) + "." : ".";
  if (slash == 0 || (slash == 2 && path[1] == ':')) return path.substr(0, slash + 1);
  return path.substr(0, slash);
}

int fsync(int fd) { return _commit(fd); }
int fdatasync(int fd) { return _commit(fd); }
int openExclusive(const char *path) {
  return _open(path, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
               _S_IREAD | _S_IWRITE);
}
#else
std::string folderOf(const std::string &path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

int openExclusive(const char *path) {
  return open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}
#endif

// Creates a new file beside path that nobody else uses. The name is short, so
// that a target whose own name is as long as the file system allows still
// gets one; open's mode 0666 lets the umask decide the permissions, as for
// any new file.
int createTemporary(const std::string &path, std::string *temporaryPath) {
  const std::string stem = folderOf(path) + "/.ew" + std::to_string(getpid()) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    *temporaryPath = stem + std::to_string(attempt);
    const int fd = openExclusive(temporaryPath->c_str());
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// While a large file is written, a helper thread syncs what has reached the
// file so far, again and again, so that the disk writes and the device's
// cache flushes go on while the rest is being made and the final sync has
// little left. Only the final sync, after the last byte, makes the file
// safe; these only make it quicker. Without a thread, that sync does it all.
class BackgroundSync {
 public:
  explicit BackgroundSync(int fd) {
    if (fd < 0) return;
    try {
      thread_ = std::thread([this, fd] { run(fd); });
    } catch (const std::system_error &) {
    }
  }
  ~BackgroundSync() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  BackgroundSync(const BackgroundSync &) = delete;
  BackgroundSync &operator=(const BackgroundSync &) = delete;

 private:
  void run(int fd) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!wake_.wait_for(lock, std::chrono::milliseconds(kPauseMs), [this] { return done_; })) {
      lock.unlock();
      fdatasync(fd);  // a failure shows again in the final sync
      lock.lock();
    }
  }

  // Short, so that what is left for the final sync is little.
  static constexpr int kPauseMs = 10;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread thread_;
};

// Writes the content to an open stream, flushes and syncs it, and closes it.
// Returns 0, or the errno of the failure (-1 when the content writer gave up,
// with its text in *contentError).
int writeAndClose(std::FILE *out, bool sync, const FileContentWriter &writeContent,
                  std::string *contentError) {
  std::setvbuf(out, nullptr, _IOFBF, 1 << 20);
  errno = 0;  // a stream error below reports the errno of the failed write
  bool written = false;
  {
    BackgroundSync background(sync ? fileno(out) : -1);
    written = writeContent(out, contentError);
  }
  int code = written ? 0 : -1;
  if (written) {
    if (std::fflush(out) != 0 || std::ferror(out) != 0) code = errno != 0 ? errno : EIO;
    if (code == 0 && sync && fsync(fileno(out)) != 0) code = errno;
  }
  if (std::fclose(out) != 0 && code == 0) code = errno;
  return code;
}

}  // namespace

#ifdef _WIN32
std::string followLinks(const std::string &path) { return path; }
#else
std::string followLinks(const std::string &path) {
  std::string current = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info;
    if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    std::vector<char> buffer(static_cast<size_t>(info.st_size > 0 ? info.st_size : 4095) + 1);
    const ssize_t length = readlink(current.c_str(), buffer.data(), buffer.size() - 1);
    if (length < 0) return current;
    const std::string link(buffer.data(), static_cast<size_t>(length));
    current = link.front() == '/' ? link : folderOf(current) + "/" + link;
  }
  return current;  // a loop of links: opening it will say so
}
#endif

PreparedFile::~PreparedFile() { dropTemporary(); }

void PreparedFile::dropTemporary() {
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
  forgetRemoval(removalTicket_);
  removalTicket_ = -1;
}

bool PreparedFile::prepare(const std::string &path, const FileContentWriter &writeContent,
                           std::string *error) {
  path_ = path;
  auto failWith = [&](int code) {
    *error = path + ": cannot write: " + std::strerror(code);
    return false;
  };
  if (path.empty() || path.back() == '/') return failWith(EISDIR);
  target_ = followLinks(path);

  struct stat existing;
  const bool exists = stat(target_.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) return failWith(EISDIR);
  std::string contentError;
  if (exists && !S_ISREG(existing.st_mode)) {
    // A pipe or a device: written into, never replaced.
    std::FILE *out = std::fopen(target_.c_str(), "wb");
    if (out == nullptr) return failWith(errno);
    const int code = writeAndClose(out, false, writeContent, &contentError);
    if (code == -1) *error = path + ": " + contentError;
    return code == 0 ? true : code == -1 ? false : failWith(code);
  }
  // A file the user may not write keeps its content, although the folder
  // would let a rename replace it.
#ifdef _WIN32
  if (exists && _access(target_.c_str(), 2) != 0) return failWith(errno);
#else
  if (exists && access(target_.c_str(), W_OK) != 0) return failWith(errno);
#endif

  const int fd = createTemporary(target_, &temporary_);
  if (fd < 0) {
    const int code = errno;
    temporary_.clear();
    return failWith(code);
  }
  removalTicket_ = removeIfStopped(temporary_);
#ifndef _WIN32
  if (exists) fchmod(fd, existing.st_mode & 07777);
#endif
  std::FILE *out = fdopen(fd, "wb");
  if (out == nullptr) {
    const int code = errno;
    close(fd);
    return failWith(code);
  }
  const int code = writeAndClose(out, true, writeContent, &contentError);
  if (code == 0) return true;
  dropTemporary();
  if (code == -1) {
    *error = path + ": " + contentError;
    return false;
  }
  return failWith(code);
}

#ifdef _WIN32
// The system's own replace call: the new file takes the old one's name at
// once, or the old one stays (a file another program holds open without
// sharing its deletion cannot be replaced).
bool PreparedFile::commit(std::string *error) {
  if (temporary_.empty()) return true;  // written in place
  if (!MoveFileExA(temporary_.c_str(), target_.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD code = GetLastError();
    // The file itself was found writable before: a refusal now is most
    // likely another program that holds it open.
    const bool refused = code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION ||
                         code == ERROR_LOCK_VIOLATION;
    *error = path_ + ": cannot write: " +
             (refused ? std::string("the file is open in another program or cannot be replaced")
                      : std::strerror(EIO));
    return false;  // the destructor removes the temporary file
  }
  temporary_.clear();
  forgetRemoval(removalTicket_);
  removalTicket_ = -1;
  return true;
}
#else
// An old file at least this large is freed on a helper thread.
constexpr off_t kLargeOldFile = off_t{16} << 20;

bool PreparedFile::commit(std::string *error) {
  if (temporary_.empty()) return true;  // written in place
  // Freeing the blocks of a large old file takes long; held open, the old
  // file is freed when a helper thread closes it, after the rename.
  const int old = open(target_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    const int code = errno;
    if (old >= 0) close(old);
    *error = path_ + ": cannot write: " + std::strerror(code);
    return false;  // the destructor removes the temporary file
  }
  temporary_.clear();
  forgetRemoval(removalTicket_);
  removalTicket_ = -1;
  if (old >= 0) {
    struct stat info;
    if (fstat(old, &info) == 0 && info.st_size >= kLargeOldFile) {
      ewhost::runDetachedOrHere([old] { close(old); });
    } else {
      close(old);
    }
  }
  return true;
}
#endif

bool writeFileAtomically(const std::string &path, const FileContentWriter &writeContent,
                         std::string *error) {
  PreparedFile file;
  return file.prepare(path, writeContent, error) && file.commit(error);
}

}  // namespace ewhost::formats
