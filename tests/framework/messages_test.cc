/*
 * Checks where the library's messages go: to a sink installed by the program, to stderr when there
 * is none, and into a transcript that collects warning texts alongside. The fixture's sink appends
 * each line to a vector, which the table test compares with the expected kinds and texts. Calls
 * that end the run do so by throwing RunEnded, which a helper turns into an exit code so that one
 * table can cover returning and halting calls alike.
 */
#include "framework/messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "framework/quorv_state.h"
#include "framework/uniform_rv.h"
#include "numeric/incomplete_beta.h"
#include "numeric/power_of.h"
#include "platform/exit_codes.h"
#include "platform/run_end.h"
#include "support/library_test.h"

namespace quorv {
namespace {

using testing::CapturedStderr;

struct Line {
  MessageKind kind;
  std::string text;
  // Comparing both fields lets a whole vector of lines be checked at once, including order and
  // count.
  bool operator==(const Line&) const = default;
};

// GoogleTest uses this to print readable lines when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Line& line) {
  return out << static_cast<int>(line.kind) << " \"" << line.text << "\"";
}

class MessagesTest : public testing::LibraryTest {
 protected:
  void TakeTheLines() {
    // The sink captures `this`, so it may only be called while the fixture is alive.
    SetMessageSink([this](MessageKind kind, const std::string& text) { lines_.push_back({kind, text}); });
  }
  std::vector<Line> lines_;
};

/// The exit code `body` ended the run with, or -1.
int EndOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const RunEnded& ended) {
    return ended.exitCode;
  }
  // Reached only when `body` returns normally; exceptions other than RunEnded pass through to the
  // test framework.
  return -1;
}

TEST_F(MessagesTest, ASinkTakesEveryLineWithItsKindAndNothingReachesTheConsole) {
  struct Case {
    const char* what;
    std::function<void()> body;
    std::vector<Line> lines;
    int exitCode;
  };
  const auto warning = MessageKind::kWarning;
  const auto diagnostic = MessageKind::kDiagnostic;
  const auto halt = MessageKind::kHalt;
  const std::vector<Case> cases = {
      {"Warn", [] { Warn(WarningLevel::kOutsideDomain, "Argument outside."); },
       {{warning, "   Warning from UQuorv1:"}, {warning, "     Argument outside."}}, -1},
      {"a family's refusal",
       [] {
         // Min 3 is not below Max 2, so Init warns and returns; the run goes on, hence -1.
         UniformRV u;
         u.Init(3, 2);
       },
       {{warning, "   Warning from UQuorv1:"}, {warning, "     Trying to initialize Uniform distrib. with Min >= Max."}},
       -1},
      {"message line", [] { WriteMessageLine("  more\x01"); }, {{warning, "     more\\x01"}}, -1},
      {"diagnostic line", [] { WriteDiagnosticLine("plain"); }, {{diagnostic, "plain"}}, -1},
      {"notice", [] { WriteNotice("news"); }, {{MessageKind::kNotice, "news"}}, -1},
      {"halt", [] { HaltBecause("no room", 3); },
       {{halt, "Halting with error-code 3, because:"}, {halt, "no room"}}, 3},
      {"structure too big", [] { HaltStructureTooBig("Table"); },
       {{halt, "HALTING! -- Structure too big"}, {halt, "Table"}}, kExitInvalidInput},
      {"numeric halt", [] { PowerOf(-8, 1.0L / 3); },
       {{halt, "Invalid PowerOf expression: Base, Power = -8.00000000000000E+0000  3.33333333333333E-0001"}},
       kExitNumerical},
      // With a sink of its own a program is not made to wait at the pause.
      {"numeric pause", [] { EXPECT_EQ(BETAI(2, 3, 1.5), 1); }, {{diagnostic, "pause in routine BETAI"}}, -1},
  };
  TakeTheLines();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The vector accumulates across calls, so each case must start empty.
    lines_.clear();
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // Catching the halt here lets both captures be closed below even when the case ends the run.
    const int exitCode = EndOf(c.body);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(lines_, c.lines);
    EXPECT_EQ(exitCode, c.exitCode);
  }
}

TEST_F(MessagesTest, AnEmptySinkPutsTheConsoleBack) {
  TakeTheLines();
  SetMessageSink(nullptr);
  EXPECT_EQ(CapturedStderr([] { Warn(WarningLevel::kOutsideDomain, "Back."); }),
            "   Warning from UQuorv1:\n     Back.\n");
  // Still empty, so the earlier sink was replaced rather than called in addition to the console.
  EXPECT_TRUE(lines_.empty());
}

TEST_F(MessagesTest, ATranscriptKeepsTheWarningTextsWhileTheyAreStillWritten) {
  std::string kept;
  const std::string written = CapturedStderr([&] {
    Warn(WarningLevel::kOutsideDomain, "Before.");
    WarningTranscript outer;
    Warn(WarningLevel::kOutsideDomain, "First.");
    {
      // While the inner transcript lives it takes the warnings for itself: "Inner." is missing
      // from the outer text, which resumes with "Second." after this block.
      WarningTranscript inner;
      WriteMessageLine("  Inner.");
      EXPECT_EQ(inner.Text(), "Inner.");
    }
    WriteMessageLine("Second.");
    WriteDiagnosticLine("Not a warning.");
    kept = outer.Text();
  });
  // Kept texts lose the heading and indent and are joined by newlines, with none at the end.
  EXPECT_EQ(kept, "First.\nSecond.");
  EXPECT_EQ(written,
            "   Warning from UQuorv1:\n     Before.\n   Warning from UQuorv1:\n     First.\n     Inner.\n"
            "   Second.\nNot a warning.\n");
}

TEST_F(MessagesTest, ATranscriptKeepsOnlyItsOwnThreadsWarnings) {
  std::string kept;
  CapturedStderr([&] {
    WarningTranscript transcript;
    std::thread other([] { Warn(WarningLevel::kOutsideDomain, "Elsewhere."); });
    // Joining before the next warning ensures that the other thread's warning falls within the
    // transcript's lifetime.
    other.join();
    Warn(WarningLevel::kOutsideDomain, "Here.");
    kept = transcript.Text();
  });
  EXPECT_EQ(kept, "Here.");
}

}  // namespace
}  // namespace quorv
