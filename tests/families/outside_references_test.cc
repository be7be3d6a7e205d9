// Values an outside audit checked against scipy, mpmath and closed forms, one
// row each with the call that gave it. Each row was wrong before its family's
// mend: a density that differenced a CDF where it loses its digits, moments
// whose integrals stopped at the library's 1e-7 or cancelled, a mixture that
// summed its components' numerical raw moments instead of their closed forms,
// and order statistics over a mixed kind that had no moments at all.
#include <gtest/gtest.h>

#include "support/family_test_support.h"
#include "support/library_test.h"

namespace quorv {
namespace {

using testing::Op;
using testing::ReferenceCase;

class OutsideReferencesTest : public testing::LibraryTest {};

// Closed forms and the normal-logit moments: rounding and the 1e-12 of the
// moment integrals.
constexpr double kClosed = 1e-9;
// Order statistics: the moments integrate a CDF cut at the 1e-8 quantiles (or
// one with a jump), which moves them by a few 1e-8.
constexpr double kCutAtQuantiles = 3e-7;

const ReferenceCase kReferences[] = {
    // The stretched beta: scipy.stats.beta.pdf(0.5, (n-2)/2, (n-2)/2) / 2.
    {"rPearson(4)", Op::kPDF, 0, 0.5, kClosed},                  // beta.pdf(0.5, 1, 1) / 2
    {"rPearson(6)", Op::kPDF, 0, 0.75, kClosed},                 // beta.pdf(0.5, 2, 2) / 2
    {"rPearson(10)", Op::kPDF, 0, 1.09375, kClosed},             // beta.pdf(0.5, 4, 4) / 2
    {"rPearson(30)", Op::kPDF, 0, 2.0922437310218815, kClosed},  // beta.pdf(0.5, 14, 14) / 2
    {"rPearson(100)", Op::kPDF, 0, 3.939265284819958, kClosed},  // beta.pdf(0.5, 49, 49) / 2
    // beta((n-2)/2, (n-2)/2, loc=-1, scale=2).std(), that is 1/sqrt(n - 1).
    {"rPearson(3)", Op::kSD, 0, 0.7071067811865476, kClosed},
    {"rPearson(1000)", Op::kSD, 0, 0.03163859985841663, kClosed},
    // mpmath: quad(lambda z: T(mu + s*z)**k * npdf(z), [-inf, -3, 0, 3, inf]), T(v) = 1/(1 + exp(-v)),
    // SD = sqrt(m2 - m1**2) at mp.dps = 30.
    {"ExpoNo(-1,0.01)", Op::kSD, 0, 0.0019661121644101272, kClosed},
    {"ExpoNo(0,3)", Op::kSD, 0, 0.36764397890634556, kClosed},
    // npdf(z) / (3*x*(1 - x)) with x = mpf('0.99999936'), z = log(x/(1 - x))/3.
    {"ExpoNo(0,3)", Op::kPDF, 0.99999936, 2.5710416578610882, kClosed},
    // The weighted sums of Beta(0.5,0.5)'s 1/2 and 3/8 and Uniform's 1/2 and 1/3:
    // mean 1/2, sqrt((3/8 + 1/3)/2 - 1/4).
    {"Mixture(0.5,Beta(0.5,0.5),Uniform(0,1))", Op::kMean, 0, 0.5, 0},
    {"Mixture(0.5,Beta(0.5,0.5),Uniform(0,1))", Op::kSD, 0, 0.3227486121839514, kClosed},
    // The i-th of n uniforms is Beta(i, n + 1 - i): scipy.stats.beta(2500, 2501).std().
    {"OrderIID(2500,5000,Uniform(0,1))", Op::kSD, 0, 0.0070696538810892575, kCutAtQuantiles},
    {"OrderIID(3,10,Uniform(0,1))", Op::kSD, 0, 0.12856486930664499, 2e-8},  // beta(3, 8).std()
    // The least of n Exponential(1) is Exponential(n): mean and SD 1/n, less the
    // basis's cut at 1e-8, which the least of 5000 feels 5000 times.
    {"OrderIID(1,5000,Exponential(1))", Op::kMean, 0, 2e-4, kCutAtQuantiles},
    {"OrderIID(1,5000,Exponential(1))", Op::kSD, 0, 2e-4, kCutAtQuantiles},
    // PGM(1,1,...) is ExpSumT(1,2,1.5): an exponential(1) given below 1.5 plus an exponential(2);
    // mpmath: 1 - 1.5*exp(-1.5)/(1 - exp(-1.5)) + 1/2, and the root of the two variances.
    {"PGM(1,1,1,2,1.5)", Op::kMean, 0, 1.0691746248166976, 1e-8},
    {"PGM(1,1,1,2,1.5)", Op::kSD, 0, 0.64664629692221481, kCutAtQuantiles},
    // StudRng(3,2) is sqrt(2)|t(3)|: mean sqrt(2)*2*sqrt(3)*gamma(2)/(sqrt(pi)*2*gamma(1.5)) and
    // E[Q^2] = 2*3/(3 - 2), by mpmath.
    {"StudRng(3,2)", Op::kMean, 0, 1.5593936024673522, 1e-9},
    {"StudRng(3,2)", Op::kSD, 0, 1.8889922161258086, 1e-9},
    // scipy.stats.studentized_range.mean(4, 10) and .var(4, 10) (k = 4 means, df = 10).
    {"StudRng(10,4)", Op::kMean, 0, 2.231114109936281, 1e-9},
    {"StudRng(10,4)", Op::kVariance, 0, 1.2877762133746202, 1e-9},
    // Over a constant, the least is min(c, X): mpmath quad of 1 - F over [0, 0.5].
    {"Order(1,Constant(0.5),Uniform(0,1))", Op::kMean, 0, 0.375, 1e-8},
    {"Order(1,Constant(0.5),Uniform(0,1))", Op::kSD, 0, 0.16137430609197570, kCutAtQuantiles},
    // The least of two from F(x) = x/2 + 1{x >= 1/2}/2: quad of (1 - F)^2 over [0, 0.5, 1].
    {"OrderIID(1,2,Mixture(0.5,Constant(0.5),Uniform(0,1)))", Op::kMean, 0, 0.39583333333333333, 1e-8},
    {"OrderIID(1,2,Mixture(0.5,Constant(0.5),Uniform(0,1)))", Op::kSD, 0, 0.17554478694117414, kCutAtQuantiles},
    // ExpSumT(2.3,8.4,3.9) lies below 28: its own mean, 1/2.3 - 3.9*exp(-2.3*3.9)/(1 - exp(-2.3*3.9)) + 1/8.4.
    {"Order(1,Constant(28),ExpSumT(2.3,8.4,3.9))", Op::kMean, 0, 0.55333420871602206, 1e-8},
};

TEST_F(OutsideReferencesTest, MatchEveryRow) { testing::ExpectMatchesReferences(kReferences); }

}  // namespace
}  // namespace quorv
