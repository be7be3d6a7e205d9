#include "families/derived/cdf_moments.h"

#include <cmath>

#include "numeric/func_obj.h"

namespace quorv {
namespace {

// Adaptive Simpson (Lyness, "Notes on the adaptive Simpson quadrature
// routine", J. ACM 16, 1969) on 16 starting panels, to an absolute 1e-13 of
// the support's width to the power: the library's Romberg to 1e-7 left the
// standard deviation of OrderIID(2500,5000,Uniform(0,1)) 0.5% off, and
// Romberg does not converge at all on a CDF with a jump (a constant basis),
// where the halving closes in on the jump instead.
constexpr int kPanels = 16;
constexpr double kRelTolerance = 1e-13;
constexpr int kMaxDepth = 50;

/// power (x - center)^(power - 1) times 1 - F(x) (above) or F(x) (below).
class CentredTailIntegrand : public FuncObj {
 public:
  CentredTailIntegrand(GenericRV& rv, double center, int power, bool above)
      : rv_(rv), center_(center), power_(power), above_(above) {}
  double Eval(double x) override {
    double f = rv_.CDF(x);
    double tail = above_ ? 1 - f : f;
    return power_ * std::pow(x - center_, power_ - 1) * tail;
  }

 private:
  GenericRV& rv_;
  double center_;
  int power_;
  bool above_;
};

struct SimpsonPanel {
  double a, b;
  double fa, fm, fb;
  long double whole;
};

SimpsonPanel MakePanel(FuncObj& f, double a, double b, double fa, double fb) {
  double m = a + 0.5 * (b - a);
  double fm = f.Eval(m);
  return {a, b, fa, fm, fb, (static_cast<long double>(b) - a) / 6 * (fa + 4.0L * fm + fb)};
}

long double AdaptiveSimpson(FuncObj& f, const SimpsonPanel& p, long double tolerance, int depth) {
  double m = p.a + 0.5 * (p.b - p.a);
  SimpsonPanel left = MakePanel(f, p.a, m, p.fa, p.fm);
  SimpsonPanel right = MakePanel(f, m, p.b, p.fm, p.fb);
  long double delta = left.whole + right.whole - p.whole;
  // A panel one rounding wide around a jump splits no further.
  bool unsplittable = !(p.a < m && m < p.b);
  if (depth <= 0 || unsplittable || std::fabs(delta) <= 15 * tolerance) {
    return left.whole + right.whole + delta / 15;
  }
  return AdaptiveSimpson(f, left, tolerance / 2, depth - 1) + AdaptiveSimpson(f, right, tolerance / 2, depth - 1);
}

long double PanelledIntegral(double lo, double hi, FuncObj& f, long double tolerance) {
  long double sum = 0;
  if (!(lo < hi)) return 0;
  double width = (hi - lo) / kPanels;
  double fa = f.Eval(lo);
  for (int i = 0; i < kPanels; ++i) {
    double a = lo + i * width;
    double b = i + 1 == kPanels ? hi : lo + (i + 1) * width;
    double fb = f.Eval(b);
    sum += AdaptiveSimpson(f, MakePanel(f, a, b, fa, fb), tolerance / kPanels, kMaxDepth);
    fa = fb;
  }
  return sum;
}

}  // namespace

double CDFCentredMoment(GenericRV& rv, double center, int power) {
  if (power == 0) return 1;
  // (x - c)^k = (Min - c)^k + the integral from Min to x of k (t - c)^(k-1);
  // split at c, E over the two tails.
  CentredTailIntegrand above(rv, center, power, true);
  CentredTailIntegrand below(rv, center, power, false);
  double c = std::fmin(std::fmax(center, rv.Min), rv.Max);
  long double tolerance = kRelTolerance * std::pow(static_cast<long double>(rv.Max) - rv.Min, power);
  long double sum = PanelledIntegral(c, rv.Max, above, tolerance) - PanelledIntegral(rv.Min, c, below, tolerance);
  if (c != center) sum += std::pow(c - center, power);
  return static_cast<double>(sum);
}

double CDFMean(GenericRV& rv) {
  double middle = rv.Min + 0.5 * (rv.Max - rv.Min);
  return middle + CDFCentredMoment(rv, middle, 1);
}

double CDFRawMoment(GenericRV& rv, int power) {
  double mean = CDFMean(rv);
  if (power == 1) return mean;
  long double sum = 0;
  long double binomial = 1;  // C(power, j), j from power down
  for (int j = power; j >= 0; --j) {
    long double centred = j == 0 ? 1.0L : j == 1 ? 0.0L : CDFCentredMoment(rv, mean, j);
    sum += binomial * centred * std::pow(static_cast<long double>(mean), power - j);
    binomial = binomial * j / (power - j + 1);
  }
  return static_cast<double>(sum);
}

}  // namespace quorv
