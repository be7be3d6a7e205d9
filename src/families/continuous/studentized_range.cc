#include "families/continuous/studentized_range.h"

#include <array>
#include <cmath>

#include "framework/normal_rv.h"
#include "framework/quorv_state.h"

namespace quorv {
namespace {

// Lund and Lund, Algorithm AS 190, Applied Statistics 32 (1983): probabilities
// of the studentized range.
constexpr double kStep = 0.45;     // node spacing of both integrations, before scaling
constexpr double kPCutJ = 0.00003;  // a node below this ends its side of a row
constexpr double kPCutK = 0.0001;   // two rows below this end the integration
constexpr int kJMin = 3;            // nodes always taken on the first side of the first rows
constexpr int kJMax = 15;           // nodes on each side of the error-estimate integration
constexpr int kKMin = 7;            // rows always taken in the normal integration
constexpr int kKMax = 15;           // rows on each side of the normal integration
constexpr double kCv1 = 0.193064705;  // ln-scale chi density constant for v = 1
constexpr double kCv2 = 0.293525326;  // ... and for v = 2
// The series for the same constant at larger v (1/sqrt(2 pi) times the
// Stirling correction of Gamma(v/2)).
constexpr double kCvSeries0 = 0.318309886;
constexpr double kCvSeries1 = -0.00268132716;
constexpr double kCvSeries2 = 0.00347222222;
constexpr double kCvSeries3 = 0.0833333333;

// The published routine replaces the integration over the error estimate by
// its infinite-df limit above 120 degrees of freedom. That limit is off by
// about 0.85/df (7e-3 at df 121, still 8.5e-4 at 1000), far beyond the
// routine's own error, while the integration holds its accuracy at every df;
// so it runs at every df here.

/// P(Z > x) of the standard normal, as one minus its distribution function.
double UpperTail(double x) { return 1 - StdNormal().CDF(x); }

/// ln of the constant weight of every node: the chi density's normalisation
/// times the two spacings and r.
double LogNodeWeight(double v, double r, double g, double h) {
  double halfv = v / 2;
  double c = 0;
  if (v == 1) {
    c = kCv1;
  } else if (v == 2) {
    c = kCv2;
  } else {
    c = std::sqrt(halfv) * kCvSeries0 /
        (1 + ((kCvSeries1 / halfv + kCvSeries2) / halfv + kCvSeries3) / halfv);
  }
  return std::log(c * r * g * h);
}

/// One evaluation's integrand: the constants for (q, v, r) and the nodes of
/// the error-estimate integration, computed when a row first reaches them and
/// shared by the later rows.
class RangeIntegrand {
 public:
  /// g is the spacing of the normal integration.
  RangeIntegrand(double q, double v, double r, double g)
      : q_(q),
        v_(v),
        r1_(r - 1),
        h_(kStep / std::exp(0.5 * std::log(v))),
        s_(LogNodeWeight(v, r, g, h_)) {}

  /// The sum of row k, at the normal abscissa gk, over the nodes of both sides.
  double Row(int k, double gk) {
    const double w0 = s_ - gk * gk / 2;
    const double pz = UpperTail(gk);
    double pk = Term(w0, 0, UpperTail(gk - q_) - pz);
    for (int side = 0; side < 2; ++side) {
      for (int j = 1; j <= kJMax; ++j) {
        const size_t jj = static_cast<size_t>(j + side * kJMax);
        if (scaledRange_[jj] <= 0) ComputeNode(jj, (side == 0 ? h_ : -h_) * j);
        const double pj = Term(w0, logDensity_[jj], UpperTail(gk - scaledRange_[jj]) - pz);
        pk += pj;
        if (pj <= kPCutJ && (static_cast<int>(jj) > kJMin || k > kKMin)) break;
      }
    }
    return pk;
  }

 private:
  /// exp(w0 + w + (r - 1) ln x), or 0 where the normal interval x is empty.
  double Term(double w0, double w, double x) const { return x > 0 ? std::exp(w0 + w + r1_ * std::log(x)) : 0; }

  void ComputeNode(size_t jj, double hj) {
    const double e = std::exp(hj);
    scaledRange_[jj] = q_ * e;
    logDensity_[jj] = v_ * (hj + 0.5 - e * e / 2);
  }

  const double q_;
  const double v_;
  const double r1_;
  const double h_;
  const double s_;
  // Node j of the upper side at index j, of the lower side at 15 + j; a scaled
  // range of 0 (q > 0) marks a node not yet computed.
  std::array<double, 2 * kJMax + 1> scaledRange_{};  // q e^(h j)
  std::array<double, 2 * kJMax + 1> logDensity_{};   // v (h j + 1/2 - e^(2 h j) / 2)
};

}  // namespace

double StudentizedRangeProbability(double q, double v, double r) {
  if (q <= 0) return 0;
  const double g = kStep / std::exp(0.2 * std::log(r));
  const double gmid = 0.5 * std::log(r);
  RangeIntegrand integrand(q, v, r, g);
  double result = 0;
  double pk1 = 1;  // the previous row's sum
  double pk2 = 1;  // the one before it
  double gstep = g;
  for (int k = 1; k <= kKMax; ++k) {
    gstep -= g;
    // Row k at gmid + (k - 1) g, then (from k = 2 on) at gmid - (k - 1) g.
    do {
      gstep = -gstep;
      const double pk = pk2 <= kPCutK && k > kKMin ? 0 : integrand.Row(k, gmid + gstep);
      result += pk;
      if (k > kKMin && pk <= kPCutK && pk1 <= kPCutK) return result;
      pk2 = pk1;
      pk1 = pk;
    } while (gstep > 0);
  }
  return result;
}

}  // namespace quorv
