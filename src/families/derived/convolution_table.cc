// The tabulated inner basis of a convolution chain: cubic Hermite
// interpolation of the CDF with the density as its slopes.
#include <algorithm>
#include <cmath>

#include "families/derived/convolution_family.h"

namespace quorv {

namespace {

double NodeCDF(ConvolutionRV& inner, NodeIntegrals integrals, double x) {
  return integrals == NodeIntegrals::Fine ? inner.TableCDF(x) : inner.IntegralCDF(x);
}

long double NodePDF(ConvolutionRV& inner, NodeIntegrals integrals, double x) {
  return integrals == NodeIntegrals::Fine ? inner.TablePDF(x) : inner.IntegralPDF(x);
}

}  // namespace

bool TabulatedBasis::Build(ConvolutionRV& inner, int intervals, NodeIntegrals integrals, int64_t budget) {
  const int64_t start = inner.IntegrandEvaluations;
  min_ = inner.Min;
  max_ = inner.Max;
  step_ = (max_ - min_) / intervals;
  cdf_.assign(static_cast<size_t>(intervals) + 1, 0);
  pdf_.assign(static_cast<size_t>(intervals) + 1, 0);
  for (int k = 0; k <= intervals; ++k) {
    double x = k == intervals ? max_ : min_ + k * step_;
    cdf_[static_cast<size_t>(k)] = NodeCDF(inner, integrals, x);
    pdf_[static_cast<size_t>(k)] = std::max(0.0, static_cast<double>(NodePDF(inner, integrals, x)));
    if (inner.IntegrandEvaluations - start > budget) return false;
  }
  return true;
}

std::vector<bool> TabulatedBasis::CertifiedCells(ConvolutionRV& inner, double tolerance, int64_t budget) const {
  const int64_t start = inner.IntegrandEvaluations;
  std::vector<bool> certified(cdf_.size() - 1);
  for (size_t k = 0; k < certified.size(); ++k) {
    double x = min_ + (static_cast<double>(k) + 0.5) * step_;
    // The value alone can agree by chance in a cell far too wide for the
    // cubic (a heavy tail's grid); the density must agree with its slope too,
    // so closely that the slope's error across the cell stays within tolerance.
    certified[k] = std::fabs(CDF(x) - inner.TableCDF(x)) <= tolerance &&
                   std::fabs(static_cast<double>(PDF(x) - inner.TablePDF(x))) * step_ <= tolerance;
    if (inner.IntegrandEvaluations - start > budget) return {};
  }
  return certified;
}

void TabulatedBasis::Clear() {
  cdf_.clear();
  pdf_.clear();
}

size_t TabulatedBasis::CellOf(double x) const {
  double u = 0;
  return Cell(x, u);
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
