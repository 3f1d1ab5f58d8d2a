// Writing a file so that it appears whole or not at all.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

// Produces a file's content on an open stream. Returns false, with a text in
// *error, to abandon the file; stream errors are found by the caller.
using FileContentWriter = std::function<bool(std::FILE *out, std::string *error)>;

// Writes the file at path through a temporary file in the same folder that
// takes the place of path only when the content was written, flushed and
// synced; an existing file keeps its permissions. Returns true when path holds
// the new content. On failure path is as it was, the temporary file is gone,
// and *error holds "PATH: what went wrong".
bool writeFileAtomically(const std::string &path, const FileContentWriter &writeContent,
                         std::string *error);
