#include "framework/exact_inverse.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace quorv {
namespace {

constexpr int kCallsBeforeGuide = 16;       // a bracket asked about this often gets a guide
constexpr double kFinestGuideCell = 64;     // guide cells stay wider than 64 bisection tolerances
constexpr int kGuessRounds = 6;             // then the walk evaluates whatever is still unknown
constexpr size_t kMaxProbes = 2 * kGuessRounds + 16;  // more are used, not kept
constexpr double kWideBand = 2;             // a noise band this many tolerances wide is certified directly
// Twice the noise bound (once at the probe, once at the point it answers
// for), and a quarter more for the bound's own change across that noise.
constexpr double kMarginFactor = 2.5;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

/// What one search knows about the operation: the points whose value answers
/// for every midpoint beyond them, exact values at probed points, and the
/// probes nearest the root on either side for the next estimate.
class SearchKnowledge {
 public:
  SearchKnowledge(double target, MonotoneNoise noise, bool probability, double magnitude, double lo, double hi)
      : target_(target), noise_(noise), probability_(probability), magnitude_(magnitude), under_{lo, kNaN},
        reach_{hi, kNaN} {}

  /// The answer at `mid` when it is known: 1 reaches the target, 0 under it, -1 unknown.
  int Known(double mid) const {
    if (mid <= answersUnder_) return 0;
    if (mid >= answersReach_) return 1;
    for (size_t i = 0; i < count_; ++i) {
      if (probes_[i].x == mid) return probes_[i].v >= target_ ? 1 : 0;
    }
    return -1;
  }

  /// The value probed at x, when it was kept.
  bool ValueAt(double x, double& v) const {
    for (size_t i = 0; i < count_; ++i) {
      if (probes_[i].x == x) {
        v = probes_[i].v;
        return true;
      }
    }
    return false;
  }

  /// Takes the value v at x; true when it answers for the points beyond x.
  bool Record(double x, double v) {
    if (count_ < kMaxProbes) probes_[count_++] = {x, v};
    previous_ = latest_;
    latest_ = {x, v};
    double margin = kMarginFactor * Bound(v);
    if (v >= target_) {
      if (x <= reach_.x) reach_ = {x, v};
      if (!(v - target_ >= margin)) return false;
      answersReach_ = std::min(answersReach_, x);
    } else {  // a NaN is under the target, as in the bisection
      if (x >= under_.x && !std::isnan(v)) under_ = {x, v};
      if (!(target_ - v > margin)) return false;
      answersUnder_ = std::max(answersUnder_, x);
    }
    return true;
  }

  /// How far from the root the values clear the noise margin twice over, by
  /// the slope through the last two probes; NaN without a rising slope.
  double BandHalfWidth() const {
    double slope = (latest_.v - previous_.v) / (latest_.x - previous_.x);
    if (!(slope > 0)) return kNaN;
    return 2 * kMarginFactor * Bound(target_) / slope;
  }

  /// Whether every point at or below `under` is known to be under the
  /// target and every point at or above `reach` to reach it (NaN: no such point).
  bool Confirms(double under, double reach) const {
    return !(under > answersUnder_) && !(reach < answersReach_);
  }

  /// The next root estimate: the secant through the last two probes where it
  /// falls between the nearest probes on either side, else the false position
  /// between those, else their midpoint.
  double Estimate() const {
    double secant = latest_.x + (target_ - latest_.v) * (latest_.x - previous_.x) / (latest_.v - previous_.v);
    if (secant > under_.x && secant < reach_.x) return secant;  // false for a NaN
    double falsePosition = under_.x + (target_ - under_.v) * (reach_.x - under_.x) / (reach_.v - under_.v);
    if (falsePosition > under_.x && falsePosition < reach_.x) return falsePosition;
    return under_.x + (reach_.x - under_.x) / 2;
  }

 private:
  struct Probe {
    double x;
    double v;
  };

  double Bound(double v) const {
    double scale = probability_ ? std::min(std::fabs(v), std::fabs(1 - v)) : magnitude_;
    return noise_.Absolute + noise_.Relative * scale;
  }

  double target_;
  MonotoneNoise noise_;
  bool probability_;
  double magnitude_;
  double answersUnder_ = -kInfinity;  // every point at or below is under the target
  double answersReach_ = kInfinity;   // every point at or above reaches it
  std::array<Probe, kMaxProbes> probes_{};
  size_t count_ = 0;
  Probe under_;  // the highest probe under the target (lo before any)
  Probe reach_;  // the lowest probe reaching it (hi before any)
  Probe previous_{kNaN, kNaN};
  Probe latest_{kNaN, kNaN};
};

/// The second stage of a CDF's search on the bracket the replay ended with:
/// the values at its ends are those the bisection had there (the probes
/// kept, else evaluated anew, as the bisection evaluates its bracket's ends),
/// so both take the same decisions; its halvings evaluate every point.
template <typename Evaluate>
double ResolveSpan(const SearchKnowledge& known, FunctionCode code, HalvedBracket b, double target, double span,
                   Evaluate&& evaluate) {
  if (code != FunctionCode::CDF) return b.mid;
  double vLo = 0;
  double vHi = 0;
  if (!known.ValueAt(b.lo, vLo)) vLo = evaluate(b.lo);
  if (!known.ValueAt(b.hi, vHi)) vHi = evaluate(b.hi);
  return ResolveProbabilitySpan(b, vLo, vHi, target, span, evaluate);
}

}  // namespace

void ExactInverse::Forget() {
  std::lock_guard<std::mutex> lock(mutex_);
  guideLo_ = kNaN;  // no bracket compares equal to it
  published_.store(nullptr, std::memory_order_release);
  kept_.clear();
  guide_.reset();
  callsOnBracket_ = 0;
}

