// How far a family's computed CDF falls where it should rise: the measurement
// a stated CDFNoise rests on. For each specification it scans the support on
// an even grid, a window of a millionth either side of each given point (where
// the CDF changes form) and runs of neighbouring doubles there, and prints the
// largest fall v(x) - min over y > x of v(y), and the largest such fall divided
// by the smaller tail min(v, 1 - v) at x. Run by hand:
//   cdf_noise_measure 'ExGaussian(0,1,10)' [POINT ...] [-- SPEC [POINT ...] ...]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/generic_rv.h"
#include "framework/quorv_state.h"
#include "language/builder.h"

namespace {

/// The largest falls seen, absolute and over the smaller tail.
struct Falls {
  double absolute = 0;
  double relative = 0;
  double absoluteAt = 0;
  double relativeAt = 0;

  void Take(const Falls& other) {
    if (other.absolute > absolute) {
      absolute = other.absolute;
      absoluteAt = other.absoluteAt;
    }
    if (other.relative > relative) {
      relative = other.relative;
      relativeAt = other.relativeAt;
    }
  }
};

/// The falls over the points xs, which rise.
Falls FallsOver(quorv::GenericRV& rv, const std::vector<double>& xs) {
  Falls falls;
  double lowestAbove = std::numeric_limits<double>::infinity();
  for (size_t i = xs.size(); i-- > 0;) {
    double v = rv.CDF(xs[i]);
    double fall = v - lowestAbove;
    if (fall > 0) {
      double tail = std::min(v, 1 - v);
      if (fall > falls.absolute) {
        falls.absolute = fall;
        falls.absoluteAt = xs[i];
      }
      if (tail > 0 && fall / tail > falls.relative) {
        falls.relative = fall / tail;
        falls.relativeAt = xs[i];
      }
    }
    lowestAbove = std::min(lowestAbove, v);
  }
  return falls;
}

std::vector<double> EvenGrid(double a, double b, int n) {
  std::vector<double> xs;
  for (int i = 0; i <= n; ++i) xs.push_back(a + (b - a) * i / n);
  return xs;
}

std::vector<double> NeighbouringDoubles(double centre, int n) {
  std::vector<double> xs;
  double x = centre;
  for (int i = 0; i < n; ++i) x = std::nextafter(x, -std::numeric_limits<double>::infinity());
  for (int i = 0; i < 2 * n; ++i, x = std::nextafter(x, std::numeric_limits<double>::infinity())) xs.push_back(x);
  return xs;
}

void Measure(const std::string& spec, const std::vector<double>& points) {
  std::unique_ptr<quorv::GenericRV> rv = quorv::DistributionFromText(spec);
  if (!rv || !rv->Initialized) {
    std::printf("%s: not a distribution\n", spec.c_str());
    return;
  }
  Falls falls = FallsOver(*rv, EvenGrid(rv->Min, rv->Max, 1000000));
  for (double p : points) {
    falls.Take(FallsOver(*rv, EvenGrid(p - 1e-6 * std::max(1.0, std::fabs(p)), p + 1e-6 * std::max(1.0, std::fabs(p)), 200000)));
    falls.Take(FallsOver(*rv, NeighbouringDoubles(p, 20000)));
  }
  std::printf("%s: fall %.3g at %.17g, over the tail %.3g at %.17g (stated %.3g + %.3g s)\n", spec.c_str(),
              falls.absolute, falls.absoluteAt, falls.relative, falls.relativeAt, rv->CDFNoise.Absolute,
              rv->CDFNoise.Relative);
}

}  // namespace

int main(int argc, char** argv) {
  quorv::StartQuorvWithDefaultSeeds();
  std::string spec;
  std::vector<double> points;
  for (int i = 1; i <= argc; ++i) {
    if (i == argc || std::string(argv[i]) == "--") {
      if (!spec.empty()) Measure(spec, points);
      spec.clear();
      points.clear();
    } else if (spec.empty()) {
      spec = argv[i];
    } else {
      points.push_back(std::strtod(argv[i], nullptr));
    }
  }
  return 0;
}
