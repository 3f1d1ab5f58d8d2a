// Replacing a file whole or not at all: the new content goes into an
// intermediate file in the same folder, which is flushed to disk and only then
// renamed over the file. Where a rename would change what the user set up (a
// file the folder does not let us replace, a hard link, an owner we cannot
// give the new file), the file is rewritten in place instead. A lock on the
// file's folder makes the rewrites of several processes take turns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace edgewright {

constexpr const char *kPresetsIntermediate = "EWInterPresets.cfg";
constexpr const char *kPrefsIntermediate = "EWInterPrefs.cfg";

// Longest path (with its terminator) that a rewrite handles.
constexpr int kRewritePathSize = 512;

// The lock that makes the rewrites of the files of one folder take turns
// across processes. A caller that changes a file takes it before reading the
// old content and keeps it until the new content is in place, so that two
// processes that change one file at once both keep their change. The lock
// is advisory and lies on the folder of the file (links followed); where
// there is no folder to lock, the file is rewritten without it. Taking it
// waits for the process that holds it; the system drops it when a process
// ends, however it ends. A process holds at most one at a time.
class RewriteLock {
 public:
  explicit RewriteLock(const char *path);
  ~RewriteLock();
  RewriteLock(const RewriteLock &) = delete;
  RewriteLock &operator=(const RewriteLock &) = delete;
  bool held() const { return handle_ != kNoHandle; }

 private:
  static constexpr std::intptr_t kNoHandle = -1;
  std::intptr_t handle_ = kNoHandle;  // a descriptor, or a Windows handle
};

// One rewrite in progress.
struct FileRewrite {
  std::FILE *out = nullptr;  // the intermediate file, or the content in memory
  bool failed = false;       // a step failed: the commit only cleans up
  int steps = 0;             // steps taken so far (see rewriteStepAllowed)
  bool locked = false;       // the folder's RewriteLock is held
  int error = 0;             // errno of the failed step, for describeFileError
  // In place: the content is collected in memory and written over the file
  // at the commit, through targetFd; the file was created by the rewrite
  // when createdTarget is set.
  bool inPlace = false;
  bool createdTarget = false;
  int targetFd = -1;
  char *memory = nullptr;
  size_t memorySize = 0;
  char target[kRewritePathSize];  // the file itself, symbolic links followed
  char intermediate[kRewritePathSize];
};

// Asked before each step of a rewrite, counted from 1 for each rewrite: the
// opening of the intermediate file, each write, the flush, the sync to disk,
// the close and the rename. A false answer makes that step fail as if the
// system had refused it. The module's own answer is always true; a test
// program links its own answer in its place to make any step fail.
bool rewriteStepAllowed(int step);

// Starts a rewrite of path. Symbolic links are followed, so a link stays a
// link and its target is rewritten. An existing path must be a regular file
// that this process may open for writing; otherwise nothing happens and the
// result is false, as it is when path is too long or is itself named
// intermediateName. The intermediate file is intermediateName in the folder of
// the file (see directoryPart; the current folder when the path has none);
// the new file gets the mode, owner and group of the old one. While lock is
// held, only this process writes intermediate files there, so one left by an
// interrupted run is replaced; without the lock the name gets this process's
// number, so that no other writer's file is ever touched. When the
// intermediate file cannot be made, or renaming it would break a hard link or
// lose the owner, the rewrite works in place.
bool beginRewrite(FileRewrite *rewrite, const char *path, const char *intermediateName,
                  const RewriteLock &lock);

// Writes formatted text or raw bytes to the rewrite. Returns false, marking
// the rewrite failed, when the write fails or the rewrite already has.
#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
bool rewritePrintf(FileRewrite *rewrite, const char *format, ...);
bool rewriteBytes(FileRewrite *rewrite, const char *bytes, size_t count);

// Puts the new content in place: flushed, synced to disk and renamed over the
// file, or written over it, flushed and synced when the rewrite is in place.
// Returns true when the file now holds the new content. Otherwise the
// intermediate file is removed and the file is as it was, except that a
// rewrite in place that fails while writing the file may have changed it.
bool commitRewrite(FileRewrite *rewrite);

// Ends the rewrite without touching the file; the intermediate file is
// removed.
void abandonRewrite(FileRewrite *rewrite);

// The folder part of path: looks for the last slash, backslash or colon from
// the last character down to the second; a path whose only separator is its
// first character (a file in the root folder) has that character as its
// folder. Returns 1 with the folder, separator included, in buffer, or 0 with
// buffer emptied. buffer holds size bytes, which must exceed the length of
// path.
int directoryPart(char *buffer, int size, const char *path);

}  // namespace edgewright
