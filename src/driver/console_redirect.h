// The data on standard output (--csv=-): the console text moves to standard
// error for the run, so that the data stream holds nothing else.
#pragma once

#include <ostream>
#include <streambuf>

namespace duxel {

/// While it lives, std::cout writes to standard error and Data() to the
/// process's standard output.
class ConsoleToStandardError {
 public:
  ConsoleToStandardError();
  ~ConsoleToStandardError();
  ConsoleToStandardError(const ConsoleToStandardError&) = delete;
  ConsoleToStandardError& operator=(const ConsoleToStandardError&) = delete;

  std::ostream& Data() { return data_; }

 private:
  std::streambuf* standardOutput_;
  std::ostream data_;
};

}  // namespace duxel
