/*
 * Checks how a specification text such as "Normal(0,1)" becomes a distribution object, or else a
 * refusal with its console lines and a warning code. The tests run a build call inside
 * CapturedStderr, then compare the pointer it returned, the text it wrote and Quorv().LastWarning.
 * That code is state of the library, not of a call, so it is read straight after the call under
 * test and set to a known value first where a leftover could pass for a result. The same texts are
 * tried through DistributionFromText, BuildDistribution, DistributionFromParsedCommand and the
 * basis builders, which differ in how much they report and in what they return for a refusal.
 */
#include "language/builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "families/continuous/beta_family.h"
#include "families/continuous/gamma_family.h"
#include "framework/exponential_rv.h"
#include "framework/normal_rv.h"
#include "framework/quorv_state.h"
#include "framework/uniform_rv.h"
#include "language/family_table.h"
#include "support/library_test.h"

namespace quorv {
namespace {

using testing::CapturedStderr;

class BuilderTest : public testing::LibraryTest {};

/// The two lines Warn writes with the default indent.
std::string Warning(const std::string& message) { return "   Warning from UQuorv1:\n     " + message + "\n"; }

/// The three lines of a family's syntax report with the default indent.
std::string SyntaxReport(const std::string& message, const std::string& syntax) {
  // A recognised family with bad arguments writes this before the closing warning, so expected
  // texts join SyntaxReport and Warning in that order. The indents and line ends are part of the
  // comparison.
  return "   Error parsing user input:\n      " + message + "\n      Correct syntax is: " + syntax + "\n";
}

// One text that yields no object at all. A family that gets its object but refuses the parameter
// values is a different outcome, tested further down.
struct FailureCase {
  std::string text;
  std::string errors;  // all of standard error
  // In the table below, 11 goes with a text that does not parse, 1 with a family name that is
  // unknown or ambiguous, and 3 with a known family that could not be built from its arguments.
  uint8_t lastWarning;
};

TEST_F(BuilderTest, FailuresReportWhyAndBuildNothing) {
  // The closing warning repeats the name as it was typed, while the report before it uses the
  // family's own name: "chi(3.5)" is reported as ChiSquare and closed with "chi".
  const std::string notBuilt = "Could not initialize distribution: ";
  // The rows follow the stages of a build: parsing, finding the family, then checking its
  // arguments. A shortened name must fit one family, so "Lo" fails with both candidates listed
  // while "chi" is accepted. Integer parameters are judged by how they are written as well as by
  // value: "2.0" is refused for Gamma although it is whole, and 40000 gets an extra sentence for
  // ChiSquare because it is whole but above 32767.
  const std::vector<FailureCase> cases = {
      {"", Warning("Could not parse "), 11},
      {"(0,1)",
       "      Command Parse Error: Command cannot start with (, _, or space.\n   Discarding: (0,1)\n" +
           Warning("Could not parse "),
       11},
      {"Normal(0,1",
       "   Command Parser Error: Missing ) in argument list.\n   Discarding: 0,1\n" + Warning("Could not parse "), 11},
      {"Lo(0,1)",
       Warning("Unrecognized distribution family: Lo") + "     Lo could be LogNormal or Logistic: give more of the name.\n",
       1},
      {"Trunc(Normal(0,1),0,1)",
       Warning("Unrecognized distribution family: Trunc") +
           "     Trunc could be Truncated or TruncatedP: give more of the name.\n",
       1},
      {"UNSPECIFIED", Warning("Unrecognized distribution family: UNSPECIFIED"), 1},
      {"LastFamily(1)", Warning("Unrecognized distribution family: LastFamily"), 1},
      {"Uniform(0)",
       SyntaxReport("Incorrect number of parameters for distribution.", "Uniform(Min,Max)") +
           Warning(notBuilt + "Uniform"),
       3},
      {"Normal(0,1,2)",
       SyntaxReport("Incorrect number of parameters for distribution.", "Normal(Mu,Sigma)") +
           Warning(notBuilt + "Normal"),
       3},
      {"Normal(0,x)",
       SyntaxReport("Nonnumeric parameters are not allowed!", "Normal(Mu,Sigma)") + Warning(notBuilt + "Normal"), 3},
      {"Gamma(2.0,1)",
       SyntaxReport("First parameter of Gamma must be an integer. For a real value such as 2.0 use "
                    "RNGamma(RealNExponentials,Rate).",
                    "Gamma(IntegerNExponentials,Rate)") +
           Warning(notBuilt + "Gamma"),
       3},
      {"ChiSquare(40000)",
       SyntaxReport("df parameter of ChiSquare distribution must be an integer. 40000 is a whole number, but beyond "
                    "the range -32767..32767 of the integers a specification takes.",
                    "ChiSquare(df)") +
           Warning(notBuilt + "ChiSquare"),
       3},
      {"chi(3.5)",
       SyntaxReport("df parameter of ChiSquare distribution must be an integer.", "ChiSquare(df)") +
           Warning(notBuilt + "chi"),
       3},
      {"Beta(1)",
       SyntaxReport("Incorrect number of parameters for distribution.", "Beta(A,B)") + Warning(notBuilt + "Beta"), 3},
      {"t(40000)",
       SyntaxReport("Parameter of t distribution must be an integer. 40000 is a whole number, but beyond the range "
                    "-32767..32767 of the integers a specification takes.",
                    "t(df)") +
           Warning(notBuilt + "t"),
       3},
      {"t(5.0)", SyntaxReport("Parameter of t distribution must be an integer.", "t(df)") + Warning(notBuilt + "t"), 3},
      {"F(2,5.5)",
       SyntaxReport("Parameters of F distribution must be integers.", "F(dfNumer,dfDenom)") + Warning(notBuilt + "F"),
       3},
      {"F(3000000000,5)",
       SyntaxReport("Parameters of F distribution must be integers.", "F(dfNumer,dfDenom)") + Warning(notBuilt + "F"),
       3},
      {"StudRng(40000,3)",
       SyntaxReport("Parameter value out of range for a 16-bit integer.", "StudRng(df,NSamples)") +
           Warning(notBuilt + "StudRng"),
       3},
      {"Binomial(1e10,0.5)",
       SyntaxReport("Parameter value out of range for a 32-bit integer.", "Binomial(N,P)") +
           Warning(notBuilt + "Binomial"),
       3},
      {"Binomial(10,1.5)",
       SyntaxReport("Illegal parameters of Binomial distribution.", "Binomial(N,P)") + Warning(notBuilt + "Binomial"),
       3},
      {"ZfromP(10,0,0)",
       SyntaxReport("Illegal parameters of ZfromP distribution.", "ZfromP(SampleSize,TrueP,Adjust)") +
           Warning(notBuilt + "ZfromP"),
       3},
      {"Weibull(1,0,0)",
       SyntaxReport("Scale & Power parameters of Weibull distribution must be > 0.", "Weibull(Scale,Power,Origin)") +
           Warning(notBuilt + "Weibull"),
       3},
      {"rPearson(2)",
       SyntaxReport("SampleSize parameter of rPearson distribution must be an integer > 2.", "rPearson(SampleSize)") +
           Warning(notBuilt + "rPearson"),
       3},
      // The last simple family before the composite ones still counts its arguments.
      {"Cosine(1)",
       SyntaxReport("Incorrect number of parameters for distribution.", "Cosine()") + Warning(notBuilt + "Cosine"), 3},
      {"ExpoNo(1)",
       SyntaxReport("Incorrect number of parameters for distribution.", "ExpoNo(Mu,Sigma)") +
           Warning(notBuilt + "ExpoNo"),
       3},
      {"Mixture()",
       SyntaxReport("Missing argument: Mixture needs at least 1 argument.",
                    "Mixture(p1,BasisDist1(Parms),p2,BasisDist2(Parms),...,BasisDistK(Parms))") +
           Warning(notBuilt + "Mixture"),
       3},
      {"Mixture(0.3,Normal(0,1),Nothing(2,1))",
       "   Error initializing basis distribution 2\n" + Warning(notBuilt + "Mixture"), 3},
      {"LinearTrans(Normal(0,1),2)",
       SyntaxReport("Missing argument: LinearTrans needs at least 3 arguments.",
                    "LinearTrans(BasisDistribution(Parms),Multiply,Add)") +
           Warning(notBuilt + "LinearTrans"),
       3},
      {"ConvolutionIID(3.0,Exponential(1))",
       "   Illegal argument list for ConvolutionIID\n" + Warning(notBuilt + "ConvolutionIID"), 3},
      {"ConvolutionIID(21,Exponential(1))",
       "   Illegal argument list for ConvolutionIID\n" + Warning(notBuilt + "ConvolutionIID"), 3},
      {"PGM(1,2,3,4)", "   Illegal argument list for PGMDurEff.\n" + Warning(notBuilt + "PGM"), 3},
      {"Bins(a.txt,b.txt)", "   Illegal argument list for Bins\n" + Warning(notBuilt + "Bins"), 3},
      {"Vals()", "   Illegal argument list for List\n" + Warning(notBuilt + "Vals"), 3},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.text);
    std::unique_ptr<GenericRV> rv;
    // The lambda assigns to the rv outside it, so the object outlives the capture and can be
    // checked together with the text.
    std::string errors = CapturedStderr([&] { rv = DistributionFromText(c.text); });
    EXPECT_EQ(rv, nullptr);
    EXPECT_EQ(errors, c.errors);
    EXPECT_EQ(Quorv().LastWarning, c.lastWarning);
  }
}

// One text that must build silently. The resulting object is checked by its name, its type and its
// stored parameters.
struct SuccessCase {
  std::string text;
  // The opening parenthesis belongs to the prefix, so a longer family name with the same beginning
  // does not match. The numbers after it are left to hasParameters.
  std::string namePrefix;
  // Each check casts first and reads fields only if the cast succeeded, so an object of the wrong
  // type fails the row instead of dereferencing null.
  std::function<bool(GenericRV&)> hasParameters;  // the object's type and its parameters
};

TEST_F(BuilderTest, BuildsTheAvailableFamiliesWithTheirArguments) {
  // Besides plain calls, the rows cover what the notation allows: any letter case, shortened
  // names, blanks after a comma, a remark after the closing parenthesis, exponents, and
  // hexadecimal after a dollar sign, where $10 gives a Max of 16. Exact comparison with == works
  // because values such as 0.5 and 2.5 have exact binary forms.
  const std::vector<SuccessCase> cases = {
      {"normal(0,1)", "Normal(",
       [](GenericRV& rv) {
         auto* n = dynamic_cast<NormalRV*>(&rv);
         return n && n->Mu == 0 && n->Sigma == 1;
       }},
      {"Norm(2, 0.5) and a remark", "Normal(",
       [](GenericRV& rv) {
         auto* n = dynamic_cast<NormalRV*>(&rv);
         return n && n->Mu == 2 && n->Sigma == 0.5;
       }},
      {"Uniform(-1,$10)", "Uniform(",
       [](GenericRV& rv) { return dynamic_cast<UniformRV*>(&rv) && rv.Min == -1 && rv.Max == 16; }},
      {"EXPONE(2.5)", "Exponential(",
       [](GenericRV& rv) {
         auto* e = dynamic_cast<ExponentialRV*>(&rv);
         return e && e->Rate == 2.5;
       }},
      {"Gamma(3,2)", "Gamma(",
       [](GenericRV& rv) {
         auto* g = dynamic_cast<GammaRV*>(&rv);
         return g && g->N == 3 && g->Rate == 2;
       }},
      {"RNGamma(2.5,1e0)", "RNGamma(",
       [](GenericRV& rv) {
         auto* g = dynamic_cast<RNGammaRV*>(&rv);
         return g && g->N == 2.5 && g->Rate == 1;
       }},
      {"ChiSquare(4)", "ChiSquare(",
       [](GenericRV& rv) {
         auto* c = dynamic_cast<ChiSquareRV*>(&rv);
         return c && c->df == 4;
       }},
      {"LogNormal(0,1)", "LogNormal(",
       [](GenericRV& rv) {
         auto* l = dynamic_cast<LogNormalRV*>(&rv);
         return l && l->Mu == 0 && l->Sigma == 1;
       }},
      {"Beta(0.5,2)", "Beta(",
       [](GenericRV& rv) {
         auto* b = dynamic_cast<BetaRV*>(&rv);
         return b && b->A == 0.5 && b->B == 2;
       }},
      {"F(3,12)", "F(",
       [](GenericRV& rv) {
         auto* f = dynamic_cast<FRV*>(&rv);
         return f && f->dfNumer == 3 && f->dfDenom == 12;
       }},
      {"t(7)", "t(",
       [](GenericRV& rv) {
         auto* t = dynamic_cast<tRV*>(&rv);
         return t && t->df == 7;
       }},
  };
  for (const SuccessCase& c : cases) {
    SCOPED_TRACE(c.text);
    // This is set again for every row because the row before leaves 0, and the check for 0 at the
    // end of the loop would then pass even if nothing had been cleared.
    Quorv().LastWarning = WarningLevel::kUndefinedMeasure;  // a success clears what an earlier call left
    std::unique_ptr<GenericRV> rv;
    std::string errors = CapturedStderr([&] { rv = DistributionFromText(c.text); });
    // A fatal check, since the lines after it dereference rv.
    ASSERT_NE(rv, nullptr);
    EXPECT_EQ(errors, "");
    EXPECT_TRUE(rv->Initialized);
    // With a start position of 0, rfind can match only at the beginning, so a result of 0 means
    // that the name starts with the prefix.
    EXPECT_EQ(rv->Name.rfind(c.namePrefix, 0), 0u) << rv->Name;
    EXPECT_TRUE(c.hasParameters(*rv));
    EXPECT_EQ(Quorv().LastWarning, 0);
  }
}

// Rounding goes to the even neighbour, so a half below the 16-bit minimum
// still fits while a half above the maximum does not.
TEST_F(BuilderTest, RoundedArgumentsMustFitTheirIntegerRange) {
  // The report does not say which argument was out of range, so the same text serves for a bad df
  // and a bad NSamples.
  const std::string outOf16 =
      SyntaxReport("Parameter value out of range for a 16-bit integer.", "StudRng(df,NSamples)");
  const std::string outOf32 = SyntaxReport("Parameter value out of range for a 32-bit integer.", "Binomial(N,P)");
  struct Case {
    std::string text;
    std::string report;  // what precedes the closing warning, or all that a built object's Init wrote
    // True means only that an object comes back. It may still be uninitialised, as in the row for
    // -32768.5, where the number fits 16 bits but the family refuses it.
    bool built = false;  // the values fit: the object is made
  };
  // 32767.4 rounds down to 32767 and fits. 32767.5 lies midway between 32767 and 32768 and goes to
  // the even 32768, one too many for 16 bits. In the same way 2147483647.5 goes to 2147483648, one
  // above the 32-bit maximum.
  const std::vector<Case> cases = {
      {"StudRng(32767,3)", "", true},
      {"StudRng(32767.4,3)", "", true},
      {"StudRng(32767.5,3)", outOf16},
      // ties to even: -32768, which fits and which the family then refuses
      {"StudRng(-32768.5,3)", Warning("Cannot initialize studentized range with df, nsamples = -32768, 3"), true},
      {"StudRng(-32769,3)", outOf16},
      {"StudRng(3,32768)", outOf16},
      {"Binomial(2147483647.5,0.5)", outOf32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::unique_ptr<GenericRV> rv;
    std::string errors = CapturedStderr([&] { rv = DistributionFromText(c.text); });
    // Once an object exists, the closing "Could not initialize distribution" warning is not
    // written, so the text must be exactly what the family itself said, or nothing.
    if (c.built) {
      EXPECT_NE(rv, nullptr);
      EXPECT_EQ(errors, c.report);
      continue;
    }
    EXPECT_EQ(rv, nullptr);
    // The closing warning needs the bare name, which is what stands before the first parenthesis:
    // "StudRng(32767.5,3)" gives "StudRng".
    std::string family = c.text.substr(0, c.text.find('('));
    EXPECT_EQ(errors, c.report + Warning("Could not initialize distribution: " + family));
  }
  // Ties to even: 2147483646, which fits.
  std::unique_ptr<GenericRV> rv = DistributionFromText("Binomial(2147483646.5,0.5)");
  ASSERT_TRUE(rv && rv->Initialized);
  // The name is made from the stored parameters, so it shows which integer the tie was rounded to.
  EXPECT_EQ(rv->Name, "Binomial(2147483646,0.5)");
}

// DistributionFromText fails in two ways: null when no object could be made, and an object with
// Initialized false when the family refuses the values. A caller therefore has to test both the
// pointer and the flag before using the result.
TEST_F(BuilderTest, RefusedParametersStillReturnTheUninitialisedObject) {
  std::unique_ptr<GenericRV> rv;
  std::string errors = CapturedStderr([&] { rv = DistributionFromText("Uniform(3,2)"); });
  ASSERT_NE(rv, nullptr);
  EXPECT_NE(dynamic_cast<UniformRV*>(rv.get()), nullptr);
  EXPECT_FALSE(rv->Initialized);
  EXPECT_EQ(errors, Warning("Trying to initialize Uniform distrib. with Min >= Max."));
  EXPECT_EQ(Quorv().LastWarning, WarningLevel::kRefusedParameters);  // the family's refusal, so a caller can tell
}

// BuildDistribution folds both kinds of failure into a status. For "Uniform(3,2)" it gives
// kRefused and no object, where DistributionFromText returns the uninitialised one.
TEST_F(BuilderTest, BuildDistributionGivesTheStatusAndWhyInOneResult) {
  struct Case {
    std::string text;
    BuildStatus status;
    // The lines are joined by line ends, with the indents, the "Warning from" header and the final
    // line end left out. A composite can collect several, the innermost first, as in the Truncated
    // row.
    std::string refusal;  // also what standard error shows, without its frame
  };
  const std::vector<Case> cases = {
      {"Normal(2,3)", BuildStatus::kBuilt, ""},
      {"Normal(0,1", BuildStatus::kUnparsable,
       "Command Parser Error: Missing ) in argument list.\nDiscarding: 0,1\nCould not parse "},
      {std::string(101, '(') + std::string(101, ')'), BuildStatus::kUnparsable,
       "Could not parse a specification nested more than 100 levels deep."},
      {"Lo(0,1)", BuildStatus::kUnknownFamily,
       "Unrecognized distribution family: Lo\nLo could be LogNormal or Logistic: give more of the name."},
      {"Uniform(0)", BuildStatus::kNotBuilt,
       "Error parsing user input:\nIncorrect number of parameters for distribution.\n"
       "Correct syntax is: Uniform(Min,Max)\nCould not initialize distribution: Uniform"},
      {"Uniform(3,2)", BuildStatus::kRefused, "Trying to initialize Uniform distrib. with Min >= Max."},
      // A refused basis: its warning, then the composite's own refusal.
      {"Truncated(Uniform(3,2),0,1)", BuildStatus::kRefused,
       "Trying to initialize Uniform distrib. with Min >= Max.\n"
       "Tried to initialize truncated distrib. before its untruncated basis."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    BuildResult result;
    const std::string errors = CapturedStderr([&] { result = BuildDistribution(c.text); });
    EXPECT_EQ(result.Status, c.status);
    EXPECT_EQ(result.Refusal, c.refusal);
    // The object comes only with a build, initialised; the lines still reach
    // the console, as DistributionFromText writes them.
    EXPECT_EQ(result.Object != nullptr, c.status == BuildStatus::kBuilt);
    if (result.Object) {
      EXPECT_TRUE(result.Object->Initialized);
    }
    // The text is built a second time only for its console output, and the object is dropped at
    // once. Equal output shows that collecting the refusal takes nothing away from what the user
    // sees.
    std::string sameErrors = CapturedStderr([&] { DistributionFromText(c.text); });
    EXPECT_EQ(errors, sameErrors);
  }
}

// DistributionFromParsedCommand is the step below DistributionFromText: it leaves kNotBuilt and
// writes the family's own line, but not the closing warning. The same PGM text in the failure
// table above goes through the upper call, which adds that warning and ends with code 3.
TEST_F(BuilderTest, ParsedCommandFailureLeavesCodeTwoWithoutWarning) {
  std::string text = "PGM(1,2,3,4)";
  ParsedCommand command;
  ASSERT_TRUE(ParseCommand(text, command));
  std::unique_ptr<GenericRV> rv;
  std::string errors = CapturedStderr([&] { rv = DistributionFromParsedCommand(kPGMFamily, command); });
  EXPECT_EQ(rv, nullptr);
  EXPECT_EQ(errors, "   Illegal argument list for PGMDurEff.\n");
  EXPECT_EQ(Quorv().LastWarning, WarningLevel::kNotBuilt);

  // Neither number leads to a family that can be built, and the call must answer with null and no
  // text instead of failing on them.
  for (int marker : {0, 54}) {
    // The PGM call above already left kNotBuilt, so without this reset the check below would hold
    // even if the call set nothing.
    Quorv().LastWarning = 0;
    EXPECT_EQ(CapturedStderr([&] { rv = DistributionFromParsedCommand(marker, command); }), "");
    EXPECT_EQ(rv, nullptr);
    EXPECT_EQ(Quorv().LastWarning, WarningLevel::kNotBuilt);
  }
}

TEST_F(BuilderTest, BasisTextsBuildWithoutTheTopLevelWarnings) {
  // The loop takes both functions by pointer, which compiles only while they have the same
  // signature.
  for (auto build : {&BasisFromText, &ConvolutionFromText}) {
    std::unique_ptr<GenericRV> rv;
    EXPECT_EQ(CapturedStderr([&] { rv = build("Exponential(1)"); }), "");
    ASSERT_NE(rv, nullptr);
    EXPECT_NE(dynamic_cast<ExponentialRV*>(rv.get()), nullptr);

    // An unknown name and an unparsable text fail silently apart from the parser's own lines.
    EXPECT_EQ(CapturedStderr([&] { rv = build("Foo(1)"); }), "");
    // rv still held the Exponential object before this call, so null here shows that the failing
    // build returned null.
    EXPECT_EQ(rv, nullptr);
    EXPECT_EQ(CapturedStderr([&] { rv = build(""); }), "");
    EXPECT_EQ(rv, nullptr);
  }
}

/// LinearTrans(...(Uniform(1,2),1,0)...,1,0): `levels` levels of parentheses.
std::string NestedSpecification(int levels) {
  std::string text;
  // Counting starts at 1 because Uniform's own parentheses are the innermost level. Three levels
  // give LinearTrans(LinearTrans(Uniform(1,2),1,0),1,0), and one level gives plain Uniform(1,2).
  // Multiplying by 1 and adding 0 leaves the distribution as it is, so only the depth varies.
  for (int i = 1; i < levels; ++i) text += "LinearTrans(";
  text += "Uniform(1,2)";
  for (int i = 1; i < levels; ++i) text += ",1,0)";
  return text;
}

// Every level is a level of recursion in the builder and in the objects, so a
// line nested deeply enough would overflow the stack (200,000 levels did).
TEST_F(BuilderTest, NestingIsRefusedBeyondOneHundredLevels) {
  std::unique_ptr<GenericRV> rv;
  // 100 is the deepest nesting still accepted, and it must build without any message.
  EXPECT_EQ(CapturedStderr([&] { rv = DistributionFromText(NestedSpecification(100)); }), "");
  ASSERT_NE(rv, nullptr);
  EXPECT_TRUE(rv->Initialized);

  // 101 pins the limit to the exact level, and 200000 shows that the refusal comes before any
  // recursion as deep as the text.
  for (int levels : {101, 200000}) {
    std::string errors = CapturedStderr([&] { rv = DistributionFromText(NestedSpecification(levels)); });
    EXPECT_EQ(rv, nullptr) << levels;
    EXPECT_NE(errors.find("Could not parse a specification nested more than 100 levels deep."), std::string::npos);
    // The basis builder is called directly here, so it has to keep the limit itself and not rely
    // on a check made by DistributionFromText.
    EXPECT_EQ(BasisFromText(NestedSpecification(levels)), nullptr) << levels;
  }
}

}  // namespace
}  // namespace quorv
