#include "families/derived/order_family.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "framework/exponential_rv.h"
#include "framework/normal_rv.h"
#include "framework/quorv_state.h"
#include "framework/subsets.h"
#include "language/builder.h"
#include "numeric/power_of.h"
#include "support/library_test.h"
#include "support/parameter_protocol.h"
#include "support/test_families.h"

namespace quorv {
namespace {

using testing::CapturedStderr;
using testing::ExitCodeOf;

std::unique_ptr<GenericRV> Built(const std::string& spec) {
  std::unique_ptr<GenericRV> rv = DistributionFromText(spec);
  EXPECT_TRUE(rv && rv->Initialized) << spec;
  return rv;
}

template <class RV>
RV& As(std::unique_ptr<GenericRV>& rv) {
  return dynamic_cast<RV&>(*rv);
}

/// The CDF of the i-th of the bases as the subset enumeration gives it: for
/// each count k of the half rule, every k-subset's product of F over members
/// and S over the others.
double EnumeratedOrderCdf(OrderRV& order, double x) {
  int n = order.SampleSize;
  std::vector<double> f(static_cast<size_t>(n) + 1), s(static_cast<size_t>(n) + 1);
  for (int j = 1; j <= n; ++j) {
    f[static_cast<size_t>(j)] = order.Bases[static_cast<size_t>(j - 1)]->CDF(x);
    s[static_cast<size_t>(j)] = 1 - f[static_cast<size_t>(j)];
  }
  double sum = 0;
  for (int k = order.Half.CountLo; k <= order.Half.CountHi; ++k) {
    SampleSelection chosen{};
    FirstSample(chosen, n, k);
    do {
      double member = 1;
      double other = 1;
      for (int j = 1; j <= n; ++j) {
        if (chosen[static_cast<size_t>(j)]) member *= f[static_cast<size_t>(j)];
        else other *= s[static_cast<size_t>(j)];
      }
      sum += member * other;
    } while (NextSample(chosen, n, k));
  }
  return order.Half.UpperHalf ? sum : 1 - sum;
}

class OrderFamilyTest : public testing::LibraryTest {};

// ---------------------------------------------------------------- Order

// The recurrence against the enumeration written out term by term, for every i of
// one to eight unlike bases, over their whole range.
TEST_F(OrderFamilyTest, OrderRecurrenceAgreesWithSubsetEnumeration) {
  const char* bases[] = {"Normal(0,1)", "Exponential(1)", "Uniform(-1,2)", "Gamma(3,2)",
                         "Normal(1,0.5)", "Exponential(0.3)", "Uniform(0,1)", "LogNormal(0,0.5)"};
  for (int n = 1; n <= 8; ++n) {
    for (int i = 1; i <= n; ++i) {
      std::string spec = "Order(" + std::to_string(i);
      for (int j = 0; j < n; ++j) spec += std::string(",") + bases[j];
      spec += ")";
      std::unique_ptr<GenericRV> rv = Built(spec);
      auto& order = As<OrderRV>(rv);
      for (double x = -3; x <= 6; x += 0.37) {
        EXPECT_NEAR(order.CDF(x), EnumeratedOrderCdf(order, x), 1e-13) << spec << " at " << x;
      }
    }
  }
}

TEST_F(OrderFamilyTest, OrderOfIdenticalBasesIsOrderIID) {
  for (int i = 1; i <= 3; ++i) {
    std::unique_ptr<GenericRV> order = Built("Order(" + std::to_string(i) + ",Gamma(2,1),Gamma(2,1),Gamma(2,1))");
    std::unique_ptr<GenericRV> iid = Built("OrderIID(" + std::to_string(i) + ",3,Gamma(2,1))");
    for (double x = 0.1; x < 8; x += 0.3) EXPECT_NEAR(order->CDF(x), iid->CDF(x), 1e-14) << i << " " << x;
  }
}

TEST_F(OrderFamilyTest, OrderBoundsAreTheIthSmallestOfTheBasesBounds) {
  std::unique_ptr<GenericRV> rv = Built("Order(2,Uniform(0,10),Uniform(5,11),Uniform(1,12))");
  EXPECT_EQ(rv->Min, 1);
  EXPECT_EQ(rv->Max, 11);
  EXPECT_EQ(rv->Name, "Order(2,Uniform(0,10),Uniform(5,11),Uniform(1,12))");
}

TEST_F(OrderFamilyTest, IllegalIndexOrSizeIsRefusedAndKeepsTheEarlierState) {
  std::unique_ptr<GenericRV> rv = Built("Order(2,Exponential(1),Exponential(2),Exponential(3))");
  auto& order = As<OrderRV>(rv);
  double before = order.CDF(0.5);
  for (int16_t i : {int16_t{0}, int16_t{4}, int16_t{-1}}) {
    std::string text = CapturedStderr([&] { EXPECT_FALSE(order.Init(i, 3)); });
    EXPECT_NE(text.find("Illegal order statistic &/or sample size."), std::string::npos);
    EXPECT_EQ(Quorv().LastWarning, WarningLevel::kRefusedParameters);
    EXPECT_TRUE(order.Initialized);
    EXPECT_EQ(order.OrderIndex, 2);
    EXPECT_EQ(order.CDF(0.5), before);
  }
}

// The i-th value found without a full sort is the one the sort would give,
// for samples beyond the old cap of 1000 too.
TEST_F(OrderFamilyTest, RandomTakesTheIthValueOfAFreshSample) {
  struct Case {
    const char* spec;
    const char* basis;
    int i;
    int n;
  };
  const Case cases[] = {{"OrderIID(3,7,Normal(0,1))", "Normal(0,1)", 3, 7},
                        {"OrderIID(1,1,Exponential(2))", "Exponential(2)", 1, 1},
                        {"OrderIID(1200,1500,Uniform(0,1))", "Uniform(0,1)", 1200, 1500}};
  for (const Case& c : cases) {
    ResetQuorvForTests();
    std::unique_ptr<GenericRV> rv = Built(c.spec);
    std::vector<double> draws;
    for (int k = 0; k < 20; ++k) draws.push_back(rv->Random());
    ResetQuorvForTests();
    std::unique_ptr<GenericRV> basis = Built(c.basis);
    for (double d : draws) {
      std::vector<double> sample(static_cast<size_t>(c.n));
      for (double& v : sample) v = basis->Random();
      std::sort(sample.begin(), sample.end());
      EXPECT_EQ(d, sample[static_cast<size_t>(c.i - 1)]) << c.spec;
    }
  }
  ResetQuorvForTests();
  std::unique_ptr<GenericRV> order = Built("Order(2,Exponential(1),Normal(0,1),Uniform(0,1))");
  double draw = order->Random();
  ResetQuorvForTests();
  std::vector<double> sample = {Built("Exponential(1)")->Random(), 0, 0};
  sample[1] = Built("Normal(0,1)")->Random();
  sample[2] = Built("Uniform(0,1)")->Random();
  std::sort(sample.begin(), sample.end());
  EXPECT_EQ(draw, sample[1]);
}

// ---------------------------------------------------------------- OrderIID

// OrderIID(i, n, Uniform(0,1)) is beta(i, n - i + 1) (scipy beta.cdf). The
// middle of 5000 needs C(5000, 2500), about 1e1503, and 0.5^5000: in doubles
// the sum is 0 / Inf; in extended precision it is the beta CDF.
TEST_F(OrderFamilyTest, OrderIIDOfUniformsIsBeta) {
  struct Case {
    int i;
    int n;
    double x;
    double cdf;
  };
  const Case cases[] = {{2, 5, 0.3, 0.47178},     {5, 9, 0.6, 0.7334323199999999}, {1, 3, 0.2, 0.488},
                        {3, 3, 0.8, 0.512},       {2, 3, 0.5, 0.5},                {1, 1, 0.37, 0.37},
                        {2500, 5000, 0.5, 0.5056416137477395}};
  for (const Case& c : cases) {
    std::unique_ptr<GenericRV> rv =
        Built("OrderIID(" + std::to_string(c.i) + "," + std::to_string(c.n) + ",Uniform(0,1))");
    EXPECT_NEAR(rv->CDF(c.x), c.cdf, 1e-12) << c.i << " of " << c.n;
  }
  // scipy: beta.cdf(gamma.cdf(x, 2), 5, 5) at x = 1 and 2.
  std::unique_ptr<GenericRV> rv = Built("OrderIID(5,9,Gamma(2,1))");
  EXPECT_NEAR(rv->CDF(1), 0.060873684942910324, 1e-9);
  EXPECT_NEAR(rv->CDF(2), 0.7207552174151888, 1e-9);
}

TEST_F(OrderFamilyTest, OrderIIDHalfRuleAndSupport) {
  std::unique_ptr<GenericRV> first = Built("OrderIID(1,3,Uniform(0,1))");
  std::unique_ptr<GenericRV> second = Built("OrderIID(2,3,Uniform(0,1))");
  EXPECT_FALSE(As<OrderIIDRV>(first).Half.UpperHalf);
  EXPECT_EQ(As<OrderIIDRV>(first).Half.CountHi, 0);
  EXPECT_TRUE(As<OrderIIDRV>(second).Half.UpperHalf);
  EXPECT_EQ(As<OrderIIDRV>(second).Half.CountLo, 2);
  EXPECT_EQ(second->Name, "OrderIID(2,3,Uniform(0,1))");
}

// Min and Max are the order statistic's own far quantiles, also where it is
// far narrower than its basis: a search to 1e-7 of the basis's width alone
// would leave up to 5e-4 of probability between the greatest of 5000
// uniforms' Max and its quantile (the density there is 5000). Within the
// object's own width the bisection leaves at most about 1e-6.
TEST_F(OrderFamilyTest, OrderIIDBoundsAreItsOwnFarQuantiles) {
  for (const char* spec : {"OrderIID(2,3,Uniform(0,1))", "OrderIID(5000,5000,Uniform(0,1))",
                           "OrderIID(2500,5000,Normal(0,1))"}) {
    std::unique_ptr<GenericRV> rv = Built(spec);
    EXPECT_NEAR(rv->CDF(rv->Min), 1e-8, 2e-6) << spec;
    EXPECT_NEAR(rv->CDF(rv->Max), 1 - 1e-8, 2e-6) << spec;
  }
  // The least of 5000 exponentials cut at 1e-8 starts with 5000 times that
  // probability at Min; its Max is still its own quantile.
  std::unique_ptr<GenericRV> least = Built("OrderIID(1,5000,Exponential(1))");
  EXPECT_NEAR(least->CDF(least->Max), 1 - 1e-8, 2e-6);
}

/// The far bounds of an order statistic: the lower quantile is searched
/// first, the upper one between it and the upper bound the earlier steps left.
struct SearchOrderCase {
  const char* spec;
  double min;
  double max;
};

// References: the halving written out in Python (mid = (lo + hi)/2, keep the
// upper half when CDF(mid) >= p, stop when hi - lo <= 1e-7 (hi0 - lo0) or mid
// repeats) over the exact CDF, scipy's stats.norm.cdf for the normal basis
// (3F^2 - 2F^3), the uniforms' F1 = x and F2 = x/2 for OrdBinary after its
// halving walks of p gave [0.0078125, 1.999884033203125]; the same halving
// decides every midpoint there, so the results agree to the last digit. Searched
// from the old lower bound the Max comes out at 3.855544404425851 and
// 1.9998000269764813, about 1e-7 off.
const SearchOrderCase kSearchOrderCases[] = {
    // Between Normal(0,1)'s bounds of +-5.6120012433055058, its own quantiles at
    // 1e-8 and 0.99999999 (stats.norm.ppf(1e-8) = -5.612001244174789).
    {"OrderIID(2,3,Normal(0,1))", -3.855544404425851, 3.855544711526917},
    {"OrdBinary(4,3,Uniform(0,1),2,Uniform(0,2))", 0.00870522200002597, 1.9997999459393179},
};

TEST_F(OrderFamilyTest, TheUpperBoundIsSearchedAboveTheLowerOne) {
  for (const SearchOrderCase& c : kSearchOrderCases) {
    std::unique_ptr<GenericRV> rv = Built(c.spec);
    // Rounding of the CDF apart, the path of midpoints is the reference's.
    EXPECT_NEAR(rv->Min, c.min, 1e-12) << c.spec;
    EXPECT_NEAR(rv->Max, c.max, 1e-12) << c.spec;
  }
}

// A refused Init leaves what the object had, its kind and values among them.
TEST_F(OrderFamilyTest, OrderIIDRefusalKeepsKindAndValues) {
  auto rv = std::make_unique<OrderIIDRV>();
  rv->AttachBasis(testing::MakeDiscreteTableRV());
  std::string text = CapturedStderr([&] { EXPECT_FALSE(rv->Init(3, 2)); });
  EXPECT_NE(text.find("Illegal order statistic &/or sample size."), std::string::npos);
  EXPECT_EQ(rv->Continuous, kContinuous);
  EXPECT_EQ(rv->NValues, 0);
  ASSERT_TRUE(rv->Init(1, 2));
  CapturedStderr([&] { EXPECT_FALSE(rv->Init(0, 2)); });
  EXPECT_EQ(rv->Continuous, kDiscrete);
  EXPECT_EQ(rv->NValues, 4);
  EXPECT_EQ(rv->Name, "OrderIID(1,2,DiscreteTable(4))");
}

// Over discrete bases the values are the bases' values and the first one
// takes all the probability below it: the moments add up with nothing missing.
TEST_F(OrderFamilyTest, DiscreteBasesGiveTheUnionOfTheirValues) {
  auto iid = std::make_unique<OrderIIDRV>();
  iid->AttachBasis(testing::MakeDiscreteTableRV());
  ASSERT_TRUE(iid->Init(1, 2));
  // The smaller of two draws from 1, 2, 4, 7 (0.1, 0.2, 0.3, 0.4): P(min > v) = S(v)^2.
  const double values[] = {1, 2, 4, 7};
  const double above[] = {0.9, 0.7, 0.4, 0};
  double previous = 1;
  long double mean = 0;
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(iid->IthValue(k + 1), values[k]);
    double p = previous - above[k] * above[k];
    EXPECT_NEAR(static_cast<double>(iid->PDF(values[k])), p, 1e-15) << values[k];
    mean += values[k] * p;
    previous = above[k] * above[k];
  }
  EXPECT_NEAR(iid->Mean(), static_cast<double>(mean), 1e-14);
  EXPECT_EQ(iid->PDF(3), 0);
  EXPECT_EQ(iid->NearestLegal(3), 2);  // ties go to the lower value

