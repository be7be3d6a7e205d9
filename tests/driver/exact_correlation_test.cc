#include "driver/exact_correlation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "driver/bivariate_methods.h"
#include "driver/method_fixture.h"
#include "framework/uniform_rv.h"
#include "language/builder.h"
#include "support/library_test.h"
#include "platform/exit_codes.h"

namespace duxel {
namespace {

using quorv::testing::ExitCodeOf;
using testing::MakeState;

class ExactCorrelationTest : public quorv::testing::LibraryTest {};

enum class Evaluation { Maximum, Minimum, Nor, Mix, Ban };

/// A state at ApproxSteps 0 with the two marginals built from their text.
DriverState ExactState(const std::string& x, const std::string& y, BivariateStructure structure) {
  return MakeState(quorv::DistributionFromText(x), quorv::DistributionFromText(y), structure, 0);
}

BivariateStructure StructureOf(Evaluation e) {
  if (e == Evaluation::Mix) return BivariateStructure::MIX;
  if (e == Evaluation::Ban) return BivariateStructure::BAN;
  return BivariateStructure::NOR;
}

double Evaluate(DriverState& state, Evaluation e, double controller, std::ostream& report) {
  state.Settings.RhoController = controller;
  if (e == Evaluation::Maximum || e == Evaluation::Minimum) return CorrelationLimit(state, e == Evaluation::Maximum, report);
  return EvaluateStructure(state, report);
}

// The references integrate the library's maps as the generators apply them,
// g(z) = InverseCDF(Phi(z)), with the families' cut at the quantiles 1e-8 and
// 0.99999999 (Exponential: -ln(1e-8) above 0.99999999; Poisson(U): values 0..Max,
// Max one more than the first count whose CDF exceeds 0.99999999; Weibull(1,0.5,0):
// (-ln(1-u))^2, cut likewise). NOR: E[gX(Z1) h(Z1)] with h(z) = E[gY(rho z + s W)],
// by scipy.integrate.quad(epsabs=1e-14, epsrel=1e-13), nested for a continuous Y
// and h = sum of y_k (ndtr((b_k - rho z)/s) - ndtr((a_k - rho z)/s)) over the atoms
// of a discrete Y; at rho = +-1 and for the limits, quad of gX(z) gY(+-z) phi(z);
// BAN: the products of band means, each band mean quad over its normal-score
// interval [ndtri(k/n), ndtri((k+1)/n)]; MIX: MatchProb times the limit.
// Two closed-form quantiles are held to 1e-8, pairs with a discrete marginal to 1e-8
// as well (their maps are exact step functions), all within the 1e-6 promised for every pair.
struct Case {
  const char* x;
  const char* y;
  Evaluation evaluation;
  double controller;
  double reference;
  double tolerance;
};

constexpr double kClosed = 1e-8;

const Case kCases[] = {
    {"Exponential(1)", "Uniform(0,1)", Evaluation::Nor, -1, -0.866025545991747, kClosed},
    {"Exponential(1)", "Uniform(0,1)", Evaluation::Nor, -0.9, -0.782296500409183, kClosed},
    {"Exponential(1)", "Uniform(0,1)", Evaluation::Nor, -0.3, -0.264341705548289, kClosed},
    {"Exponential(1)", "Uniform(0,1)", Evaluation::Nor, 0.3, 0.264341705548290, kClosed},
    {"Exponential(1)", "Uniform(0,1)", Evaluation::Nor, 0.9, 0.782296500409183, kClosed},
    {"Exponential(1)", "Uniform(0,1)", Evaluation::Nor, 1, 0.866025545991747, kClosed},
    {"Exponential(1)", "Poisson(3)", Evaluation::Nor, -1, -0.815844906009366, kClosed},
    {"Exponential(1)", "Poisson(3)", Evaluation::Nor, -0.9, -0.740166315014628, kClosed},
    {"Exponential(1)", "Poisson(3)", Evaluation::Nor, -0.3, -0.258356777235345, kClosed},
    {"Exponential(1)", "Poisson(3)", Evaluation::Nor, 0.3, 0.269639311112355, kClosed},
    {"Exponential(1)", "Poisson(3)", Evaluation::Nor, 0.9, 0.841551030095531, kClosed},
    {"Exponential(1)", "Poisson(3)", Evaluation::Nor, 1, 0.940960306200427, kClosed},
    {"Poisson(3)", "Poisson(1.5)", Evaluation::Nor, -1, -0.895790261931921, kClosed},
    {"Poisson(3)", "Poisson(1.5)", Evaluation::Nor, -0.9, -0.800329794605748, kClosed},
    {"Poisson(3)", "Poisson(1.5)", Evaluation::Nor, -0.3, -0.272809917059333, kClosed},
    {"Poisson(3)", "Poisson(1.5)", Evaluation::Nor, 0.3, 0.279036611914147, kClosed},
    {"Poisson(3)", "Poisson(1.5)", Evaluation::Nor, 0.9, 0.856417440601728, kClosed},
    {"Poisson(3)", "Poisson(1.5)", Evaluation::Nor, 1, 0.956968153088381, kClosed},
    {"Weibull(1,0.5,0)", "Exponential(1)", Evaluation::Nor, -1, -0.378788638163738, kClosed},
    {"Weibull(1,0.5,0)", "Exponential(1)", Evaluation::Nor, -0.9, -0.358532391231159, kClosed},
    {"Weibull(1,0.5,0)", "Exponential(1)", Evaluation::Nor, -0.3, -0.159138296102514, kClosed},
    {"Weibull(1,0.5,0)", "Exponential(1)", Evaluation::Nor, 0.3, 0.205839212503069, kClosed},
    {"Weibull(1,0.5,0)", "Exponential(1)", Evaluation::Nor, 0.9, 0.776755548890958, kClosed},
    {"Weibull(1,0.5,0)", "Exponential(1)", Evaluation::Nor, 1, 0.894431480968306, kClosed},
    // A quantile found by bisection (a staircase at 1e-7 of its range), heavy-tailed:
    // the ideal t(5) cut at its quantiles 1e-8 and 0.99999999 (scipy.stats.t as
    // above). The library's t CDF is good to a few 1e-7 relative, which moves its
    // far quantiles and so the correlation of its map by about 2e-6.
    {"t(5)", "Exponential(1)", Evaluation::Nor, 0.5, 0.44588245208343336, 1e-5},
    // Near +-1, where Mehler's series converges too slowly, and at 0.
    {"Exponential(1)", "Uniform(0,1)", Evaluation::Nor, 0.999, 0.865193178081414, kClosed},
    {"Poisson(3)", "Poisson(1.5)", Evaluation::Nor, -0.999, -0.894289049247955, kClosed},
    {"Exponential(1)", "Poisson(3)", Evaluation::Nor, 0.99, 0.930968024991697, kClosed},
    {"Weibull(1,0.5,0)", "Exponential(1)", Evaluation::Nor, 0.97, 0.858418227266545, kClosed},
    {"Uniform(0,1)", "Exponential(1)", Evaluation::Nor, 0, 0, kClosed},
    // MIX: MatchProb times the maximum (minimum when negative) of the limits below.
    {"Poisson(3)", "Exponential(1)", Evaluation::Mix, 0.7, 0.7 * 0.940960306200427, kClosed},
    {"Poisson(3)", "Exponential(1)", Evaluation::Mix, -0.4, 0.4 * -0.815844906009366, kClosed},
    {"Exponential(1)", "Uniform(0,1)", Evaluation::Ban, 3, 0.734983376657991, kClosed},
    {"Exponential(1)", "Uniform(0,1)", Evaluation::Ban, -2.5, -0.667633272750233, kClosed},
    {"Poisson(3)", "Exponential(1)", Evaluation::Ban, 4, 0.756630634143086, kClosed},
    {"Poisson(3)", "Exponential(1)", Evaluation::Ban, -1.5, -0.268977053295150, kClosed},
    {"Poisson(3)", "Exponential(1)", Evaluation::Maximum, 0, 0.940960306200427, kClosed},
    {"Poisson(3)", "Exponential(1)", Evaluation::Minimum, 0, -0.815844906009366, kClosed},
    // A mixed marginal (atoms and a density): mpmath, int_0^1 u Q(u) du =
    // int x F(x) f_c(x) dx + sum of k (F(k)^2 - F(k-)^2) / 2 with
    // F(x) = 0.5 P(Poisson(2) <= x) + 0.5 (1 - e^-x), uncut (the cut moves it by about 1e-7).
    {"Mixture(0.5,Poisson(2),Exponential(1))", "Uniform(0,1)", Evaluation::Maximum, 0, 0.9284339762055772, 1e-6},
    // LogNormal's map grows as e^(Sigma z) and is not cut below; above z1 =
    // 8.2923610758 Phi(z) rounds to 1 and the map is InverseCDF(1) = e^(Sigma q),
    // q = ndtri(0.99999999) = 5.6120012442. With g that map and Normal(0,1)'s
    // (whose own cut moves these by under 1e-15), r = rho E[g(Z) Z] / SD(g) under
    // NOR and E[g(Z) Z] / SD(g) for the maximum, by mpmath (dps 30):
    // E[g] = quad(e^(s z) npdf(z), [-inf, 0, z1]) + e^(s q) ncdf(-z1), E[g^2] alike,
    // E[g Z] = quad(z e^(s z) npdf(z), [-inf, 0, z1]) + e^(s q) npdf(z1) (NOR) or
    // + e^(s q) q ncdf(-z1) (maximum). The uncut values rho s / sqrt(e^(s^2) - 1)
    // differ by 5e-11 (s = 1) and 9e-9 (s = 1.5).
    {"LogNormal(0,1)", "Normal(0,1)", Evaluation::Nor, 0.5, 0.381436989229952, kClosed},
    {"LogNormal(0,1)", "Normal(0,1)", Evaluation::Nor, -0.9, -0.686586580613914, kClosed},
    {"LogNormal(0,1)", "Normal(0,1)", Evaluation::Maximum, 0, 0.762873978459885, kClosed},
    {"LogNormal(0,1.5)", "Normal(0,1)", Evaluation::Nor, 0.5, 0.257433671580574, kClosed},
    {"LogNormal(0,1.5)", "Normal(0,1)", Evaluation::Nor, -0.9, -0.463380608845033, kClosed},
    // sqrt(3/pi) = 0.977205023805840 (mpmath sqrt(3/pi)): the normal's quantile is
    // good to double precision and its cut moves the limit by under 1e-15.
    {"Uniform(0,10)", "Normal(0,1)", Evaluation::Maximum, 0, 0.977205023805840, kClosed},
    // sqrt(3)/2 = 0.8660254037844 for the uncut exponential; the cut at its
    // 0.99999999 quantile raises the limit by 1.4e-7.
    {"Uniform(0,1)", "Exponential(1)", Evaluation::Maximum, 0, 0.866025545991747, kClosed},
    {"Uniform(0,1)", "Exponential(1)", Evaluation::Minimum, 0, -0.866025545991747, kClosed},
};

TEST_F(ExactCorrelationTest, MatchesReferenceValuesWithinItsErrorEstimate) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.x) + " | " + c.y + " at " + std::to_string(c.controller));
    DriverState state = ExactState(c.x, c.y, StructureOf(c.evaluation));
    std::ostringstream report;
    const double r = Evaluate(state, c.evaluation, c.controller, report);
    EXPECT_NEAR(r, c.reference, c.tolerance);
    EXPECT_EQ(state.Stats.r, r);
  }
}

