/*
 * Checks the table of distribution families together with the lookup and the syntax report that
 * read it. FindFamily is asked for whole names, prefixes and unknown words; the table is then
 * walked row by row to test the round trip from name to index and the limits on its strings.
 * Chosen rows are pinned to their indices, and the report is compared with its full text. Index 0
 * doubles as the answer for "not found", so the marker rows 0 and 54 must not be reachable by
 * name.
 */
#include "language/family_table.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/library_test.h"

namespace quorv {
namespace {

using testing::CapturedStderr;

class FamilyTableTest : public testing::LibraryTest {};

TEST_F(FamilyTableTest, FindsExactNamesFirstThenUniquePrefixes) {
  struct Case {
    std::string name;
    // 0 stands both for a name nobody has and for a prefix that several families share.
    int index;
  };
  const std::vector<Case> cases = {
      {"Normal", kNormalFamily},
      {"normal", kNormalFamily},
      {"NORMAL", kNormalFamily},
      {"Norm", kNormalFamily},
      {"Lo", 0},     // LogNormal and Logistic
      {"Trunc", 0},  // Truncated and TruncatedP
      {"Truncated", kTruncatedFamily},
      {"truncatedp", kTruncatedPFamily},
      {"Triangular", kTriangularFamily},  // exact, although TriangularG begins with it too
      {"TriangularG", kTriangularGFamily},
      {"Cos", kCosineFamily},
      {"t", ktFamily},  // exact beats the many names beginning with t
      {"T", ktFamily},
      {"F", kFFamily},
      {"Ord", 0},
      {"OrdE", 0},  // OrdExp, Order and OrderIID
      {"OrdEx", kOrdExpFamily},
      {"Order", kOrderFamily},
      {"pgm", kPGMFamily},
      {"UNSPECIFIED", 0},
      {"Unspec", 0},
      {"LastFamily", 0},
      {"Last", 0},
      {"Uniformly", 0},
      {"Normal(", 0},
      {"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A query may be shorter than a name but not longer: "OrdEx" leaves OrdExp alone and finds it,
    // while "Uniformly" and "Normal(" run past the name they start with and give 0.
    EXPECT_EQ(FindFamily(c.name), c.index);
  }
}

TEST_F(FamilyTableTest, EveryFamilyNameFindsItsOwnEntry) {
  for (int i = kUniformFamily; i < kLastFamily; ++i) {
    const FamilyEntry& entry = FamilyTable[static_cast<size_t>(i)];
    SCOPED_TRACE(std::string(entry.Name));
    // A name that also begins another one, such as Truncated, must still give its own row; two
    // rows with the same name would fail here.
    EXPECT_EQ(FindFamily(std::string(entry.Name)), i);
  }
}

TEST_F(FamilyTableTest, EntriesKeepTheLanguageLimits) {
  for (const FamilyEntry& entry : FamilyTable) {
    SCOPED_TRACE(std::string(entry.Name));
    EXPECT_LE(entry.Name.size(), 20u);
    EXPECT_LE(entry.ParamNames.size(), 70u);
    // A wrong length ends the test, so the later checks can count on five codes.
    ASSERT_EQ(entry.TypeCodes.size(), 5u);
    EXPECT_EQ(entry.TypeCodes.find_first_not_of("RIU"), std::string_view::npos);
  }
  // A simple family has one leading type code for each numeric parameter.
  for (int i = kUniformFamily; i < kLastFamily; ++i) {
    if (!IsSimpleFamily(i)) continue;
    const FamilyEntry& entry = FamilyTable[static_cast<size_t>(i)];
    SCOPED_TRACE(std::string(entry.Name));
    std::string_view used = entry.TypeCodes.substr(0, static_cast<size_t>(entry.NParams));
    EXPECT_EQ(used.find('U'), std::string_view::npos);
    EXPECT_EQ(entry.TypeCodes.substr(used.size()).find_first_not_of('U'), std::string_view::npos);
  }
}

TEST_F(FamilyTableTest, IndicesNameTheirRows) {
  struct Row {
    int index;
    std::string name;
    int16_t nParams;
    std::string paramNames;
  };
  const std::vector<Row> rows = {
      {0, "UNSPECIFIED", 0, " "},
      {1, "Uniform", 2, "Min,Max"},
      {kTriangularGFamily, "TriangularG", 3, "Min,Peak,Max"},
      {kGammaFamily, "Gamma", 2, "IntegerNExponentials,Rate"},
      {kBinsFamily, "Bins", 1, "FileName"},
      {kCosineFamily, "Cosine", 0, ""},
      {kMixtureFamily, "Mixture", 0, "p1,BasisDist1(Parms),p2,BasisDist2(Parms),...,BasisDistK(Parms)"},
      {kPGMFamily, "PGM", 5, "Crit,NGrains,Rate1,Rate2,Dur"},
      {54, "LastFamily", 0, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const FamilyEntry& entry = FamilyTable[static_cast<size_t>(row.index)];
    EXPECT_EQ(entry.Name, row.name);
    EXPECT_EQ(entry.NParams, row.nParams);
    EXPECT_EQ(entry.ParamNames, row.paramNames);
  }
  // The loop above reaches its rows through the constants, so a constant and its row could move
  // together unnoticed; these literals pin the numbers themselves.
  EXPECT_EQ(kBinsFamily, 30);
  EXPECT_EQ(kCosineFamily, 38);
  EXPECT_EQ(kPGMFamily, 53);
}

TEST_F(FamilyTableTest, SyntaxReportShowsTheFamilysCorrectSyntax) {
  EXPECT_EQ(CapturedStderr([] { ReportSyntaxError(kUniformFamily, "Incorrect number of parameters for distribution."); }),
            "   Error parsing user input:\n"
            "      Incorrect number of parameters for distribution.\n"
            "      Correct syntax is: Uniform(Min,Max)\n");
  EXPECT_EQ(CapturedStderr([] { ReportSyntaxError(kAPrimeFamily, "Illegal parameters of APrime distribution."); }),
            "   Error parsing user input:\n"
            "      Illegal parameters of APrime distribution.\n"
            "      Correct syntax is: APrime(NSigTrials,PrHit,NNoiTrials,PrFA)\n");
  // Without parameter names the parentheses are still written, with nothing between them.
  EXPECT_EQ(CapturedStderr([] { ReportSyntaxError(kCosineFamily, "m"); }),
            "   Error parsing user input:\n      m\n      Correct syntax is: Cosine()\n");
}

}  // namespace
}  // namespace quorv
