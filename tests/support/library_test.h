// A fixture that puts the library back in its start-up state (default seeds,
// no seed file) before each test, and helpers to see what a call wrote.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/quorv_state.h"
#include "platform/run_end.h"

namespace quorv::testing {

class LibraryTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetQuorvForTests(); }
};

/// Runs `body` and returns what it wrote to standard error. The library is
/// started first (as its first use would), so that the numeric toolkit
/// reports through it.
inline std::string CapturedStderr(const std::function<void()>& body) {
  Quorv();
  ::testing::internal::CaptureStderr();
  body();
  return ::testing::internal::GetCapturedStderr();
}

/// Runs `body`, which must end the run; returns the exit code (or -1 when it
/// returned normally) and stores what it wrote to standard error. The library
/// is started first, as for CapturedStderr.
inline int ExitCodeOf(const std::function<void()>& body, std::string* stderrText = nullptr) {
  Quorv();
  int code = -1;
  ::testing::internal::CaptureStderr();
  try {
    body();
  } catch (const RunEnded& ended) {
    code = ended.exitCode;
  }
  std::string text = ::testing::internal::GetCapturedStderr();
  if (stderrText) *stderrText = text;
  return code;
}

}  // namespace quorv::testing
