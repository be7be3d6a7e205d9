// The distribution functions: a specification built once into the library's
// object, which an external pointer keeps for R, and its density, CDF,
// quantiles, draws and moments, vectorised over their first argument.
#include <Rcpp.h>

#include <cmath>
#include <memory>
#include <string>

#include "framework/generic_rv.h"
#include "language/builder.h"
#include "library_call.h"

namespace {

using quorv::GenericRV;
using quorv_r::CallLibrary;
using quorv_r::CallOutcome;
using quorv_r::WithOutcome;

using DistributionPointer = Rcpp::XPtr<GenericRV>;

GenericRV& Distribution(SEXP pointer) {
  DistributionPointer distribution(pointer);
  if (distribution.get() == nullptr) Rcpp::stop("the distribution's object is gone");
  return *distribution;
}

/// Applies `value` to each element of `x`; NA and NaN stay themselves, as in
/// R's own d/p/q functions. The result keeps the attributes of `x`.
template <typename Value>
SEXP EachElement(const Rcpp::NumericVector& x, Value value) {
  Rcpp::NumericVector result(x.size());
  const CallOutcome outcome = CallLibrary([&] {
    for (R_xlen_t i = 0; i < x.size(); ++i) result[i] = std::isnan(x[i]) ? x[i] : value(x[i]);
  });
  SHALLOW_DUPLICATE_ATTRIB(result, x);
  return WithOutcome(result, outcome);
}

}  // namespace

/// The object of a specification; a refused one is an error with the texts
/// of the library's warnings that said why.
// [[Rcpp::export(.dist_build)]]
SEXP DistBuild(std::string text) {
  quorv::BuildResult built;
  CallOutcome outcome = CallLibrary([&] { built = quorv::BuildDistribution(text); });
  if (built.Object == nullptr) {
    if (outcome.Error.empty()) {
      outcome.Error = built.Refusal;
      while (!outcome.Error.empty() && outcome.Error.back() == '\n') outcome.Error.pop_back();
    }
    if (outcome.Error.empty()) outcome.Error = "The specification was refused: " + text;
    outcome.Warnings.clear();
    return WithOutcome(Rcpp::LogicalVector::create(NA_LOGICAL), outcome);
  }
  const std::string name = built.Object->Name;
  const bool discrete = built.Object->Continuous == quorv::kDiscrete;
  DistributionPointer pointer(built.Object.release(), true);
  pointer.attr("name") = name;
  pointer.attr("discrete") = discrete;
  return WithOutcome(pointer, outcome);
}

// [[Rcpp::export(.dist_live)]]
bool DistLive(SEXP pointer) {
  return TYPEOF(pointer) == EXTPTRSXP && R_ExternalPtrAddr(pointer) != nullptr;
}

// [[Rcpp::export(.dist_density)]]
SEXP DistDensity(SEXP pointer, Rcpp::NumericVector x) {
  GenericRV& distribution = Distribution(pointer);
  return EachElement(x, [&](double v) { return static_cast<double>(distribution.PDF(v)); });
}

// [[Rcpp::export(.dist_cdf)]]
SEXP DistCdf(SEXP pointer, Rcpp::NumericVector q, bool lowerTail) {
  GenericRV& distribution = Distribution(pointer);
  return EachElement(q, [&](double v) {
    const double below = distribution.CDF(v);
    return lowerTail ? below : 1 - below;
  });
}

// [[Rcpp::export(.dist_quantile)]]
SEXP DistQuantile(SEXP pointer, Rcpp::NumericVector p, bool lowerTail) {
  GenericRV& distribution = Distribution(pointer);
  return EachElement(p, [&](double v) {
    if (v < 0 || v > 1) return R_NaN;
    return distribution.InverseCDF(lowerTail ? v : 1 - v);
  });
}

// [[Rcpp::export(.dist_random)]]
SEXP DistRandom(SEXP pointer, R_xlen_t n) {
  GenericRV& distribution = Distribution(pointer);
  Rcpp::NumericVector draws(n);
  const CallOutcome outcome = CallLibrary([&] {
    for (R_xlen_t i = 0; i < n; ++i) draws[i] = distribution.Random();
  });
  return WithOutcome(draws, outcome);
}

/// The moments and the median by the library's names for them, in the
/// order asked for; each is computed only when asked, so that a mean does
/// not bring the warnings of a variance that does not exist.
// [[Rcpp::export(.dist_moments)]]
SEXP DistMoments(SEXP pointer, std::vector<std::string> which) {
  GenericRV& distribution = Distribution(pointer);
  Rcpp::NumericVector moments(which.size());
  const CallOutcome outcome = CallLibrary([&] {
    for (size_t i = 0; i < which.size(); ++i) {
      const std::string& name = which[i];
      double value = R_NaN;
      if (name == "mean") value = distribution.Mean();
      else if (name == "variance") value = distribution.Variance();
      else if (name == "sd") value = distribution.SD();
      else if (name == "skewness") value = distribution.Skewness();
      else if (name == "rel_skewness") value = distribution.RelSkewness();
      else if (name == "kurtosis") value = distribution.Kurtosis();
      else if (name == "median") value = distribution.Median();
      moments[static_cast<R_xlen_t>(i)] = value;
    }
  });
  moments.names() = Rcpp::wrap(which);
  return WithOutcome(moments, outcome);
}
