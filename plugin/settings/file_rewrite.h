// Replacing a file whole or not at all: the new content goes into an
// intermediate file in the same folder, which is flushed to disk and only then
// renamed over the file.
#pragma once

#include <cstddef>
#include <cstdio>

namespace edgewright {

constexpr const char *kPresetsIntermediate = "EWInterPresets.cfg";
constexpr const char *kPrefsIntermediate = "EWInterPrefs.cfg";

// Longest path (with its terminator) that a rewrite handles.
constexpr int kRewritePathSize = 512;

// One rewrite in progress.
struct FileRewrite {
  std::FILE *out = nullptr;
  bool failed = false;  // a step failed: the commit only cleans up
  char target[kRewritePathSize];
  char intermediate[kRewritePathSize];
};

// Test seam: when above 0, the step of that number of the next rewrites
// fails as if the system had refused it. The steps of one rewrite, counted
// from 1, are the opening of the intermediate file, each write, the flush,
// the sync to disk, the close and the rename.
extern int rewriteFailStep;
// Steps taken by the latest rewrite so far.
extern int rewriteStepCount;

// Opens intermediateName in the folder of path (see directoryPart; the
// current folder when path has none) for writing, replacing any left-over.
// Returns false, leaving nothing behind, when it cannot, when path is too long
// or when path itself has the intermediate file's name.
bool beginRewrite(FileRewrite *rewrite, const char *path, const char *intermediateName);

// Writes formatted text or raw bytes to the intermediate file. Returns false,
// marking the rewrite failed, when the write fails or the rewrite already has.
#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
bool rewritePrintf(FileRewrite *rewrite, const char *format, ...);
bool rewriteBytes(FileRewrite *rewrite, const char *bytes, size_t count);

// Flushes and syncs the intermediate file, closes it and renames it over the
// file. Returns true when the file now holds the new content; otherwise the
// file is as it was and the intermediate file is removed.
bool commitRewrite(FileRewrite *rewrite);

// Closes and removes the intermediate file; the file stays as it was.
void abandonRewrite(FileRewrite *rewrite);

// The folder part of path: looks for the last slash, backslash or colon from
// the last character down to the second (the first is never taken). Returns 1
// with the path up to and including it in buffer, or 0 with buffer emptied.
// buffer holds size bytes, which must exceed the length of path.
int directoryPart(char *buffer, int size, const char *path);

}  // namespace edgewright
