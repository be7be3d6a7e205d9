/*
 * Swaps std::cout's buffer for std::cerr's, flushing both streams before the destructor restores
 * the saved buffer.
 */
#include "driver/console_redirect.h"

#include <iostream>

namespace duxel {

ConsoleToStandardError::ConsoleToStandardError()
    : standardOutput_(std::cout.rdbuf(std::cerr.rdbuf())), data_(standardOutput_) {}

ConsoleToStandardError::~ConsoleToStandardError() {
  data_.flush();
  std::cout.flush();
  std::cout.rdbuf(standardOutput_);
}

}  // namespace duxel
