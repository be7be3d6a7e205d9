// The families' measured accuracy against outside references: reads the
// table bench/accuracy/references.py writes (scipy and mpmath values) and
// prints, per family, the largest CDF error, the largest quantile miss in
// probability (|F(q) - p| through the family's own CDF, whose error is the
// first column; for a discrete family 1 where a value differs) over the p
// between the CDF at Min and at Max, and where it is, the probability beyond
// the bounds (continuous families; their quantiles are the bounds), the largest error of the
// quantile in x read through the reference density over all p, and the
// errors of the mean (relative to the larger of |mean| and the SD) and of the
// SD (relative). Run by hand:
//   accuracy_measure bench/accuracy/references.tsv
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "framework/generic_rv.h"
#include "framework/quorv_state.h"
#include "language/builder.h"

namespace {

/// One reference row: the family, what is compared, its argument, the value
/// and (quantiles) the density there, 0 for a discrete family.
struct Reference {
  std::string spec;
  std::string kind;
  double argument = 0;
  double value = 0;
  double density = 0;
};

/// The largest errors of one family.
struct Worst {
  double cdf = 0;
  double quantile = 0;  // in probability; for a discrete family 1 when a value differs
  double quantileAt = 0;
  double beyondBounds = 0;  // max(F(Min), 1 - F(Max))
  double quantileInX = 0;  // |q - reference| times the reference density
  double mean = 0;
  double meanReference = 0;
  double sd = 0;
  double sdReference = 0;
};

std::vector<Reference> ReadReferences(const char* path) {
  std::vector<Reference> rows;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Reference r;
    std::string argument, value, density;
    if (!std::getline(fields, r.spec, '\t') || !std::getline(fields, r.kind, '\t') ||
        !std::getline(fields, argument, '\t') || !std::getline(fields, value, '\t') ||
        !std::getline(fields, density, '\t')) {
      continue;
    }
    r.argument = std::stod(argument);
    r.value = std::stod(value);
    r.density = std::stod(density);
    rows.push_back(r);
  }
  return rows;
}

double RelativeError(double value, double reference) {
  return std::fabs(value - reference) / std::max(std::fabs(reference), 1e-300);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s references.tsv\n", argv[0]);
    return 2;
  }
  quorv::StartQuorvWithDefaultSeeds();
  std::vector<std::string> order;
  std::map<std::string, Worst> worst;
  std::map<std::string, std::unique_ptr<quorv::GenericRV>> objects;
  for (const Reference& r : ReadReferences(argv[1])) {
    auto& rv = objects[r.spec];
    if (!rv) {
      rv = quorv::DistributionFromText(r.spec);
      order.push_back(r.spec);
    }
    if (!rv || !rv->Initialized) continue;
    Worst& w = worst[r.spec];
    if (r.kind == "cdf") {
      w.cdf = std::max(w.cdf, std::fabs(rv->CDF(r.argument) - r.value));
    } else if (r.kind == "ppf") {
      double q = rv->InverseCDF(r.argument);
      double below = rv->CDF(rv->Min);
      double above = 1 - rv->CDF(rv->Max);
      w.beyondBounds = std::max({w.beyondBounds, below, above});
      w.quantileInX = std::max(w.quantileInX, std::fabs(q - r.value) * r.density);
      bool inside = r.density == 0 || (r.argument > below && r.argument < 1 - above);
      double miss = r.density > 0 ? std::fabs(rv->CDF(q) - r.argument) : (q == r.value ? 0 : 1);
      if (inside && miss > w.quantile) {
        w.quantile = miss;
        w.quantileAt = r.argument;
      }
    } else if (r.kind == "mean") {
      w.mean = rv->Mean();
      w.meanReference = r.value;
    } else if (r.kind == "sd") {
      w.sd = RelativeError(rv->SD(), r.value);
      w.sdReference = r.value;
    }
  }
  std::printf("%-48s %9s %9s %9s %9s %9s %9s %9s\n", "family", "CDF", "quantile", "at p", "beyond", "in x", "mean",
              "SD");
  for (const std::string& spec : order) {
    if (!objects[spec] || !objects[spec]->Initialized) {
      std::printf("%-48s refused\n", spec.c_str());
      continue;
    }
    const Worst& w = worst[spec];
    double meanError = std::fabs(w.mean - w.meanReference) / std::max(std::fabs(w.meanReference), w.sdReference);
    std::printf("%-48s %9.2g %9.2g %9.2g %9.2g %9.2g %9.2g %9.2g\n", spec.c_str(), w.cdf, w.quantile, w.quantileAt,
                w.beyondBounds, w.quantileInX, meanError, w.sd);
  }
  return 0;
}
