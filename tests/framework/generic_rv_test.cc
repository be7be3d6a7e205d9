/*
 * Exercises what GenericRV supplies by itself, through a bare object and through small families
 * built on it. The bare object shows the defaults and the warnings for operations a family has to
 * provide; the families show naming, refused parameters and the bounds of a continuous support.
 * Warnings are compared as complete console text, and the library-wide LastWarning is read
 * afterwards where the kind of warning matters. The last test hands the basic families to a shared
 * check of parameter exchange.
 */
#include "framework/generic_rv.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/normal_rv.h"
#include "framework/number_string.h"
#include "framework/uniform_rv.h"
#include "support/library_test.h"
#include "support/parameter_protocol.h"
#include "support/test_families.h"
#include "platform/exit_codes.h"

namespace quorv {
namespace {

using testing::CapturedStderr;
using testing::ExitCodeOf;

/// The two console lines of a warning.
std::string WarningText(const std::string& message) {
  return "   Warning from UQuorv1:\n     " + message + "\n";
}

/// A family with no operations of its own, of a chosen kind.
class BareRV : public GenericRV {
 public:
  // The kind is set without any Init, so the object stays uninitialized, which the construction
  // test relies on.
  explicit BareRV(uint8_t kind) { Continuous = kind; }
  void Name300() { BuildName(std::string(300, 'n'), {"1"}); }
};

using GenericRVTest = testing::LibraryTest;

TEST_F(GenericRVTest, ConstructionSetsTheBaseFields) {
  BareRV rv(kContinuous);
  EXPECT_TRUE(rv.OwnsBases);
  EXPECT_FALSE(rv.Initialized);
  EXPECT_EQ(rv.FamilyCode, 0);
  for (int code = 0; code < kFunctionCodeCount; ++code) {
    auto c = static_cast<FunctionCode>(code);
    // With no family behind it, the object reports just these two integrals as native; any other
    // code below kFunctionCodeCount must come out false.
    bool integral = c == FunctionCode::IntegralXtoNxPDF || c == FunctionCode::IntegralX_mutoNxPDF;
    EXPECT_EQ(rv.IsNative(c), integral) << FunctionName(c);
  }
}

TEST_F(GenericRVTest, NamesShowEachParameterCompactly) {
  struct Case {
    double a, b;
    const char* name;
  };
  const Case uniforms[] = {
      {-1.5, 2, "Uniform(-1.5,2)"}, {0, 1000, "Uniform(0,1000)"}, {0, 1, "Uniform(0,1)"}};
  for (const Case& c : uniforms) {
    UniformRV u;
    ASSERT_TRUE(u.Init(c.a, c.b));
    EXPECT_EQ(u.Name, c.name);
  }
  NormalRV n;
  ASSERT_TRUE(n.Init(0, 0.001));
  EXPECT_EQ(n.Name, "Normal(0,0.001)");
  EXPECT_EQ(testing::MakePdfOnlyRV()->Name, "PdfOnly(0,1)");

  // The 300 letters exceed the 255 characters a name keeps, so the cut falls inside them and the
  // parameter list disappears entirely.
  BareRV long_name(kContinuous);
  long_name.Name300();
  EXPECT_EQ(long_name.Name, std::string(255, 'n'));
}

TEST_F(GenericRVTest, RefusedInitKeepsTheEarlierStateAndEmptiesTheCaches) {
  testing::CdfOnlyRV rv;
  ASSERT_TRUE(rv.Init(0, 1));
  // The two integrals are computed to put results in the caches; without an entry beforehand, a
  // zero count after the refusal would prove nothing.
  rv.IntegralXToNxPDF(0, 1, 1);
  rv.CDFIntegral(0, 1, 1);
  ASSERT_GT(rv.IntegralCache.Count, 0);

  std::string text = CapturedStderr([&] { EXPECT_FALSE(rv.Init(3, 2)); });
  EXPECT_EQ(text, WarningText("Trying to initialize CdfOnly distrib. with Min >= Max."));
  EXPECT_EQ(Quorv().LastWarning, WarningLevel::kRefusedParameters);
  EXPECT_TRUE(rv.Initialized);
  EXPECT_EQ(rv.Name, "CdfOnly(0,1)");
  EXPECT_EQ(rv.Min, 0);
  EXPECT_EQ(rv.Max, 1);
  EXPECT_EQ(rv.IntegralCache.Count, 0);
  EXPECT_EQ(rv.CDFIntegralCache.Count, 0);
  EXPECT_EQ(rv.MuIntegralCache.Count, 0);
}

TEST_F(GenericRVTest, ContinuousSupportIncludesBothEnds) {
  testing::CdfOnlyRV rv;
  ASSERT_TRUE(rv.Init(2, 5));
  struct Case {
    double x;
    bool legal;
    double nearest;
  };
  // Both ends are legal themselves, and a value outside moves to the end it passed: -40 and 1.999
  // become 2, 5.001 becomes 5.
  const Case cases[] = {{2, true, 2},      {5, true, 5},    {3.5, true, 3.5},
                        {1.999, false, 2}, {-40, false, 2}, {5.001, false, 5}};
  for (const Case& c : cases) {
    EXPECT_EQ(rv.LegalValue(c.x), c.legal) << c.x;
    EXPECT_EQ(rv.NearestLegal(c.x), c.nearest) << c.x;
  }
  EXPECT_EQ(rv.Minimum(), 2);
  EXPECT_EQ(rv.Maximum(), 5);
}

TEST_F(GenericRVTest, DiscreteObjectsMustSupplyTheirOwnValues) {
  BareRV rv(kDiscrete);
  std::string text;
  // For a discrete object this call ends the program with kExitNumerical after its warning, so it
  // runs under ExitCodeOf; NearestLegal further down returns normally and needs only the captured
  // text.
  EXPECT_EQ(ExitCodeOf([&] { rv.LegalValue(1); }, &text), kExitNumerical);
  EXPECT_EQ(text, WarningText("Function GenericRV.LegalValue not defined."));
  EXPECT_EQ(ExitCodeOf([&] { rv.IthValue(1); }, &text), kExitNumerical);
  EXPECT_EQ(text, WarningText("Function GenericRV.IthValue not defined."));

  // NearestLegal only warns, and hands the value back.
  double nearest = 0;
  text = CapturedStderr([&] { nearest = rv.NearestLegal(2.5); });
  EXPECT_EQ(nearest, 2.5);
  EXPECT_EQ(text, WarningText("Function GenericRV.NearestLegal not defined."));
  EXPECT_EQ(Quorv().LastWarning, WarningLevel::kUndefinedOperation);
}

TEST_F(GenericRVTest, ParameterExchangeAndUserErrorWarnWithoutAFamily) {
  BareRV rv(kContinuous);
  ParameterList list;
  struct Case {
    const char* message;
    std::function<void()> call;
  };
  const Case cases[] = {
      {"Cannot report parameters for requested distrib.", [&] { rv.ReportParameters(list); }},
      {"Cannot set parameters for requested distrib.", [&] { rv.SetParameters(list); }},
      {"No User Error Function has been provided.", [&] { EXPECT_EQ(rv.UserError({}), 0); }},
  };
  for (const Case& c : cases) {
    // All three calls leave the same warning level, so without this reset the value from one case
    // would let the next pass even if it set nothing.
    Quorv().LastWarning = 0;
    EXPECT_EQ(CapturedStderr(c.call), WarningText(c.message));
    EXPECT_EQ(Quorv().LastWarning, WarningLevel::kMissingCapability) << c.message;
  }
}


// A refused set keeps the object as it was; a set begins by clearing LastWarning.
TEST_F(GenericRVTest, TheBasicFamiliesKeepTheParameterProtocol) {
  // Each case pairs a valid starting distribution with values for the same parameters that must be
  // refused: bounds in reverse order, a negative second parameter, a negative rate.
  const testing::ParameterProtocolCase kCases[] = {
      {"Uniform(0,1)", {1, 0}},
      {"Normal(0,1)", {0, -1}},
      {"Exponential(2)", {-1}},
  };
  for (const auto& c : kCases) testing::ExpectParameterProtocol(c);
}

}  // namespace
}  // namespace quorv
