// The bisection that defines AnyInverse's result, and a search that returns
// the very same double for a fraction of the evaluations.
#pragma once

#include <cmath>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/function_code.h"
#include "framework/generic_rv.h"
#include "framework/inverse_guide.h"
#include "framework/probability_span.h"
#include "numeric/midpoint.h"
#include "numeric/monotone_noise.h"

namespace quorv {

/// The halving of AnyInverse over [lo, hi]: it keeps the upper half whenever
/// `reaches(mid)` (the operation at mid is at or over the target) and stops
/// when the bracket is no wider than `tolerance`. The answers at the midpoints
/// it visits fix the bracket it ends with, however they are obtained.
template <typename Reaches>
HalvedBracket HalveBracket(double lo, double hi, double tolerance, Reaches&& reaches) {
  double mid = Midpoint(lo, hi);
  while (std::fabs(hi - lo) > tolerance) {
    // Selects rather than branches: the answers are as good as random.
    bool up = reaches(mid);
    hi = up ? mid : hi;
    lo = up ? lo : mid;
    mid = Midpoint(lo, hi);
    // A bracket narrower than the spacing of doubles cannot shrink further.
    if (mid == lo || mid == hi) break;
  }
  return {lo, hi, mid};
}

/// The search state one object keeps for its inverses: a guide table of the
/// bracket it is asked about again and again. Until a bracket has its guide,
/// its inverses are the plain bisection.
///
/// Many threads may search one object at once: a guide, once made, is never
/// changed, and each search keeps what it learns to itself. The bracket that
/// has its guide is published for reading without the lock, so that searches
/// on many cores do not queue for it; every guide made is kept until Forget
/// (or the object's end), since a search may still be reading one that a
/// new bracket replaced. The call that
/// completes a bracket's count builds its guide without holding the lock
/// (building evaluates the operation, which may search again); the others
/// bisect meanwhile, which returns the same double.
///
/// Method (certified replay of the bisection): guess the root from the guide;
/// walk the bisection's path, answering each midpoint from what is known and
/// guessing the rest from the estimate; evaluate the two guessed midpoints
/// that bound the walk's last interval; repeat with a secant estimate until
/// no answer on the path is a guess. Where the noise band around the root
/// spans several halvings, two probes just outside it certify its ends and
/// the midpoints inside are evaluated. A value under the target by more than
/// the noise margin answers for every point below it, one over by as much for
/// every point above: the operation is within its MonotoneNoise of a
/// non-decreasing function, so those answers are the bisection's own. What
/// nothing answers is evaluated, so a bad guess, a NaN or a flat stretch costs
/// evaluations, never a different result; only an operation rougher than the
/// noise it states could be answered wrongly.
class ExactInverse {
 public:
  ExactInverse() = default;
  ExactInverse(const ExactInverse&) = delete;
  ExactInverse& operator=(const ExactInverse&) = delete;

  /// The double GenericRV::BisectionInverse returns for the same arguments,
  /// for an operation within `noise` of a non-decreasing function. A CDF's
  /// bracket then keeps halving while it holds more than `span` of probability.
  double Find(GenericRV& rv, FunctionCode code, double target, double lo, double hi, double tolerance,
              double span, MonotoneNoise noise);

  /// Forgets the guide (the object's parameters changed); called by Init,
  /// when no other thread uses the object.
  void Forget();

  /// Evaluations of the operation in the certified calls so far (guides included).
  int64_t Evaluations() const { return evaluations_.load(std::memory_order_relaxed); }

 private:
  /// The guide for this bracket, or nullptr while the bracket is new, its
  /// guide is being built, or the operation could not be tabulated.
  const InverseGuide* GuideFor(GenericRV& rv, FunctionCode code, double lo, double hi,
                                               double tolerance);
  double Evaluate(GenericRV& rv, FunctionCode code, double x);

  std::mutex mutex_;  // guards the bracket, its count and its guide
  std::shared_ptr<const InverseGuide> guide_;
  FunctionCode guideCode_ = FunctionCode::UNSPECIFIED;
  double guideLo_ = 0;
  double guideHi_ = 0;
  int callsOnBracket_ = 0;
  /// A guide with the bracket it was made for, never changed once published.
  struct PublishedGuide {
    FunctionCode Code;
    double Lo;
    double Hi;
    std::shared_ptr<const InverseGuide> Guide;
  };
  std::atomic<const PublishedGuide*> published_ = nullptr;  // the current bracket's, read without the lock
  std::vector<std::unique_ptr<const PublishedGuide>> kept_;  // every one published since Forget
  // On a line of its own, away from what every search reads.
  alignas(64) std::atomic<int64_t> evaluations_ = 0;
};

}  // namespace quorv