TEST_F(ExactCorrelationTest, ErrorEstimateCoversTheErrorAndStaysWithinTheTolerance) {
  // Exponential | Poisson(3) at -0.9, and the two LogNormals at 0.5 (maps that
  // grow fast through the staircase of Phi's last doubles).
  for (const Case* c : {&kCases[7], &kCases[39], &kCases[42]}) {
    SCOPED_TRACE(std::string(c->x) + " | " + c->y);
    DriverState state = ExactState(c->x, c->y, StructureOf(c->evaluation));
    const ExactTables tables(*state.M.X, *state.M.Y, true);
    const ExactCorrelation result = AssembleCorrelation(tables, NormalMethodCross(tables, c->controller));
    EXPECT_GT(result.Error, 0);
    EXPECT_LE(result.Error, kExactCorrelationTolerance);
    EXPECT_LE(std::fabs(result.r - c->reference), result.Error);
  }
}

TEST_F(ExactCorrelationTest, ReportLinesWriteApproxStepsAsZero) {
  struct LineCase {
    Evaluation evaluation;
    double controller;
    const char* lines;
  };
  const LineCase lineCases[] = {
      {Evaluation::Maximum, 0, "Maximum correlation, ApproxSteps =  0.8660 0\n"},
      {Evaluation::Nor, -0.3, "Normal method: NormalRho, ResultRho, ApproxSteps = -0.3000-0.2643 0\n"},
      {Evaluation::Mix, 0.5,
       "Maximum correlation, ApproxSteps =  0.8660 0\nMixture method: MatchProb, ResultRho, ApproxSteps =  0.5000 0.4330 0\n"},
      {Evaluation::Ban, -2.5, "Bands method: NBands, ResultRho, ApproxSteps = -2.5000-0.6676 0\n"},
  };
  for (const LineCase& c : lineCases) {
    DriverState state = ExactState("Exponential(1)", "Uniform(0,1)", StructureOf(c.evaluation));
    std::ostringstream report;
    Evaluate(state, c.evaluation, c.controller, report);
    EXPECT_EQ(report.str(), c.lines);
  }
}

