// Small dense symmetric matrices: the Cholesky factor, the eigenvalues and
// eigenvectors by Jacobi rotations, and the nearest correlation matrix.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace quorv {

/// A square matrix stored by rows.
class SquareMatrix {
 public:
  explicit SquareMatrix(size_t n = 0, double fill = 0) : n_(n), a_(n * n, fill) {}
  static SquareMatrix Identity(size_t n);

  size_t Size() const { return n_; }
  double& operator()(size_t i, size_t j) { return a_[i * n_ + j]; }
  double operator()(size_t i, size_t j) const { return a_[i * n_ + j]; }

  /// The largest |a_ij - b_ij|.
  double MaxAbsDifference(const SquareMatrix& other) const;

 private:
  size_t n_;
  std::vector<double> a_;
};

/// The lower-triangular L with L L' = a, or none when a is not positive definite.
std::optional<SquareMatrix> CholeskyFactor(const SquareMatrix& a);

/// Eigenvalues (ascending) and the eigenvectors as the columns of Vectors.
struct Eigensystem {
  std::vector<double> Values;
  SquareMatrix Vectors;
};

/// The eigensystem of a symmetric matrix by cyclic Jacobi rotations
/// (Golub and Van Loan, Matrix Computations, section 8.5), to the rounding
/// of the off-diagonal sum of squares.
Eigensystem SymmetricEigensystem(const SquareMatrix& a);

/// The nearest correlation matrix in the Frobenius norm: a symmetric matrix
/// of unit diagonal turned positive semidefinite by Higham's alternating
/// projections with Dykstra's correction (N. J. Higham, "Computing the
/// nearest correlation matrix", IMA J. Numer. Anal. 22, 2002, algorithm 3.3).
/// Its eigenvalues are then kept at or above `floor` (and the diagonal
/// brought back to 1), so that its Cholesky factor exists.
SquareMatrix NearestCorrelation(const SquareMatrix& a, double floor = 1e-8);

}  // namespace quorv
