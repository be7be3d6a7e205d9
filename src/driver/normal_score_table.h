// A marginal's quantile map in normal scores, g(z) = InverseCDF(Phi(z)), held
// as piecewise polynomials so that the exact correlation integrals can be
// taken without calling InverseCDF again.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "framework/generic_rv.h"
#include "numeric/chebyshev_interpolant.h"
#include "numeric/gauss_kronrod.h"

namespace duxel {

/// Where the table ends; beyond it g is taken as constant (Phi(8) still
/// differs from 1 by several units in the last place, Phi(8.3) does not).
inline constexpr double kScoreEnd = 8;

/// One piece of the map: the polynomial through its values at the Chebyshev
/// points of [A, B], or (Constant) a single value, as on an atom's step and
/// on the two unbounded ends.
struct ScorePanel {
  double A = 0, B = 0;
  bool Constant = false;
  std::array<double, quorv::kChebyshevPoints> Values{};

  double At(double z) const { return Constant ? Values[0] : quorv::ChebyshevInterpolate(Values, A, B, z); }
};

/// The map of one marginal, less its centre (a first estimate of the mean), so
/// that the moments are taken without cancellation.
class NormalScoreTable {
 public:
  /// Builds the table; the marginal's InverseCDF is called only here.
  explicit NormalScoreTable(quorv::GenericRV& rv);

  /// The panels, in increasing order, covering the whole line.
  const std::vector<ScorePanel>& Panels() const { return panels_; }
  /// The centred map's polynomial at z.
  double At(double z) const;
  /// The index of the panel that holds z.
  size_t PanelOf(double z) const;

  /// The value subtracted from the map.
  double Centre() const { return centre_; }
  /// E[P] and E[P^2] of the centred polynomial map, with their errors.
  quorv::QuadratureResult Mean() const { return mean_; }
  quorv::QuadratureResult Second() const { return second_; }
  /// The variance of the map, E[P^2] - E[P]^2.
  double Variance() const;
  /// Whether the map takes more than one value (a constant's moments keep rounding residue).
  bool Varies() const;
  /// An estimate of the L2 distance (under the normal weight) between the map
  /// and its polynomials on [-kScoreEnd, kScoreEnd], and a bound on it beyond,
  /// where the polynomials are the end values.
  double ApproximationError() const { return approximationError_; }
  double TailError() const { return tailError_; }
  /// The largest |P|: the map is monotone, so one of the end values.
  double Largest() const { return largest_; }
  /// Why the table cannot be trusted, or empty.
  const std::string& Trouble() const { return trouble_; }

 private:
  std::vector<ScorePanel> panels_;
  double centre_ = 0;
  quorv::QuadratureResult mean_, second_;
  double approximationError_ = 0, tailError_ = 0, largest_ = 0;
  std::string trouble_;
};

/// Where an unbounded end panel is cut for a quadrature: phi(12) / phi(8) is below 1e-17.
inline constexpr double kScoreQuadratureEnd = 12;

/// The finite part of a panel over which a quadrature against phi is taken.
inline double QuadratureLow(const ScorePanel& panel) { return panel.A < -kScoreEnd ? -kScoreQuadratureEnd : panel.A; }
inline double QuadratureHigh(const ScorePanel& panel) { return panel.B > kScoreEnd ? kScoreQuadratureEnd : panel.B; }

}  // namespace duxel
