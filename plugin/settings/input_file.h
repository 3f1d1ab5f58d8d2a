// The owner of one file opened for reading, which closes it exactly once.
#pragma once

#include <cstdio>
#include <memory>

namespace edgewright {

struct FileCloser {
  void operator()(std::FILE *file) const { std::fclose(file); }
};

// An open input file, closed when its owner ends; empty when none is open.
using InputFile = std::unique_ptr<std::FILE, FileCloser>;

// Opens path for reading, in binary mode so that both line ends read alike;
// empty (with errno set) when it cannot.
InputFile openInput(const char *path);

}  // namespace edgewright
