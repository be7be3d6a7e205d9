// Where the library's lines go: one sink for every line it writes, which a
// program that has its own use for the console replaces.
#pragma once

#include <functional>
#include <string>

namespace quorv {

/// What a line is.
enum class MessageKind {
  kNotice,      // ordinary information ("Using default random number generator seeds.")
  kWarning,     // a warning and the message lines that go with it
  kDiagnostic,  // a plain line about a computation that goes on (and the BETAI pause)
  kHalt,        // the lines written before the run ends
};

/// Takes one line, already indented and made printable, without its line end.
using MessageSink = std::function<void(MessageKind kind, const std::string& line)>;

}  // namespace quorv
