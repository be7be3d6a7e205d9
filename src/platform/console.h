// The text console on a POSIX terminal: colours, keys, lines, the Enter pause.
// Everything here is safe when standard input is a pipe or closed.
#pragma once

#include <optional>
#include <string>

namespace quorv::console {

/// The two colours of the 16-colour text palette the program uses.
enum class Colour { LightCyan = 11, White = 15 };

/// Makes a signal that ends the process (SIGINT, SIGTERM, SIGHUP, SIGQUIT)
/// call `beforeDying` first, then put the terminal back and end the process
/// as the signal would. `beforeDying` must use only async-signal-safe calls.
void OnEndingSignal(void (*beforeDying)());

/// Sets the colour of standard output; a no-op unless it is a terminal and
/// NO_COLOR is unset.
void SetColour(Colour colour);

/// Puts the terminal's own colour back (called before the program ends).
void ResetColour();

/// True when standard input is a terminal.
bool InputIsTerminal();

/// True when a key is waiting. Only a terminal is ever tested: piped input is
/// never consumed by polling.
bool KeyPressed();

/// Reads and discards keys waiting on a terminal. Cheap to call per step of a
/// long loop: it looks at the terminal at most every few milliseconds.
void PollKeyboard();

/// Reads one key without echo: from a terminal key by key, from a pipe byte by
/// byte. Empty at the end of input.
std::optional<int> ReadKey();

/// Reads a whole line (without its line end). Empty at the end of input.
std::optional<std::string> ReadLine();

/// Waits for the Enter key, only when standard input is a terminal.
void WaitForEnter();

/// Restores the terminal modes changed by key reading (every exit path calls it).
void RestoreTerminal();

}  // namespace quorv::console