TEST_F(ExactCorrelationTest, ZeroVarianceHaltsNamingTheMarginal) {
  DriverState state = ExactState("Uniform(0,1)", "Constant(2)", BivariateStructure::NOR);
  std::ostringstream report;
  std::string err;
  EXPECT_EQ(ExitCodeOf([&] { CorrelationLimit(state, true, report); }, &err), quorv::kExitCorrelation);
  EXPECT_NE(err.find("The Y distribution has zero variance, so its correlation is undefined."), std::string::npos) << err;
}

/// A uniform marginal whose quantile jumps to infinity at the top.
class EndlessTopRV : public quorv::UniformRV {
 public:
  double InverseCDF(double p) override { return p > 0.999 ? INFINITY : p; }
};

/// A uniform marginal whose quantile wiggles on a scale no table resolves.
class RoughRV : public quorv::UniformRV {
 public:
  double InverseCDF(double p) override { return p + 1e-3 * std::sin(1e9 * p); }
};

TEST_F(ExactCorrelationTest, AMapThatCannotBeTabulatedHaltsSayingWhy) {
  struct HaltCase {
    std::unique_ptr<quorv::GenericRV> x;
    const char* message;
  };
  HaltCase cases[2] = {{std::make_unique<EndlessTopRV>(), "InverseCDF is not finite at the normal score"},
                       {std::make_unique<RoughRV>(), "The exact correlation cannot be evaluated to within 0.000001"}};
  for (HaltCase& c : cases) {
    static_cast<quorv::UniformRV&>(*c.x).Init(0, 1);
    DriverState state = MakeState(std::move(c.x), quorv::DistributionFromText("Exponential(1)"), BivariateStructure::NOR, 0);
    std::ostringstream report;
    std::string err;
    EXPECT_EQ(ExitCodeOf([&] { CorrelationLimit(state, true, report); }, &err), quorv::kExitNumerical);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
}

}  // namespace
}  // namespace duxel
