// Running one row of a cost table in a child process of its own, so that the
// row's peak memory is that run's alone.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <type_traits>

// Runs make() in a child process and gives back the row it made. When the
// child cannot run or report, the row is `failed` as given.
template <class Row, class Make>
Row runApart(Make &&make, Row failed) {
  static_assert(std::is_trivially_copyable_v<Row>, "a row crosses a pipe as bytes");
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return failed;
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    const Row result = make();
    const ssize_t written = write(pipeEnds[1], &result, sizeof result);
    _exit(written == static_cast<ssize_t>(sizeof result) ? 0 : 1);
  }
  close(pipeEnds[1]);
  Row row = failed;
  if (child > 0) {
    if (read(pipeEnds[0], &row, sizeof row) != static_cast<ssize_t>(sizeof row)) row = failed;
    waitpid(child, nullptr, 0);
  }
  close(pipeEnds[0]);
  return row;
}
