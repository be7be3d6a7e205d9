// The quantiles of the convolutions and order statistics: the exact inverse,
// certified with the noise bounds these families state for their CDFs, gives
// the plain bisection's double bit for bit.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/generic_rv.h"
#include "language/builder.h"
#include "support/library_test.h"

namespace quorv {
namespace {

/// An even grid of probabilities with the far tails and the two ends.
std::vector<double> Probabilities() {
  std::vector<double> p;
  for (int i = 0; i <= 400; ++i) p.push_back(i / 400.0);
  for (double tail = 1e-12; tail < 1e-3; tail *= 10) {
    p.push_back(tail);
    p.push_back(1 - tail);
  }
  return p;
}

class ConvolutionOrderInverseTest : public testing::LibraryTest {};

TEST_F(ConvolutionOrderInverseTest, InverseCdfIsTheBisectionsDouble) {
  const char* const specs[] = {
      "Convolution(Normal(0,1),Exponential(1))",  "Convolution(Normal(0,1),Normal(0,1))",
      "Convolution(Exponential(1),Exponential(2))", "ConvolutionIID(3,Uniform(0,1))",
      "Convolution(Uniform(0,2),Exponential(3),Normal(1,0.5))",
      "Convolution(Convolution(Normal(0,1),Exponential(1)),Uniform(0,1))", "Order(2,Exponential(1),Exponential(2),Exponential(3))",
      "Order(1,Normal(0,1),Uniform(-1,1))",       "OrderIID(5,9,Gamma(2,1))",
      "OrderIID(2500,5000,Uniform(0,1))",         "OrderIID(1,20,Normal(0,1))",
      "OrdExp(2,5,1)",                            "OrdBinary(3,4,Normal(0,1),3,Exponential(1))",
  };
  const std::vector<double> probabilities = Probabilities();
  for (const char* spec : specs) {
    SCOPED_TRACE(spec);
    std::unique_ptr<GenericRV> rv = DistributionFromText(spec);
    ASSERT_TRUE(rv && rv->Initialized);
    int differ = 0;
    for (double p : probabilities) {
      double plain = rv->BisectionInverse(FunctionCode::CDF, p, rv->Min, rv->Max);
      if (std::bit_cast<uint64_t>(rv->InverseCDF(p)) != std::bit_cast<uint64_t>(plain)) ++differ;
    }
    EXPECT_EQ(differ, 0);
  }
}

}  // namespace
}  // namespace quorv
