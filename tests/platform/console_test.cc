#include "platform/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "support/cli_runner.h"

namespace quorv::console {
namespace {

TEST(ConsoleTest, PollingNeverConsumesPipedInput) {
  duxel::testing::StdinFrom input("ab");
  EXPECT_FALSE(InputIsTerminal());
  EXPECT_FALSE(KeyPressed());
  for (int i = 0; i < 1000; ++i) PollKeyboard();
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EQ(ReadLine(), "b");
  EXPECT_EQ(ReadKey(), std::nullopt);
}

/// A pseudo-terminal whose far end stands in for the user's terminal.
struct PseudoTerminal {
  int master = -1;
  int slave = -1;
  PseudoTerminal() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0) slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  }
  ~PseudoTerminal() {
    if (slave >= 0) close(slave);
    if (master >= 0) close(master);
  }
};

bool EchoOn(int fd) {
  termios modes{};
  return tcgetattr(fd, &modes) == 0 && (modes.c_lflag & ECHO) != 0;
}

TEST(ConsoleTest, AnInterruptedRunGivesTheTerminalItsEchoBack) {
  PseudoTerminal terminal;
  ASSERT_GE(terminal.slave, 0) << "no pseudo-terminal on this machine";
  ASSERT_TRUE(EchoOn(terminal.slave));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // As during a long loop: polling has switched the terminal to no echo when Ctrl-C comes.
    if (dup2(terminal.slave, STDIN_FILENO) < 0) _exit(2);
    KeyPressed();
    if (EchoOn(STDIN_FILENO)) _exit(3);
    std::raise(SIGINT);
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exit code " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGINT);  // it still ends as interrupted
  EXPECT_TRUE(EchoOn(terminal.slave));
}

}  // namespace
}  // namespace quorv::console
