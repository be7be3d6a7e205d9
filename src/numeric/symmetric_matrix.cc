/*
 * Factors symmetric matrices, finds their eigensystems and turns them into correlation matrices.
 * NearestCorrelation ties most of this together: each round decomposes the current iterate,
 * rebuilds it without negative eigenvalues and sets the diagonal to 1, until an iterate barely
 * moves or the iteration limit is reached. A last decomposition raises the eigenvalues to the
 * floor, and rescaling restores the unit diagonal. CholeskyFactor stands apart and returns none
 * for a matrix it cannot factor. Symmetry of the input is assumed, not checked.
 */
#include "numeric/symmetric_matrix.h"

#include <algorithm>
#include <cmath>

namespace quorv {
namespace {

/// Sweeps of Jacobi rotations before the off-diagonal part counts as gone.
constexpr int kMaxSweeps = 100;
/// Iterations of the alternating projections, and the change at which they stop.
constexpr int kMaxProjections = 10000;
constexpr double kProjectionsSettled = 1e-14;

/// V diag(max(values, floor)) V'.
SquareMatrix WithEigenvaluesAtLeast(const Eigensystem& e, double floor) {
  const size_t n = e.Values.size();
  SquareMatrix out(n);
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = 0; j <= i; ++j) {
      double sum = 0;
      for (size_t k = 0; k < n; ++k) sum += e.Vectors(i, k) * std::max(e.Values[k], floor) * e.Vectors(j, k);
      out(i, j) = out(j, i) = sum;
    }
  }
  return out;
}

/// The nearest positive semidefinite matrix: negative eigenvalues set to 0.
SquareMatrix SemidefinitePart(const SquareMatrix& a) { return WithEigenvaluesAtLeast(SymmetricEigensystem(a), 0); }

/// d^(-1/2) a d^(-1/2) with d the diagonal: a unit diagonal again.
SquareMatrix UnitDiagonal(const SquareMatrix& a) {
  const size_t n = a.Size();
  SquareMatrix out(n);
  for (size_t i = 0; i < n; ++i) {
    // The division needs positive diagonal entries, which a positive floor on the eigenvalues
    // provides. The diagonal is written as exactly 1 instead of a quotient that could round.
    for (size_t j = 0; j < n; ++j) out(i, j) = i == j ? 1 : a(i, j) / std::sqrt(a(i, i) * a(j, j));
  }
  return out;
}

}  // namespace

SquareMatrix SquareMatrix::Identity(size_t n) {
  SquareMatrix m(n);
  for (size_t i = 0; i < n; ++i) m(i, i) = 1;
  return m;
}

double SquareMatrix::MaxAbsDifference(const SquareMatrix& other) const {
  double most = 0;
  // Entries are compared by storage position, so both matrices must have the same size.
  for (size_t i = 0; i < a_.size(); ++i) most = std::max(most, std::fabs(a_[i] - other.a_[i]));
  return most;
}

std::optional<SquareMatrix> CholeskyFactor(const SquareMatrix& a) {
  const size_t n = a.Size();
  SquareMatrix l(n);
  for (size_t j = 0; j < n; ++j) {
    double d = a(j, j);
    for (size_t k = 0; k < j; ++k) d -= l(j, k) * l(j, k);
    // Written as a negation so that a NaN pivot is refused as well. For rows (1, 2) and (2, 1),
    // l(1, 0) is 2 and the second pivot is 1 - 4 = -3, so there is no factor.
    if (!(d > 0)) return std::nullopt;
    l(j, j) = std::sqrt(d);
    for (size_t i = j + 1; i < n; ++i) {
      double s = a(i, j);
      for (size_t k = 0; k < j; ++k) s -= l(i, k) * l(j, k);
      l(i, j) = s / l(j, j);
    }
  }
  return l;
}

Eigensystem SymmetricEigensystem(const SquareMatrix& input) {
  const size_t n = input.Size();
  SquareMatrix a = input;
  SquareMatrix v = SquareMatrix::Identity(n);
  for (int sweep = 0; sweep < kMaxSweeps; ++sweep) {
    double off = 0, total = 0;
    for (size_t i = 0; i < n; ++i) {
      for (size_t j = 0; j < n; ++j) {
        total += a(i, j) * a(i, j);
        if (i != j) off += a(i, j) * a(i, j);
      }
    }
    // The limit is relative to the whole sum of squares, so the scale of the matrix does not
    // matter; an all-zero matrix stops at once, as 0 <= 0.
    if (off <= 1e-30 * total) break;
    for (size_t p = 0; p + 1 < n; ++p) {
      for (size_t q = p + 1; q < n; ++q) {
        if (a(p, q) == 0) continue;
        // The rotation that zeroes a(p, q): t = tan(theta), the smaller root.
        const double theta = (a(q, q) - a(p, p)) / (2 * a(p, q));
        // Equal diagonal entries give theta = 0, which must still yield t = 1, a 45-degree turn:
        // rows (2, 1) and (1, 2) become a diagonal of 1 and 3.
        const double t = (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        const double c = 1 / std::sqrt(t * t + 1), s = t * c;
        for (size_t k = 0; k < n; ++k) {
          const double akp = a(k, p), akq = a(k, q);
          a(k, p) = c * akp - s * akq;
          a(k, q) = s * akp + c * akq;
        }
        for (size_t k = 0; k < n; ++k) {
          const double apk = a(p, k), aqk = a(q, k);
          a(p, k) = c * apk - s * aqk;
          a(q, k) = s * apk + c * aqk;
        }
        for (size_t k = 0; k < n; ++k) {
          const double vkp = v(k, p), vkq = v(k, q);
          v(k, p) = c * vkp - s * vkq;
          v(k, q) = s * vkp + c * vkq;
        }
      }
    }
  }
  // Ascending eigenvalues, their vectors in the same order.
  std::vector<size_t> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t x, size_t y) { return a(x, x) < a(y, y); });
  Eigensystem e{std::vector<double>(n), SquareMatrix(n)};
  for (size_t k = 0; k < n; ++k) {
    e.Values[k] = a(order[k], order[k]);
    for (size_t i = 0; i < n; ++i) e.Vectors(i, k) = v(i, order[k]);
  }
  return e;
}

SquareMatrix NearestCorrelation(const SquareMatrix& a, double floor) {
  const size_t n = a.Size();
  SquareMatrix y = a, correction(n);
  for (int iteration = 0; iteration < kMaxProjections; ++iteration) {
    SquareMatrix r = y;
    for (size_t i = 0; i < n; ++i) {
      for (size_t j = 0; j < n; ++j) r(i, j) -= correction(i, j);
    }
    const SquareMatrix x = SemidefinitePart(r);
    // Keeps what the projection added, so that the next round takes it off before projecting
    // again. Without this the iteration would not in general settle on the nearest matrix.
    for (size_t i = 0; i < n; ++i) {
      for (size_t j = 0; j < n; ++j) correction(i, j) = x(i, j) - r(i, j);
    }
    SquareMatrix next = x;
    for (size_t i = 0; i < n; ++i) next(i, i) = 1;
    const double change = next.MaxAbsDifference(y);
    y = next;
    if (change <= kProjectionsSettled) break;
  }
  // The limit is semidefinite to rounding; a floor on its eigenvalues makes it definite.
  return UnitDiagonal(WithEigenvaluesAtLeast(SymmetricEigensystem(y), floor));
}

}  // namespace quorv
