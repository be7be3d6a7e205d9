/*
 * Checks the list that carries parameters as doubles, with one cursor for the fixed-or-free flags
 * and a separate one for the values. Adding and taking both advance the value cursor, so a reader
 * first rewinds it to 0, then takes in the order of adding and with the same bounds. When
 * Unconstrained is set, bounded parameters are stored in a transformed form that taking must undo.
 */
#include "framework/parameter_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/library_test.h"

namespace quorv {
namespace {

using testing::ExitCodeOf;

class ParameterListTest : public testing::LibraryTest {};

TEST_F(ParameterListTest, UnconstrainedFormsAndTheirInverses) {
  struct Case {
    const char* name;
    double x;            // the parameter's value
    double stored;       // its unconstrained form
    double lo, hi;       // hi unused for "above"
    bool between;
  };
  // Above a base the stored form is the root of the distance; between bounds it is twice the log
  // of the ratio of distances to lo and hi. Going back from 2 ln 3 on (0, 1) gives 1 / (1 + 1/3) =
  // 0.75.
  const std::vector<Case> cases = {
      {"above", 5, 2, 1, 0, false},                    // √(5 − 1)
      {"above at the base", 1, 0, 1, 0, false},
      {"between", 0.75, 2 * std::log(3.0), 0, 1, true},  // 2·ln(0.75/0.25)
      {"between, centre", 3, 0, 2, 4, true},
      {"between, low side", -0.5, 2 * std::log(1.0 / 3), -1, 1, true},  // 2·ln(0.5/1.5)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ParameterList list;
    list.Unconstrained = true;
    if (c.between) {
      AddParameterBetween(list, c.x, c.lo, c.hi);
    } else {
      AddParameterAbove(list, c.x, c.lo);
    }
    EXPECT_EQ(list.ValueCursor, 1);
    EXPECT_NEAR(list.Values[0], c.stored, 1e-15);
    list.ValueCursor = 0;
    const double back =
        c.between ? TakeParameterBetween(list, c.lo, c.hi) : TakeParameterAbove(list, c.lo);
    EXPECT_NEAR(back, c.x, 1e-15);
    EXPECT_EQ(list.ValueCursor, 1);
  }
}

// Unconstrained stays at its default here, so the bounds leave the numbers alone: 5 above 1 is
// stored as 5, not as 2.
TEST_F(ParameterListTest, ConstrainedListsCarryValuesAsTheyAre) {
  ParameterList list;
  AddParameter(list, -7.25);
  AddParameterAbove(list, 5, 1);
  AddParameterBetween(list, 0.75, 0, 1);
  EXPECT_EQ(list.ValueCursor, 3);
  EXPECT_EQ(list.Values[0], -7.25);
  EXPECT_EQ(list.Values[1], 5);
  EXPECT_EQ(list.Values[2], 0.75);
  list.ValueCursor = 0;
  EXPECT_EQ(TakeParameter(list), -7.25);
  EXPECT_EQ(TakeParameterAbove(list, 1), 5);
  EXPECT_EQ(TakeParameterBetween(list, 0, 1), 0.75);
}

// Each NextIsFree call uses up one flag whatever its answer, and never moves the value cursor.
// Lower-case f and a blank count as free.
TEST_F(ParameterListTest, OnlyACapitalFMarksAFixedParameter) {
  ParameterList list;
  const std::string flags = "FfX F";
  for (size_t i = 0; i < flags.size(); ++i) list.FixedFlags[i] = flags[i];
  const std::vector<bool> expected = {false, true, true, true, false};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(NextIsFree(list), expected[i]) << i;
  EXPECT_EQ(list.FlagCursor, 5);
  EXPECT_EQ(list.ValueCursor, 0);
}

// Both index limits are inclusive, so a cursor may stand on the limit and still be used; one step
// further ends the run with code 1.
TEST_F(ParameterListTest, LastCellsAreUsableAndOverrunsHalt) {
  ParameterList list;
  list.ValueCursor = ParameterList::kMaxValueIndex;
  AddParameter(list, 3.5);
  EXPECT_EQ(list.Values[ParameterList::kMaxValueIndex], 3.5);
  list.FlagCursor = ParameterList::kMaxFlagIndex;
  EXPECT_TRUE(NextIsFree(list));

  struct Case {
    const char* name;
    void (*body)(ParameterList&);
    const char* text;
  };
  const std::vector<Case> cases = {
      {"add", [](ParameterList& l) { AddParameter(l, 1); },
       "Halting with error-code 1, because:\nParameterList value cursor beyond 1000.\n"},
      {"take", [](ParameterList& l) { TakeParameterBetween(l, 0, 1); },
       "Halting with error-code 1, because:\nParameterList value cursor beyond 1000.\n"},
      {"flag", [](ParameterList& l) { NextIsFree(l); },
       "Halting with error-code 1, because:\nParameterList flag cursor beyond 255.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ParameterList full;
    // Both cursors start past their ends, so the message shows which one the call checked.
    full.ValueCursor = ParameterList::kMaxValueIndex + 1;
    full.FlagCursor = ParameterList::kMaxFlagIndex + 1;
    std::string text;
    EXPECT_EQ(ExitCodeOf([&] { c.body(full); }, &text), 1);
    EXPECT_EQ(text, c.text);
  }
}

}  // namespace
}  // namespace quorv
