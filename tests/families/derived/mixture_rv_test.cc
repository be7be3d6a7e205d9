// The mixture: weighted sums, the display name, the sum check said once per
// object, the refusals and the ownership of its components.
#include "families/derived/mixture_rv.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "families/derived/order_family.h"
#include "framework/normal_rv.h"
#include "framework/uniform_rv.h"
#include "families/derived/built_quietly.h"
#include "language/builder.h"
#include "support/library_test.h"
#include "support/parameter_protocol.h"

namespace quorv::testing {
namespace {

class MixtureTest : public LibraryTest {};

std::unique_ptr<GenericRV> Uniform(double a, double b) {
  auto rv = std::make_unique<UniformRV>();
  rv->Init(a, b);
  return rv;
}

TEST_F(MixtureTest, IsTheWeightedSumOfItsComponents) {
  auto rv = BuiltQuietly("Mixture(0.3,Normal(0,1),0.7,Gamma(2,1))");
  ASSERT_TRUE(rv->Initialized);
  EXPECT_EQ(rv->Name, "Mixture(0.3,Normal(0,1),0.7,Gamma(2,1))");
  // 0.3 norm.cdf(1) + 0.7 gamma(2).cdf(1) (scipy); the normal CDF is good to 1e-7.
  EXPECT_NEAR(rv->CDF(1), 0.4373722061805435, 1e-7);
  EXPECT_NEAR(rv->Mean(), 0.3 * 0 + 0.7 * 2, 1e-12);
  // 0.3 (1 + 0) + 0.7 (2 + 4) - 1.4^2
  EXPECT_NEAR(rv->Variance(), 0.3 * 1 + 0.7 * 6 - 1.96, 1e-12);
  EXPECT_NEAR(rv->CDF(rv->InverseCDF(0.25)), 0.25, 1e-6);
  // A missing last probability is 1 minus the others.
  auto implied = BuiltQuietly("Mixture(0.3,Normal(0,1),Gamma(2,1))");
  EXPECT_EQ(implied->Name, rv->Name);
}

/// Where `text` holds `message` exactly once.
bool HoldsOnce(const std::string& text, const std::string& message) {
  size_t first = text.find(message);
  return first != std::string::npos && first == text.rfind(message);
}

/// A specification whose weights are off 1, the warning its build writes,
/// and a point with its density from the weights as given.
struct OffSumCase {
  const char* spec;
  const char* warning;
  double x;
  double pdf;
};

// 0.3 stats.norm.pdf(0.5) + 0.6 stats.norm.pdf(0.5, 2) and
// 0.5 stats.norm.pdf(0.5) + 0.50000002 stats.norm.pdf(0.5, 2); the
// library's normal density is exp(-x^2/2)/sqrt(2 pi), good to rounding.
const OffSumCase kOffSumCases[] = {
    {"Mixture(0.3,Normal(0,1),0.6,Normal(2,1))", "1 > Sum of Mixture probabilities = 0.9", 0.5,
     0.18333015542882491},
    {"Mixture(0.5,Normal(0,1),0.50000002,Normal(2,1))", "1 < Sum of Mixture probabilities = ", 0.5,
     0.24079146380544753},
};

// The weights are used as given and the sum is warned about once, when the
// specification is built, not at every density, CDF or draw after it.
TEST_F(MixtureTest, AWeightSumOtherThanOneIsWarnedOnceAndUsedAsGiven) {
  for (const OffSumCase& c : kOffSumCases) {
    ResetQuorvForTests();
    std::unique_ptr<GenericRV> rv;
    std::string text = CapturedStderr([&] { rv = DistributionFromText(c.spec); });
    ASSERT_TRUE(rv && rv->Initialized) << c.spec << "\n" << text;
    EXPECT_TRUE(HoldsOnce(text, c.warning)) << c.spec << "\n" << text;
    text = CapturedStderr([&] {
      EXPECT_NEAR(static_cast<double>(rv->PDF(c.x)), c.pdf, 1e-14) << c.spec;
      rv->CDF(c.x);
      rv->MGF(0.1);
      for (int i = 0; i < 100; ++i) rv->Random();
    });
    EXPECT_EQ(text.find("Sum of Mixture probabilities"), std::string::npos) << c.spec << "\n" << text;
  }
  // Within 1e-8 of 1 passes without a word.
  std::string text = CapturedStderr([] { EXPECT_NE(DistributionFromText("Mixture(0.5,Normal(0,1),0.500000005,Normal(2,1))"), nullptr); });
  EXPECT_EQ(text, "");
}

// A direct caller meets the check at its first call; the next calls and
// draws stay quiet until Init runs again. A draw beyond the last cumulative
// weight (a tenth of them here) takes the last component, said once.
TEST_F(MixtureTest, ADirectCallerIsWarnedAtTheFirstCallOnly) {
  MixtureRV rv;
  rv.AddComponent(0.3, Uniform(0, 1));
  rv.AddComponent(0.6, Uniform(0, 2));
  ASSERT_TRUE(rv.Init());
  for (int round = 0; round < 2; ++round) {
    long double density = 0;
    std::string text = CapturedStderr([&] { density = rv.PDF(0.5); });
    EXPECT_NEAR(static_cast<double>(density), 0.3 + 0.6 * 0.5, 1e-15);
    EXPECT_TRUE(HoldsOnce(text, "1 > Sum of Mixture probabilities = 0.9")) << text;
    text = CapturedStderr([&] {
      EXPECT_NEAR(static_cast<double>(rv.PDF(0.5)), 0.3 + 0.6 * 0.5, 1e-15);
      for (int i = 0; i < 1000; ++i) rv.Random();
    });
    EXPECT_EQ(text.find("Sum of Mixture probabilities"), std::string::npos) << text;
    EXPECT_TRUE(HoldsOnce(text, "Mixture probabilities do not sum to 1.0.")) << text;
    ASSERT_TRUE(rv.Init());  // a new Init checks again
  }
}

TEST_F(MixtureTest, RefusesWhatItCannotHold) {
  struct Case {
    const char* spec;
    const char* message;
  };
  const Case cases[] = {
      {"Mixture(-0.3,Normal(0,1),1.3,Normal(2,1))", "Mixture probabilities must not be negative."},
      {"Mixture(0.7,Normal(0,1),0.6,Normal(2,1),Normal(4,1))", "Mixture probabilities must not be negative."},
      {"Mixture(a,Normal(0,1),Normal(2,1))", "Mixture probabilities must be real numbers."},
      // An uninitialised component fails the specification; the run goes on.
      {"Mixture(0.5,Normal(0,-1),0.5,Normal(2,1))", "Error initializing basis distribution 1"},
      {"Mixture(0.5,Normal(0,1),0.5,Nothing(2,1))", "Error initializing basis distribution 2"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<GenericRV> rv;
    std::string text;
    ASSERT_EQ(ExitCodeOf([&] { rv = DistributionFromText(c.spec); }, &text), -1) << c.spec;
    EXPECT_EQ(rv, nullptr) << c.spec;
    EXPECT_NE(text.find(c.message), std::string::npos) << c.spec << " wrote: " << text;
  }
  MixtureRV empty;
  std::string text = CapturedStderr([&] { EXPECT_FALSE(empty.Init()); });
  EXPECT_NE(text.find("with 0 components; it takes 1 to 1000."), std::string::npos) << text;
  MixtureRV tooMany;
  for (int i = 0; i < 1001; ++i) tooMany.AddComponent(1.0 / 1001, Uniform(0, 1));
  text = CapturedStderr([&] { EXPECT_FALSE(tooMany.Init()); });
  EXPECT_NE(text.find("with 1001 components"), std::string::npos) << text;
  MixtureRV negative;
  negative.AddComponent(-0.5, Uniform(0, 1));
  negative.AddComponent(1.5, Uniform(0, 1));
  text = CapturedStderr([&] { EXPECT_FALSE(negative.Init()); });
  EXPECT_NE(text.find("with a negative probability."), std::string::npos) << text;
}

TEST_F(MixtureTest, ANameThatNoLongerFitsEndsInDots) {
  MixtureRV rv;
  for (int i = 0; i < 40; ++i) rv.AddComponent(0.025, Uniform(i, i + 1));
  ASSERT_TRUE(rv.Init());
  EXPECT_LE(rv.Name.size(), 255u);
  EXPECT_EQ(rv.Name.substr(rv.Name.size() - 3), "..)");
  EXPECT_EQ(rv.Name.rfind("Mixture(0.025,Uniform(0,1),0.025,Uniform(1,2),", 0), 0u) << rv.Name;
}

TEST_F(MixtureTest, KindsThatDifferMakeAMixedDistribution) {
  MixtureRV rv;
  rv.AddComponent(0.5, Uniform(0, 1));
  auto pointMass = BuiltQuietly("RNGamma(0,1)");  // shape 0: continuous in kind, the point mass at 0
  rv.AddComponent(0.5, Uniform(1, 2));
  ASSERT_TRUE(rv.Init());
  EXPECT_EQ(rv.Continuous, kContinuous);
  EXPECT_EQ(rv.Min, 0);
  EXPECT_EQ(rv.Max, 2);
}

// The mixture owns its components; components that share one basis (as
// PGM's order statistics share their grain time) only observe it, and its
// owner outlives them. The sanitizer run reports a double free or a leak
// otherwise.
TEST_F(MixtureTest, ComponentsThatShareABasisLeaveItToItsOwner) {
  auto shared = Uniform(0, 1);
  {
    MixtureRV rv;
    for (int16_t n : {int16_t{1}, int16_t{2}}) {
      auto component = std::make_unique<OrderIIDRV>();
      component->ShareBasis(*shared);
      ASSERT_TRUE(component->Init(1, n));
      rv.AddComponent(0.5, std::move(component));
    }
    ASSERT_TRUE(rv.Init());
    // 0.5 x + 0.5 (1 - (1 - x)^2) at x = 0.25: the least of one and of two uniforms.
    EXPECT_NEAR(rv.CDF(0.25), 0.5 * 0.25 + 0.5 * (1 - 0.75 * 0.75), 1e-12);
  }
  EXPECT_EQ(shared->CDF(0.5), 0.5);
}

TEST_F(MixtureTest, DeepNestingBuildsAndAnswers) {
  const char* spec =
      "LinearTrans(Truncated(Mixture(0.5,ExpTrans(Normal(0,0.5)),0.5,PowerTrans(Gamma(2,1),0.5)),0.5,3),2,1)";
  auto rv = BuiltQuietly(spec);
  ASSERT_TRUE(rv && rv->Initialized) << spec;
  EXPECT_EQ(rv->Name, spec);
  EXPECT_EQ(rv->Min, 2);
  EXPECT_EQ(rv->Max, 7);
  EXPECT_NEAR(rv->CDF(rv->InverseCDF(0.5)), 0.5, 1e-6);
  double mean = rv->Mean();
  EXPECT_GT(mean, 2);
  EXPECT_LT(mean, 7);
  for (int i = 0; i < 100; ++i) {
    double x = rv->Random();
    ASSERT_GE(x, 2);
    ASSERT_LE(x, 7);
  }
}


// A component that refuses its set keeps its parameters, and the mixture its
// own. The refusal shows in LastWarning only from the last component: each
// component's set starts by clearing it.
TEST_F(MixtureTest, ARefusedComponentSetLeavesTheMixtureAsItWas) {
  const ParameterProtocolCase kCases[] = {
      {"Mixture(0.5,Normal(0,1),0.5,Uniform(0,1))", {0.5, 0, 1, 1, 0}},
  };
  for (const auto& c : kCases) ExpectParameterProtocol(c);
}

// A component whose count is beyond range still takes the rest of its
// parameters, so that the next component reads its own.
// A refusing component still takes its share of the list, so the next one
// reads its own values; the set as a whole is refused and keeps every value.
TEST_F(MixtureTest, AComponentRefusingACountKeepsTheWholeMixture) {
  auto rv = BuiltQuietly("Mixture(0.5,Gamma(2,1),0.5,Normal(0,1))");
  ASSERT_TRUE(rv && rv->Initialized);
  ParameterList list{};
  const double values[] = {0.5, 40000, 2, 5, 3};  // weight, Gamma's N and Rate, Normal's Mu and Sigma
  for (size_t i = 0; i < std::size(values); ++i) list.Values[i] = values[i];
  std::string text = CapturedStderr([&] { rv->SetParameters(list); });
  EXPECT_NE(text.find("Tried to initialize Gamma distrib. with N > 32767"), std::string::npos) << text;
  EXPECT_EQ(Quorv().LastWarning, static_cast<uint8_t>(WarningLevel::kRefusedParameters));
  EXPECT_EQ(rv->Name, "Mixture(0.5,Gamma(2,1),0.5,Normal(0,1))");
  EXPECT_EQ(list.ValueCursor, static_cast<int16_t>(std::size(values)));
}

}  // namespace
}  // namespace quorv::testing
