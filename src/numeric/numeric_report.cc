#include "numeric/numeric_report.h"

#include <atomic>
#include <cstdlib>
#include <iostream>

namespace quorv {
namespace {

void WriteToStandardError(std::span<const NumericLine> lines) {
  std::cout.flush();
  for (const NumericLine& line : lines) {
    std::cerr << line.Text;
    for (size_t i = 0; i < line.Values.size(); ++i) std::cerr << (i == 0 ? "" : " ") << line.Values[i];
    std::cerr << '\n';
  }
}

[[noreturn]] void WriteAndAbort(std::span<const NumericLine> lines) {
  WriteToStandardError(lines);
  std::abort();
}

constexpr NumericReport kStandardErrorReport{WriteToStandardError, WriteToStandardError, WriteAndAbort};

// The installed hooks: the one mutable global of the toolkit, set once by the
// library's start-up and read by every report, hence atomic.
std::atomic<const NumericReport*> gReport{&kStandardErrorReport};

const NumericReport& Installed() { return *gReport.load(std::memory_order_acquire); }

}  // namespace

void SetNumericReport(const NumericReport* report) {
  gReport.store(report != nullptr ? report : &kStandardErrorReport, std::memory_order_release);
}

void ReportNumericDiagnostic(std::initializer_list<NumericLine> lines) { Installed().Diagnostic(lines); }

void ReportNumericPause(std::initializer_list<NumericLine> lines) { Installed().Pause(lines); }

void ReportNumericHalt(std::initializer_list<NumericLine> lines) {
  Installed().Halt(lines);
  std::abort();  // a hook that returned: the computation still cannot go on
}

}  // namespace quorv
