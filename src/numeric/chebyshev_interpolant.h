// Polynomial interpolation on the Chebyshev points of the first kind, in the
// barycentric form (Berrut and Trefethen, SIAM Review 46, 2004).
#pragma once

#include <array>
#include <cstddef>

namespace quorv {

/// Points of one interpolating polynomial (degree 11).
inline constexpr size_t kChebyshevPoints = 12;

/// The points on [-1, 1] and their barycentric weights.
struct ChebyshevRule {
  std::array<double, kChebyshevPoints> Node{};
  std::array<double, kChebyshevPoints> Weight{};
};

/// The first-kind points cos((2j + 1)pi / 2n) and weights (-1)^j sin((2j + 1)pi / 2n).
const ChebyshevRule& Chebyshev();

/// The point of the rule's node j on [a, b].
double ChebyshevNodeOn(size_t j, double a, double b);

/// The interpolating polynomial of values (at the rule's points on [a, b]) at x.
double ChebyshevInterpolate(const std::array<double, kChebyshevPoints>& values, double a, double b, double x);

}  // namespace quorv
