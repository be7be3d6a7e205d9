// LastWarning and UnconvergedResults belong to the thread that computes.
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

#include "framework/messages.h"
#include "framework/quorv_state.h"
#include "support/library_test.h"

namespace quorv::testing {
namespace {

using ThreadWarningsTest = LibraryTest;

struct Seen {
  uint8_t lastWarning = 0xFF;
  int64_t unconverged = -1;
};

/// What a new thread sees of both, after running `body` there.
template <typename Body>
Seen OnAnotherThread(Body body) {
  Seen seen;
  std::thread other([&] {
    body();
    seen = {Quorv().LastWarning, Quorv().UnconvergedResults};
  });
  other.join();
  return seen;
}

// A warning on another thread is seen there and nowhere else: the moments'
// defaults test LastWarning, so another thread's warning would change them.
TEST_F(ThreadWarningsTest, WarningOnAnotherThreadStaysThere) {
  Quorv().LastWarning = 0;
  const int64_t before = Quorv().UnconvergedResults;
  std::string text = CapturedStderr([&] {
    Seen seen = OnAnotherThread([] { Warn(WarningLevel::kNotConverged, "did not converge"); });
    EXPECT_EQ(seen.lastWarning, WarningLevel::kNotConverged);
    EXPECT_EQ(seen.unconverged, 1);
  });
  EXPECT_NE(text.find("did not converge"), std::string::npos);
  EXPECT_EQ(Quorv().LastWarning, 0);
  EXPECT_EQ(Quorv().UnconvergedResults, before);
}

// A thread starts with neither, whatever the thread that started it has.
TEST_F(ThreadWarningsTest, NewThreadStartsClear) {
  CapturedStderr([] { Warn(WarningLevel::kNotConverged, "did not converge"); });
  ASSERT_EQ(Quorv().LastWarning, WarningLevel::kNotConverged);
  Seen seen = OnAnotherThread([] {});
  EXPECT_EQ(seen.lastWarning, 0);
  EXPECT_EQ(seen.unconverged, 0);
}

// A caller that keeps the warnings of its own calls (the builder does, to
// report a refusal) keeps none of another thread's.
TEST_F(ThreadWarningsTest, TranscriptKeepsOnlyItsOwnThreadsWarnings) {
  CapturedStderr([] {
    WarningTranscript transcript;
    Warn(WarningLevel::kRefusedParameters, "mine");
    std::thread other([] { Warn(WarningLevel::kNotConverged, "theirs"); });
    other.join();
    EXPECT_EQ(transcript.Text(), "mine");
  });
}

}  // namespace
}  // namespace quorv::testing
