// Writing files so that they appear whole or not at all.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace ewhost::formats {

// Produces a file's content on an open stream. Returns false, with a text in
// *error, to abandon the file; stream errors are found by the caller.
using FileContentWriter = std::function<bool(std::FILE *out, std::string *error)>;

// A file whose new content is written but not yet in place. A regular file
// (or a path that does not exist yet) gets its content in a temporary file
// beside it, which takes its place at commit; a symbolic link is followed to
// the file it names, so the link stays. A special file such as a pipe or a
// device cannot be replaced: it is written into directly when prepared.
// Destroying a prepared file that was not committed removes the temporary
// file and leaves the target as it was; so does a signal that stops the
// process (removal_on_stop.h).
class PreparedFile {
 public:
  PreparedFile() = default;
  ~PreparedFile();
  PreparedFile(const PreparedFile &) = delete;
  PreparedFile &operator=(const PreparedFile &) = delete;

  // Writes the content, flushed and synced. False with *error ("PATH: what
  // went wrong") when it cannot; the target is then as it was.
  bool prepare(const std::string &path, const FileContentWriter &writeContent, std::string *error);
  // Puts the prepared content in place of the target. False with *error when
  // the rename fails; the target is then as it was.
  bool commit(std::string *error);

  // The file the content goes to: the path with its links followed.
  const std::string &target() const { return target_; }

 private:
  std::string path_;
  std::string target_;
  std::string temporary_;   // empty when there is nothing to put in place
  int removalTicket_ = -1;  // the temporary file's, removed if a signal stops the process
  void dropTemporary();     // unlinks the temporary file and forgets it
};

// Prepares and commits one file. True when path holds the new content; on
// failure path is as it was, no temporary file is left, and *error holds
// "PATH: what went wrong".
bool writeFileAtomically(const std::string &path, const FileContentWriter &writeContent,
                         std::string *error);

// The file a path names once its symbolic links are followed (the path itself
// when it names no link); the result need not exist.
std::string followLinks(const std::string &path);

}  // namespace ewhost::formats
