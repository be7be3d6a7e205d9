#include "platform/console.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace quorv::console {
namespace {

/// The terminal state this layer changes, kept so that it can be put back.
struct TerminalState {
  bool saved = false;
  bool raw = false;
  termios original{};
  bool coloured = false;
  std::chrono::steady_clock::time_point lastPoll{};
  unsigned pollCalls = 0;
  int inputIsTerminal = -1;  // -1 until asked
  bool signalsCaught = false;
  void (*beforeDying)() = nullptr;  // undoes unfinished output on the way out
};

TerminalState& State() {
  static TerminalState state;  // the one terminal of the process
  return state;
}

/// On a signal that ends the process: the terminal modes and the colour are
/// put back first, so that an interrupted run (Ctrl-C during a long loop)
/// does not leave the shell without echo. Uses only async-signal-safe calls.
extern "C" void RestoreAndDie(int signalNumber) {
  TerminalState& state = State();
  if (state.beforeDying != nullptr) state.beforeDying();
  if (state.raw) tcsetattr(STDIN_FILENO, TCSANOW, &state.original);
  if (state.coloured && write(STDOUT_FILENO, "\x1b[0m", 4) < 0) {
    // nothing more can be done on the way out
  }
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
}

/// Installs RestoreAndDie once, before the first change to the terminal.
void CatchEndingSignals() {
  TerminalState& state = State();
  if (state.signalsCaught) return;
  state.signalsCaught = true;
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(signalNumber, RestoreAndDie);
}

bool ColourAllowed() {
  return isatty(STDOUT_FILENO) && std::getenv("NO_COLOR") == nullptr;
}

/// Switches a terminal to non-canonical input without echo.
void EnterRawMode() {
  TerminalState& state = State();
  if (state.raw || !InputIsTerminal()) return;
  if (!state.saved) {
    if (tcgetattr(STDIN_FILENO, &state.original) != 0) return;
    state.saved = true;
    CatchEndingSignals();
  }
  termios raw = state.original;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) state.raw = true;
}

std::optional<int> ReadByte() {
  unsigned char c = 0;
  ssize_t got = read(STDIN_FILENO, &c, 1);
  if (got != 1) return std::nullopt;
  return c;
}

}  // namespace

void OnEndingSignal(void (*beforeDying)()) {
  State().beforeDying = beforeDying;
  CatchEndingSignals();
}

void SetColour(Colour colour) {
  if (!ColourAllowed()) return;
  CatchEndingSignals();
  std::cout << (colour == Colour::LightCyan ? "\x1b[96m" : "\x1b[97m");
  State().coloured = true;
}

void ResetColour() {
  if (!State().coloured) return;
  std::cout << "\x1b[0m" << std::flush;
  State().coloured = false;
}

bool InputIsTerminal() { return isatty(STDIN_FILENO) != 0; }

bool KeyPressed() {
  if (!InputIsTerminal()) return false;
  EnterRawMode();
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  return poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN) != 0;
}

void PollKeyboard() {
  // Called per pair: only every 256th call reads the clock, and only a
  // terminal is looked at, at most every 5 ms.
  constexpr unsigned kCallsPerClockRead = 256;
  constexpr auto kPollInterval = std::chrono::milliseconds(5);
  TerminalState& state = State();
  if (++state.pollCalls % kCallsPerClockRead != 0) return;
  if (state.inputIsTerminal < 0) state.inputIsTerminal = InputIsTerminal() ? 1 : 0;
  if (state.inputIsTerminal == 0) return;
  auto now = std::chrono::steady_clock::now();
  if (now - state.lastPoll < kPollInterval) return;
  state.lastPoll = now;
  while (KeyPressed()) {
    if (!ReadByte()) break;
  }
}

std::optional<int> ReadKey() {
  std::cout.flush();
  std::cerr.flush();
  EnterRawMode();
  return ReadByte();
}

std::optional<std::string> ReadLine() {
  std::cout.flush();
  std::cerr.flush();
  RestoreTerminal();
  std::string line;
  bool any = false;
  while (auto c = ReadByte()) {
    any = true;
    if (*c == '\n') return line;
    if (*c != '\r') line.push_back(static_cast<char>(*c));
  }
  if (!any) return std::nullopt;
  return line;
}

void WaitForEnter() {
  if (!InputIsTerminal()) return;
  RestoreTerminal();
  while (auto c = ReadByte()) {
    if (*c == '\n') return;
  }
}

void RestoreTerminal() {
  TerminalState& state = State();
  if (state.raw) {
    tcsetattr(STDIN_FILENO, TCSANOW, &state.original);
    state.raw = false;
  }
}

}  // namespace quorv::console
