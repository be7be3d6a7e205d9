// The parameter conventions that docs/families.md maps to R's d/p/q/r
// functions and scipy.stats: each row's CDF against scipy's distribution with
// the parameters that table gives (R's functions take the same values under
// the names the table shows). The tolerance checks the mapping, not the
// accuracy, which each family's own tests hold to tighter bounds.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "language/builder.h"
#include "support/library_test.h"

namespace quorv {
namespace {

class ParameterConventionsTest : public testing::LibraryTest {};

struct Convention {
  const char* specification;
  std::vector<std::pair<double, double>> cdf;  // (x, scipy's CDF at x)
};

TEST_F(ParameterConventionsTest, EachFamilyMatchesItsCounterpartWithTheMappedParameters) {
  const Convention conventions[] = {
      // st.uniform(loc=2, scale=3).cdf([2.5, 4.2])
      {"Uniform(2,5)", {{2.5, 0.16666666666666666}, {4.2, 0.7333333333333334}}},
      // st.triang(c=0.5, loc=0, scale=4).cdf([1.0, 3.1])
      {"Triangular(0,4)", {{1.0, 0.125}, {3.1, 0.8987499999999999}}},
      // st.triang(c=0.25, loc=0, scale=4).cdf([0.5, 2.5])
      {"TriangularG(0,1,4)", {{0.5, 0.0625}, {2.5, 0.8125}}},
      // st.expon(scale=0.5).cdf([0.3, 1.2])
      {"Exponential(2)", {{0.3, 0.4511883639059736}, {1.2, 0.9092820467105875}}},
      // st.norm(loc=100, scale=15).cdf([90, 125])
      {"Normal(100,15)", {{90, 0.2524925375469229}, {125, 0.9522096477271853}}},
      // st.exponnorm(K=2, loc=0, scale=1).cdf([0.5, 4.0])
      {"ExGaussian(0,1,0.5)", {{0.5, 0.2502140099817154}, {4.0, 0.8466490367379411}}},
      // st.exponnorm(K=3, loc=1, scale=2).cdf([2.0, 9.0])
      {"ExGaussRat(1,2,3)", {{2.0, 0.18481890730913042}, {9.0, 0.7213467180547398}}},
      // st.gamma(a=3, scale=0.5).cdf([0.8, 2.5])
      {"Gamma(3,2)", {{0.8, 0.216641510180737}, {2.5, 0.8753479805169189}}},
      // st.gamma(a=2.5, scale=0.25).cdf([0.3, 1.1])
      {"RNGamma(2.5,4)", {{0.3, 0.20852587940567532}, {1.1, 0.8826876420761434}}},
      // st.lognorm(s=0.5, scale=np.exp(0)).cdf([0.7, 1.9])
      {"LogNormal(0,0.5)", {{0.7, 0.2378146370546097}, {1.9, 0.9003778880560811}}},
      // st.beta(a=2, b=3).cdf([0.2, 0.65])
      {"Beta(2,3)", {{0.2, 0.18080000000000004}, {0.65, 0.87351875}}},
      // st.f(dfn=5, dfd=10).cdf([0.6, 2.4])
      {"F(5,10)", {{0.6, 0.298247589319261}, {2.4, 0.8881186527459294}}},
      // st.t(df=10).cdf([-1.2, 2.1])
      {"t(10)", {{-1.2, 0.12889815036215288}, {2.1, 0.9689613778988907}}},
      // st.chi2(df=4).cdf([2.0, 7.5])
      {"ChiSquare(4)", {{2.0, 0.2642411176571153}, {7.5, 0.8882907071839568}}},
      // st.studentized_range(k=3, df=10).cdf([2.0, 3.5])
      {"StudRng(10,3)", {{2.0, 0.6294553249645047}, {3.5, 0.9228966891615896}}},
      // st.weibull_min(c=1.5, loc=1, scale=2).cdf([1.8, 4.5])
      {"Weibull(2,1.5,1)", {{1.8, 0.2235183068743822}, {4.5, 0.9012370156920285}}},
      // st.poisson(mu=3).cdf([2, 5])
      {"Poisson(3)", {{2, 0.42319008112684364}, {5, 0.9160820579686966}}},
      // st.binom(n=10, p=0.3).cdf([2, 4])
      {"Binomial(10,0.3)", {{2, 0.3827827863999998}, {4, 0.8497316674000001}}},
      // st.laplace(loc=1, scale=2).cdf([-0.5, 3.0])
      {"Laplace(1,2)", {{-0.5, 0.23618327637050734}, {3.0, 0.8160602794142788}}},
      // st.logistic(loc=1, scale=2).cdf([-0.5, 3.0])
      {"Logistic(1,2)", {{-0.5, 0.320821300824607}, {3.0, 0.7310585786300049}}},
      // st.cauchy(loc=1, scale=2).cdf([-0.5, 3.0])
      {"Cauchy(1,2)", {{-0.5, 0.2951672353008665}, {3.0, 0.75}}},
      // st.rayleigh(scale=2).cdf([1.5, 3.7])
      {"Rayleigh(2)", {{1.5, 0.24516039801099263}, {3.7, 0.819360148381106}}},
      // st.gumbel_r(loc=1, scale=2).cdf([0.0, 4.0])
      {"ExtremeVal(1,2)", {{0.0, 0.1922956455479649}, {4.0, 0.8000107130043536}}},
      // st.beta(a=4, b=4, loc=-1, scale=2).cdf([-0.3, 0.45])
      {"rPearson(10)", {{-0.3, 0.19984573437499992}, {0.45, 0.9040453309326172}}},
      // st.gamma(a=3, loc=1, scale=2*0.5).cdf([2.5, 6.0])
      {"LinearTrans(Gamma(3,2),2,1)", {{2.5, 0.19115316946194183}, {6.0, 0.8753479805169189}}},
  };
  for (const Convention& c : conventions) {
    std::unique_ptr<GenericRV> rv = DistributionFromText(c.specification);
    ASSERT_TRUE(rv && rv->Initialized) << c.specification;
    // StudRng's CDF is an integral accurate to about 5e-4 (its own tests).
    const double tolerance = std::string(c.specification).starts_with("StudRng") ? 1e-3 : 1e-6;
    for (const auto& [x, expected] : c.cdf) EXPECT_NEAR(rv->CDF(x), expected, tolerance) << c.specification << " at " << x;
  }
}

}  // namespace
}  // namespace quorv
