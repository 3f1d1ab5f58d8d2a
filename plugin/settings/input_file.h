// The one place the plug-in's input files are opened, and the owner that
// closes each exactly once.
#pragma once

#include <cstdio>
#include <memory>

namespace edgewright {

struct FileCloser {
  void operator()(std::FILE *file) const { std::fclose(file); }
};

// An open input file, closed when its owner ends; empty when none is open.
using InputFile = std::unique_ptr<std::FILE, FileCloser>;

// The errno value that openInput and the rewrites give for a path that is
// not a regular file (a folder, a device, a FIFO): no errno of the system.
constexpr int kNotRegularFile = -1;

// Opens path for reading, in binary mode so that both line ends read alike.
// Only a regular file is opened: a device or a FIFO could be read forever or
// block the host, so they are refused with errno kNotRegularFile, without
// waiting for a FIFO's writer. Empty (with errno set) when it cannot.
InputFile openInput(const char *path);

// A short text for an errno value of a failed opening or rewrite: strerror's,
// or "not a regular file" for kNotRegularFile.
const char *describeFileError(int error);

}  // namespace edgewright
