// Cholesky factors, Jacobi eigensystems and the nearest correlation matrix.
#include "numeric/symmetric_matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace quorv {
namespace {

SquareMatrix FromRows(const std::vector<std::vector<double>>& rows) {
  SquareMatrix m(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    for (size_t j = 0; j < rows.size(); ++j) m(i, j) = rows[i][j];
  }
  return m;
}

TEST(SymmetricMatrixTest, CholeskyFactorRebuildsTheMatrixAndRefusesAnIndefiniteOne) {
  const SquareMatrix a = FromRows({{4, 2, 0.4}, {2, 2, 0.5}, {0.4, 0.5, 1}});
  const std::optional<SquareMatrix> l = CholeskyFactor(a);
  ASSERT_TRUE(l);
  SquareMatrix back(3);
  for (size_t i = 0; i < 3; ++i) {
    for (size_t j = 0; j < 3; ++j) {
      for (size_t k = 0; k < 3; ++k) back(i, j) += (*l)(i, k) * (*l)(j, k);
    }
    for (size_t j = i + 1; j < 3; ++j) EXPECT_EQ((*l)(i, j), 0);
  }
  EXPECT_LT(back.MaxAbsDifference(a), 1e-15);
  // Correlations 0.9, 0.7, 0.3 cannot hold together: the determinant is -0.012.
  EXPECT_FALSE(CholeskyFactor(FromRows({{1, 0.9, 0.7}, {0.9, 1, 0.3}, {0.7, 0.3, 1}})));
}

TEST(SymmetricMatrixTest, JacobiEigensystemOfAKnownMatrix) {
  // [[2, 1], [1, 2]] has eigenvalues 1 and 3 with vectors (1, -1) and (1, 1) over sqrt 2.
  const Eigensystem e = SymmetricEigensystem(FromRows({{2, 1}, {1, 2}}));
  EXPECT_NEAR(e.Values[0], 1, 1e-15);
  EXPECT_NEAR(e.Values[1], 3, 1e-15);
  EXPECT_NEAR(std::fabs(e.Vectors(0, 1)), std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(e.Vectors(0, 0) * e.Vectors(1, 0), -0.5, 1e-15);
  // numpy.linalg.eigvalsh([[1, 0.9, 0.7], [0.9, 1, 0.3], [0.7, 0.3, 1]])
  const Eigensystem f = SymmetricEigensystem(FromRows({{1, 0.9, 0.7}, {0.9, 1, 0.3}, {0.7, 0.3, 1}}));
  const double expected[] = {-0.007352439405896586, 0.710624646905036, 2.296727792500861};
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(f.Values[i], expected[i], 1e-14) << i;
}

TEST(SymmetricMatrixTest, NearestCorrelationMatrixAgreesWithAnIndependentComputation) {
  struct Case {
    std::vector<std::vector<double>> target;
    double r01, r02, r12;
  };
  // Higham (2002), section 4: [[1, 1, 0], [1, 1, 1], [0, 1, 1]] -> 0.7607, 0.1573, 0.7607.
  // The digits from numpy: the alternating projections with Dykstra's correction,
  //   Y = A; dS = 0; repeat: R = Y - dS; w, V = numpy.linalg.eigh(R);
  //   X = (V * numpy.maximum(w, 0)) @ V.T; dS = X - R; Y = X with unit diagonal,
  // until Y moves by less than 1e-15.
  const Case cases[] = {
      {{{1, 1, 0}, {1, 1, 1}, {0, 1, 1}}, 0.7606898534022851, 0.1572981061383757, 0.7606898534022849},
      {{{1, 0.9, 0.7}, {0.9, 1, 0.3}, {0.7, 0.3, 1}}, 0.894575291994027, 0.696620766588876, 0.3025436001268435},
  };
  for (const Case& c : cases) {
    const SquareMatrix x = NearestCorrelation(FromRows(c.target));
    // The eigenvalue floor of 1e-8 moves the limit by about as much.
    EXPECT_NEAR(x(0, 1), c.r01, 1e-7);
    EXPECT_NEAR(x(0, 2), c.r02, 1e-7);
    EXPECT_NEAR(x(1, 2), c.r12, 1e-7);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(x(i, i), 1);
    EXPECT_TRUE(CholeskyFactor(x));
  }
  // A correlation matrix already is its own nearest.
  const SquareMatrix good = FromRows({{1, 0.5, 0.2}, {0.5, 1, 0.1}, {0.2, 0.1, 1}});
  EXPECT_LT(NearestCorrelation(good).MaxAbsDifference(good), 1e-12);
}

}  // namespace
}  // namespace quorv
