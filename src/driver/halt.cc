#include "driver/halt.h"

#include <iostream>

#include "platform/run_end.h"
#include "platform/status_line.h"

namespace duxel {

void HaltWithUsage(const std::string& reason) {
  quorv::console::EraseStatusLine();
  std::cout.flush();
  std::cerr << "Halting because: " << reason << '\n';
  std::cerr << "Invoke with:  Duxel  RootFileName\n";
  quorv::EndRun(1);
}

void HaltRun(const std::string& reason) {
  quorv::console::EraseStatusLine();
  std::cout.flush();
  std::cerr << "Halting because: " << reason << '\n';
  quorv::EndRun(1);
}

}  // namespace duxel
