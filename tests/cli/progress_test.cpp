// The progress line: wanted on a terminal only, drawn during a phase once
// the delay is over, and cleared at the phase's end.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "cli/progress.h"

using namespace ewcli;

namespace {

// Reads until end of file, which a pipe reports only once every write end is closed. Callers close
// theirs first; otherwise the last read would wait forever.
std::string readAll(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, size_t(got));
  return text;
}

TEST(ProgressTest, IsWantedOnATerminalUnlessQuiet) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  EXPECT_FALSE(progressWanted(pipeEnds[1], false));
  close(pipeEnds[0]);
  close(pipeEnds[1]);

  // A pseudo-terminal stands in for a real one, so the test also works where none is attached.
  int controller = -1, terminal = -1;
  ASSERT_EQ(openpty(&controller, &terminal, nullptr, nullptr, nullptr), 0);
  EXPECT_TRUE(progressWanted(terminal, false));
  EXPECT_FALSE(progressWanted(terminal, true));
  close(controller);
  close(terminal);
}

TEST(ProgressTest, ALineIsDrawnDuringAPhaseAndClearedAfter) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  {
    // The inner block destroys the progress line before its descriptor is closed. With no delay,
    // the line is due at once.
    ProgressLine progress(pipeEnds[1], true, "edgewright", std::chrono::milliseconds(0));
    progress.begin("rendering");
    progress.setFraction(0.42);
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
    progress.end();
  }
  close(pipeEnds[1]);
  const std::string text = readAll(pipeEnds[0]);
  close(pipeEnds[0]);
  EXPECT_NE(text.find("\redgewright: rendering  42%"), std::string::npos) << text;
  // The last thing written clears the line.
  const std::string clear = "\r\033[K";
  // Without this check a shorter text would make the subtraction wrap and substr throw.
  ASSERT_GE(text.size(), clear.size());
  EXPECT_EQ(text.substr(text.size() - clear.size()), clear);
}

// Each case leaves one reason for silence: not shown with no delay, then shown with a 60-second
// delay that the 250 ms phase never reaches. Ending the phase must not write the clearing sequence
// either.
TEST(ProgressTest, NothingIsWrittenWhenNotShownOrBeforeTheDelay) {
  for (bool shown : {false, true}) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    {
      ProgressLine progress(pipeEnds[1], shown, "edgewright",
                            std::chrono::milliseconds(shown ? 60000 : 0));
      progress.begin("beveling");
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
      progress.end();
    }
    close(pipeEnds[1]);
    EXPECT_EQ(readAll(pipeEnds[0]), "") << shown;
    close(pipeEnds[0]);
  }
}

}  // namespace