  std::vector<std::unique_ptr<GenericRV>> bases;
  bases.push_back(testing::MakeDiscreteTableRV());
  auto other = std::make_unique<testing::DiscreteTableRV>();
  other->Init({2, 3, 4 + 1e-12}, {0.5, 0.25, 0.25});
  bases.push_back(std::move(other));
  auto order = std::make_unique<OrderRV>();
  order->AttachBases(std::move(bases));
  ASSERT_TRUE(order->Init(2, 2));
  EXPECT_EQ(order->Continuous, kDiscrete);
  ASSERT_EQ(order->NValues, 5);  // 1, 2, 3, 4 (with 4 + 1e-12), 7
  EXPECT_EQ(order->IthValue(4), 4);
  // The maximum of the two is 4 or 4 + 1e-12 with probability F1(4)F2(4+) - F1(3)F2(3).
  EXPECT_NEAR(static_cast<double>(order->PDF(4)), 0.6 * 1 - 0.3 * 0.75, 1e-15);
  double total = 0;
  for (int k = 1; k <= order->NValues; ++k) total += static_cast<double>(order->PDF(order->IthValue(k)));
  EXPECT_NEAR(total, 1, 1e-15);
}

// The least of five Binomial(50,0.8), whose values start at 22: the first
// value takes all the probability below it (4e-8 here), so the moments sum
// everything and nothing ends the run (scipy: with F = 1 - binom.sf(k)^5,
// P(22) = F(22) and P(k) = F(k) - F(k - 1) above it).
TEST_F(OrderFamilyTest, DiscreteOrderStatisticKeepsAllItsProbability) {
  std::unique_ptr<GenericRV> rv = Built("OrderIID(1,5,Binomial(50,0.8))");
  EXPECT_EQ(rv->Continuous, kDiscrete);
  EXPECT_EQ(rv->Min, 22);
  EXPECT_NEAR(rv->Mean(), 36.6487135047289, 1e-11);
  EXPECT_NEAR(rv->Variance(), 4.242288912085087, 1e-10);
  long double total = 0;
  for (int k = 1; k <= rv->NValues; ++k) total += rv->PDF(rv->IthValue(k));
  EXPECT_NEAR(static_cast<double>(total), 1, 1e-15);
}

// A sharer of a basis does not release it.
TEST_F(OrderFamilyTest, SharedBasisOutlivesItsSharers) {
  std::unique_ptr<GenericRV> basis = Built("Exponential(1)");
  for (int k = 0; k < 3; ++k) {
    OrderIIDRV sharer;
    sharer.ShareBasis(*basis);
    EXPECT_FALSE(sharer.OwnsBases);
    ASSERT_TRUE(sharer.Init(2, 3));
  }
  EXPECT_EQ(basis->CDF(1), 1 - std::exp(-1.0));
}

// ---------------------------------------------------------------- OrdExp

TEST_F(OrderFamilyTest, OrdExpHasItsClosedFormMoments) {
  std::unique_ptr<GenericRV> rv = Built("OrdExp(2,5,1)");
  EXPECT_EQ(rv->Name, "OrdExp(2,5,1)");
  EXPECT_EQ(rv->FamilyCode, 51);
  EXPECT_DOUBLE_EQ(rv->Mean(), 0.45);
  EXPECT_DOUBLE_EQ(rv->Variance(), 1.0 / 25 + 1.0 / 16);
  std::unique_ptr<GenericRV> fast = Built("OrdExp(2,5,4)");
  EXPECT_DOUBLE_EQ(fast->Mean(), 0.45 / 4);
  // The CDF is OrderIID's over the exponential.
  std::unique_ptr<GenericRV> iid = Built("OrderIID(2,5,Exponential(4))");
  for (double x = 0.01; x < 1; x += 0.05) EXPECT_EQ(fast->CDF(x), iid->CDF(x));
}

TEST_F(OrderFamilyTest, OrdExpRefusesItsOwnParametersAndNonExponentialBases) {
  for (const char* spec : {"OrdExp(2,5,0)", "OrdExp(2,5,-1)", "OrdExp(6,5,1)", "OrdExp(0,5,1)"}) {
    std::unique_ptr<GenericRV> rv;
    std::string text;
    EXPECT_EQ(ExitCodeOf([&] { rv = DistributionFromText(spec); }, &text), -1) << spec;
    ASSERT_NE(rv, nullptr) << spec;
    EXPECT_FALSE(rv->Initialized) << spec;
  }
  // A refused OrderIID part returns at once, before the basis is looked at.
  auto refused = std::make_unique<OrdExpRV>();
  refused->AttachBasis(Built("Normal(0,1)"));
  CapturedStderr([&] { EXPECT_FALSE(refused->Init(6, 5, 1)); });
  auto normal = std::make_unique<OrdExpRV>();
  normal->AttachBasis(Built("Normal(0,1)"));
  std::string text;
  EXPECT_EQ(ExitCodeOf([&] { normal->Init(2, 5, 1); }, &text), 1);
  EXPECT_NE(text.find("Tried to initialize OrdExp distrib. with non-exponential basis."), std::string::npos);
}

// ---------------------------------------------------------------- OrdBinary

/// The OrdBinary CDF term by term as its definition writes it, each power formed
/// inside its term.
double TermByTermCdf(OrdBinaryRV& rv, double x) {
  if (x < rv.Min) return 0;
  if (x > rv.Max) return 1;
  long double f1 = rv.Basis1->CDF(x), s1 = 1 - f1, f2 = rv.Basis2->CDF(x), s2 = 1 - f2;
  long double sum = 0;
  for (int k = rv.Half.CountLo; k <= rv.Half.CountHi; ++k) {
    for (int j = std::max(k - rv.Size2, 0); j <= std::min<int>(k, rv.Size1); ++j) {
      int m = k - j;
      long double a = PowerOf(f1, j) * PowerOf(s1, rv.Size1 - j);
      long double b = PowerOf(f2, m) * PowerOf(s2, rv.Size2 - m);
      double c1 = rv.Coef1[j];
      double c2 = rv.Coef2[m];
      sum += c1 * a * c2 * b;
    }
  }
  return static_cast<double>(rv.Half.UpperHalf ? sum : 1 - sum);
}

TEST_F(OrderFamilyTest, OrdBinaryPowersOncePerCallGiveTheTermByTermSum) {
  for (const char* spec : {"OrdBinary(3,4,Normal(0,1),3,Exponential(1))", "OrdBinary(1,2,Uniform(0,1),5,Normal(0.5,1))",
                           "OrdBinary(20,30,Gamma(2,1),20,Exponential(0.5))"}) {
    std::unique_ptr<GenericRV> rv = Built(spec);
    auto& binary = As<OrdBinaryRV>(rv);
    for (int k = 0; k <= 200; ++k) {
      double x = rv->Min + (rv->Max - rv->Min) * k / 200.0;
      EXPECT_EQ(rv->CDF(x), TermByTermCdf(binary, x)) << spec << " at " << x;
    }
  }
}

TEST_F(OrderFamilyTest, OrdBinaryOfTheLastIsTheMaximumOfThePooledSample) {
  std::unique_ptr<GenericRV> rv = Built("OrdBinary(5,2,Uniform(0,1),3,Uniform(0,2))");
  for (double x : {0.3, 0.6, 0.9}) EXPECT_NEAR(rv->CDF(x), x * x * std::pow(x / 2, 3), 1e-14) << x;
  std::unique_ptr<GenericRV> refused;
  std::string text = CapturedStderr([&] { refused = DistributionFromText("OrdBinary(6,2,Uniform(0,1),3,Uniform(0,2))"); });
  ASSERT_NE(refused, nullptr);
  EXPECT_FALSE(refused->Initialized);
  EXPECT_NE(text.find("Illegal for OrdBinary statistic &/or sample size."), std::string::npos);
}

// Coefficients of 131 over k reach 1.9e38, beyond the 6-byte cells; a
// refused re-Init keeps the earlier coefficients and everything else.
TEST_F(OrderFamilyTest, OrdBinaryRefusesSizesBeyondItsCellsAndKeepsItsState) {
  std::unique_ptr<GenericRV> rv = Built("OrdBinary(100,130,Normal(0,1),130,Normal(1,1))");
  auto& binary = As<OrdBinaryRV>(rv);
  double before = rv->CDF(0.5);
  double c = binary.Coef1[65];
  std::string text = CapturedStderr([&] { EXPECT_FALSE(binary.Init(3, 131, 4)); });
  EXPECT_NE(text.find("Tried to initialize OrdBinary distrib. with a sample size above 130."), std::string::npos);
  EXPECT_EQ(Quorv().LastWarning, WarningLevel::kRefusedParameters);
  EXPECT_TRUE(binary.Initialized);
  EXPECT_TRUE(binary.CoefAllocated);
  EXPECT_EQ(binary.Coef1[65], c);
  EXPECT_EQ(binary.Size1, 130);
  EXPECT_EQ(rv->CDF(0.5), before);
  CapturedStderr([&] { EXPECT_FALSE(binary.Init(300, 130, 130)); });
  EXPECT_EQ(rv->CDF(0.5), before);
  EXPECT_FALSE(std::isnan(rv->CDF(0.3)));
}

// The minimum of 200 normals lies below Normal's own Min with more than
// 2e-8: the lower search cannot reach its target and, once x stops moving,
// stops instead of probing 500 times to warn.
TEST_F(OrderFamilyTest, OrdBinaryBoundSearchStopsWhenXNoLongerChanges) {
  std::unique_ptr<GenericRV> rv;
  std::string text = CapturedStderr([&] { rv = Built("OrdBinary(1,100,Normal(0,1),100,Normal(0,1))"); });
  EXPECT_EQ(text.find("Having trouble"), std::string::npos) << text;
  EXPECT_NEAR(rv->CDF(rv->Max), 1 - 1e-8, 1e-9);
}

TEST_F(OrderFamilyTest, OrdBinaryKinds) {
  struct Case {
    std::unique_ptr<GenericRV> (*first)();
    std::unique_ptr<GenericRV> (*second)();
    uint8_t kind;
  };
  auto discrete = +[] { return testing::MakeDiscreteTableRV(); };
  auto continuous = +[] { return DistributionFromText("Normal(0,1)"); };
  auto mixed = +[] {
    std::vector<std::unique_ptr<GenericRV>> bases;
    bases.push_back(testing::MakeDiscreteTableRV());
    bases.push_back(DistributionFromText("Normal(3,1)"));
    auto order = std::make_unique<OrderRV>();
    order->AttachBases(std::move(bases));
    order->Init(1, 2);
    return std::unique_ptr<GenericRV>(std::move(order));
  };
  const Case cases[] = {{discrete, discrete, kDiscrete}, {continuous, continuous, kContinuous},
                        {discrete, continuous, kContinuous}, {discrete, mixed, kMixed}, {mixed, discrete, kMixed}};
  for (const Case& c : cases) {
    auto rv = std::make_unique<OrdBinaryRV>();
    rv->AttachBases(c.first(), c.second());
    ASSERT_EQ(rv->Continuous, kContinuous);
    CapturedStderr([&] { rv->Init(1, 2, 2); });
    EXPECT_EQ(rv->Continuous, c.kind) << rv->Name;
  }
}


// A refused set keeps the order statistic as it was; its set clears LastWarning first.
TEST_F(OrderFamilyTest, RefusedSetsKeepTheOrderStatistics) {
  const testing::ParameterProtocolCase kCases[] = {
      {"OrderIID(2,3,Normal(0,1))", {2, 1, 0, 1}},
      {"OrdExp(2,5,1)", {2, 1, 1}},
      {"Order(2,Normal(0,1),Uniform(0,1))", {0, 0, 1, 0, 1}},
      {"OrdBinary(2,3,Normal(0,1),3,Uniform(0,1))", {0, 3, 0, 1, 3, 0, 1}},
  };
  for (const auto& c : kCases) testing::ExpectParameterProtocol(c);
}

}  // namespace
}  // namespace quorv
