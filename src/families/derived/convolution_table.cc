// The tabulated inner basis of a convolution chain: cubic Hermite
// interpolation of the CDF with the density as its slopes.
#include <algorithm>
#include <cmath>

#include "families/derived/convolution_family.h"

namespace quorv {

// Nodes sit at equal steps: a range of 0 to 8 in 4 intervals gives step 2 and nodes 0, 2, 4, 6 and
// 8. The budget counts from the evaluations already on inner's counter. On false the table may be
// partly filled and must be dropped.
bool TabulatedBasis::Build(ConvolutionRV& inner, int intervals) {
  const int64_t start = inner.IntegrandEvaluations;
  min_ = inner.Min;
  max_ = inner.Max;
  step_ = (max_ - min_) / intervals;
  cdf_.assign(static_cast<size_t>(intervals) + 1, 0);
  pdf_.assign(static_cast<size_t>(intervals) + 1, 0);
  for (int k = 0; k <= intervals; ++k) {
    // The last node takes max_ itself, because a product rounded past inner.Max would read a
    // density of 0.
    double x = k == intervals ? max_ : min_ + k * step_;
    cdf_[static_cast<size_t>(k)] = inner.TableCDF(x);
    pdf_[static_cast<size_t>(k)] = std::max(0.0, static_cast<double>(inner.TablePDF(x)));
    if (inner.IntegrandEvaluations - start > kChainTableBudget) return false;
  }
  return true;
}

// With min_ 0, step_ 2 and 4 intervals, x = 5 gives cell 2 and u 0.5, while x = 8 is held to cell
// 3 with u 1, so k + 1 stays a valid node.
size_t TabulatedBasis::Cell(double x, double& u) const {
  double position = (x - min_) / step_;
  size_t last = cdf_.size() - 2;
  size_t cell = std::min(static_cast<size_t>(std::max(0.0, std::floor(position))), last);
  u = std::clamp(position - static_cast<double>(cell), 0.0, 1.0);
  return cell;
}

double TabulatedBasis::CDF(double x) const {
  if (!(x > min_)) return 0;
  if (!(x < max_)) return 1;
  double u = 0;
  size_t k = Cell(x, u);
  double u2 = u * u;
  double u3 = u2 * u;
  // Densities are slopes per unit of x and the cubic runs in u, hence the factor step_.
  double value = (2 * u3 - 3 * u2 + 1) * cdf_[k] + (u3 - 2 * u2 + u) * step_ * pdf_[k] +
                 (3 * u2 - 2 * u3) * cdf_[k + 1] + (u3 - u2) * step_ * pdf_[k + 1];
  // The cubic may overshoot its ends by a rounding; a CDF stays between them.
  return std::clamp(value, std::min(cdf_[k], cdf_[k + 1]), std::max(cdf_[k], cdf_[k + 1]));
}

// Differentiates the cubic used by CDF, so the two agree. The slope meets the stored density at
// each node but can dip below 0 between nodes.
long double TabulatedBasis::PDF(double x) const {
  if (x < min_ || x > max_) return 0;
  double u = 0;
  size_t k = Cell(x, u);
  double u2 = u * u;
  double slope = (6 * u - 6 * u2) * (cdf_[k + 1] - cdf_[k]) / step_ + (3 * u2 - 4 * u + 1) * pdf_[k] +
                 (3 * u2 - 2 * u) * pdf_[k + 1];
  return std::max(0.0, slope);
}

}  // namespace quorv