double ExactInverse::Evaluate(GenericRV& rv, FunctionCode code, double x) {
  // The operations with a stated noise, called as ComputeFunction calls them.
  if (code == FunctionCode::CDF) return rv.CDF(x);
  if (code == FunctionCode::InverseCDF) return rv.InverseCDF(x);
  FunctionArgs args{};
  args[0] = 1;
  args[1] = x;
  return rv.ComputeFunction(code, args);
}

const InverseGuide* ExactInverse::GuideFor(GenericRV& rv, FunctionCode code, double lo, double hi,
                                           double tolerance) {
  const PublishedGuide* published = published_.load(std::memory_order_acquire);
  if (published != nullptr && published->Code == code && published->Lo == lo && published->Hi == hi) {
    return published->Guide.get();
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (code != guideCode_ || lo != guideLo_ || hi != guideHi_) {
      guideCode_ = code;
      guideLo_ = lo;
      guideHi_ = hi;
      guide_.reset();
      callsOnBracket_ = 0;
    }
    if (callsOnBracket_ >= kCallsBeforeGuide) return guide_.get();
    // One-off inverses (an Init placing Max, a temporary object) are cheaper
    // bisected than tabulated.
    if (++callsOnBracket_ < kCallsBeforeGuide) return nullptr;
  }
  auto guide = std::make_shared<InverseGuide>();
  int64_t evaluated = 0;
  bool usable = guide->Build(
      [&](double x) {
        ++evaluated;
        return Evaluate(rv, code, x);
      },
      lo, hi, kFinestGuideCell * tolerance, code == FunctionCode::CDF);
  evaluations_.fetch_add(evaluated, std::memory_order_relaxed);
  if (!usable) return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  // A guide whose bracket was replaced meanwhile is dropped; this call bisects.
  if (code != guideCode_ || lo != guideLo_ || hi != guideHi_) return nullptr;
  guide_ = guide;
  kept_.push_back(std::make_unique<const PublishedGuide>(PublishedGuide{code, lo, hi, guide}));
  published_.store(kept_.back().get(), std::memory_order_release);
  return guide_.get();
}

double ExactInverse::Find(GenericRV& rv, FunctionCode code, double target, double lo, double hi,
                          double tolerance, double span, MonotoneNoise noise) {
  // A bracket that is empty, reversed or unbounded is left to the plain halving.
  bool searchable = !noise.Unknown() && !std::isnan(target) && hi - lo > 0 && std::isfinite(hi - lo);
  const InverseGuide* guide = searchable ? GuideFor(rv, code, lo, hi, tolerance) : nullptr;
  if (guide == nullptr) return rv.BisectionInverse(code, target, lo, hi);
  SearchKnowledge known(target, noise, code == FunctionCode::CDF, guide->Magnitude(), lo, hi);
  // Counted here and added once: a counter written at every evaluation
  // would bounce between the cores that search the object.
  struct CountOnReturn {
    std::atomic<int64_t>& total;
    int64_t count = 0;
    ~CountOnReturn() { total.fetch_add(count, std::memory_order_relaxed); }
  } evaluated{evaluations_};
  auto evaluate = [&](double x) {
    ++evaluated.count;
    return Evaluate(rv, code, x);
  };
  double estimate = guide->Guess(target);
  for (int round = 0; round < kGuessRounds; ++round) {
    // Walk the path with the unknown answers guessed from the estimate; the
    // last guesses under and over it bound the walk's final interval and
    // answer for all the other guesses once they are certified.
    double lastUnder = kNaN;
    double lastReach = kNaN;
    HalvedBracket walked = HalveBracket(lo, hi, tolerance, [&](double mid) {
      int answer = known.Known(mid);
      if (answer >= 0) return answer == 1;
      bool reaches = mid >= estimate;
      lastReach = reaches ? mid : lastReach;
      lastUnder = reaches ? lastUnder : mid;
      return reaches;
    });
    if (std::isnan(lastUnder) && std::isnan(lastReach)) {  // no answer was a guess
      return ResolveSpan(known, code, walked, target, span, evaluate);
    }
    bool heldInMargin = false;  // a guess proved right, but too near the target to answer for others
    if (!std::isnan(lastUnder)) {
      double v = evaluate(lastUnder);
      heldInMargin |= !known.Record(lastUnder, v) && v < target;
    }
    if (!std::isnan(lastReach)) {
      double v = evaluate(lastReach);
      heldInMargin |= !known.Record(lastReach, v) && v >= target;
    }
    if (known.Confirms(lastUnder, lastReach)) {  // every guess was right
      return ResolveSpan(known, code, walked, target, span, evaluate);
    }
    estimate = known.Estimate();
    double halfWidth = heldInMargin ? known.BandHalfWidth() : kNaN;
    if (halfWidth > kWideBand * tolerance) {
      // The noise band spans several of the last halvings: certify its ends
      // with two probes and evaluate the midpoints inside it.
      for (double x : {estimate - halfWidth, estimate + halfWidth}) {
        if (x > lo && x < hi && known.Known(x) < 0) known.Record(x, evaluate(x));
      }
      break;
    }
  }
  HalvedBracket walked = HalveBracket(lo, hi, tolerance, [&](double mid) {
    int answer = known.Known(mid);
    if (answer >= 0) return answer == 1;
    double v = evaluate(mid);
    known.Record(mid, v);
    return v >= target;
  });
  return ResolveSpan(known, code, walked, target, span, evaluate);
}

}  // namespace quorv
