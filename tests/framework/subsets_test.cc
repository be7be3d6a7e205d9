/*
 * Walks the k-element subsets of 1..n with one FirstSample call and then repeated NextSample
 * calls, and checks their order, their number and the requests that are out of range. One
 * SampleSelection carries the state of the walk, so NextSample needs the selection as the call
 * before left it. A false return from NextSample ends the walk.
 */
#include "framework/warning_level.h"
#include "framework/subsets.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/quorv_state.h"
#include "support/library_test.h"

namespace quorv {
namespace {

using testing::CapturedStderr;
using testing::ExitCodeOf;

class SubsetsTest : public testing::LibraryTest {};

/// The chosen elements among 1..n.
std::vector<int> Members(const SampleSelection& chosen, int n) {
  // Element i sits at index i, so index 0 is not read.
  std::vector<int> members;
  for (int i = 1; i <= n; ++i) {
    if (chosen[static_cast<size_t>(i)]) members.push_back(i);
  }
  return members;
}

TEST_F(SubsetsTest, FourChooseTwoInOrder) {
  SampleSelection chosen{};
  FirstSample(chosen, 4, 2);
  std::vector<std::vector<int>> seen = {Members(chosen, 4)};
  while (NextSample(chosen, 4, 2)) seen.push_back(Members(chosen, 4));
  // Lexicographic order: the larger element moves first, and after {1, 4} the walk goes on with
  // {2, 3}.
  const std::vector<std::vector<int>> expected = {{1, 2}, {1, 3}, {1, 4},
                                                  {2, 3}, {2, 4}, {3, 4}};
  EXPECT_EQ(seen, expected);
}

TEST_F(SubsetsTest, VisitsEveryKSubsetOnce) {
  struct Case {
    int n, k;
    size_t subsets;  // C(n, k)
  };
  // {5, 0} has one subset, the empty one, and {200, 2} gives 200 * 199 / 2 = 19900 at the largest
  // population that does not halt.
  const std::vector<Case> cases = {
      {1, 1, 1}, {5, 0, 1}, {5, 5, 1}, {6, 3, 20}, {10, 4, 210}, {12, 7, 792}, {200, 2, 19900},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("n = " + std::to_string(c.n) + ", k = " + std::to_string(c.k));
    SampleSelection chosen{};
    chosen.fill(true);  // FirstSample must clear what it does not choose
    FirstSample(chosen, c.n, c.k);
    std::set<std::vector<int>> seen;
    // The subset set by FirstSample counts too, hence the do loop. The size test stops a walk that
    // yields too many different subsets: for {6, 3}, once 21 are seen.
    do {
      const std::vector<int> members = Members(chosen, c.n);
      ASSERT_EQ(members.size(), static_cast<size_t>(c.k));
      EXPECT_TRUE(seen.insert(members).second) << "a subset came twice";
    } while (NextSample(chosen, c.n, c.k) && seen.size() <= c.subsets);
    EXPECT_EQ(seen.size(), c.subsets);
  }
  EXPECT_EQ(Quorv().LastWarning, 0);
}

TEST_F(SubsetsTest, SampleLargerThanPopulationWarns) {
  SampleSelection chosen{};
  std::string text = CapturedStderr([&] { FirstSample(chosen, 2, 3); });
  EXPECT_EQ(text, "   Warning from UQuorv1:\n     Sample size exceeds population size in FirstSample.\n");
  EXPECT_EQ(Quorv().LastWarning, WarningLevel::kUndefinedOperation);
  // Despite the warning the selection is filled, with the whole population of 2.
  EXPECT_EQ(Members(chosen, 2), (std::vector<int>{1, 2}));

  // Cleared so that the check below sees the warning of NextSample alone.
  Quorv().LastWarning = 0;
  bool more = true;
  text = CapturedStderr([&] { more = NextSample(chosen, 2, 3); });
  EXPECT_EQ(text, "   Warning from UQuorv1:\n     Sample size exceeds population size in NextSample.\n");
  EXPECT_EQ(Quorv().LastWarning, WarningLevel::kUndefinedOperation);
  EXPECT_FALSE(more);
}

TEST_F(SubsetsTest, PopulationBeyondTheSelectionHalts) {
  SampleSelection chosen{};
  std::string text;
  EXPECT_EQ(ExitCodeOf([&] { FirstSample(chosen, 201, 2); }, &text), 1);
  EXPECT_EQ(text, "Halting with error-code 1, because:\nPopulation beyond 200 in FirstSample.\n");
}

}  // namespace
}  // namespace quorv
