#include "framework/inverse_guide.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "numeric/midpoint.h"

namespace quorv {
namespace {

constexpr int kFirstCells = 64;
constexpr double kStepsPerRise = 256;
constexpr double kTailRatio = 2;
constexpr size_t kMaxNodes = 4096;
constexpr double kEndInset = 1e-6;  // of the bracket: ten bisection tolerances
// Halvings below one first cell. The finest width stops a finite cell long
// before this; the bound holds where it cannot (a cell the doubles cannot
// halve, a width that is not a number).
constexpr int kMaxDepth = 64;

/// The tail probability of a probability value: the smaller of v and 1 - v.
double Tail(double v) { return std::min(v, 1 - v); }

}  // namespace

bool InverseGuide::Build(const Operation& operation, double lo, double hi, double finestWidth,
                         bool probability) {
  xs_.clear();
  vs_.clear();
  finestWidth_ = finestWidth;
  probability_ = probability;
  std::array<double, kFirstCells + 1> firstXs{};
  std::array<double, kFirstCells + 1> firstVs{};
  // The cells are laid out as fractions of the width, which (unlike a
  // multiple of it) stays a double wherever the width itself is one.
  double width = hi - lo;
  if (!std::isfinite(width)) return false;
  // The ends are set in a little: the bisection never evaluates lo or hi
  // themselves, and a family need not answer there.
  double inset = width * kEndInset;
  for (int i = 0; i <= kFirstCells; ++i) {
    firstXs[static_cast<size_t>(i)] = lo + width * (static_cast<double>(i) / kFirstCells);
  }
  firstXs.front() = lo + inset;
  firstXs.back() = hi - inset;
  if (!(firstXs.front() > lo && firstXs.back() < hi && firstXs.front() < firstXs[1])) return false;
  for (size_t i = 0; i <= kFirstCells; ++i) firstVs[i] = operation(firstXs[i]);
  maxStep_ = (firstVs.back() - firstVs.front()) / kStepsPerRise;
  if (!(maxStep_ > 0)) return false;  // nothing rises, or a NaN at an end
  xs_.push_back(firstXs[0]);
  vs_.push_back(firstVs[0]);
  for (size_t i = 0; i < kFirstCells; ++i) {
    Refine(operation, firstXs[i], firstVs[i], firstXs[i + 1], firstVs[i + 1], 0);
    xs_.push_back(firstXs[i + 1]);
    vs_.push_back(firstVs[i + 1]);
  }
  magnitude_ = 0;
  for (size_t i = 0; i < vs_.size(); ++i) {
    if (std::isnan(vs_[i])) return false;
    // A computed operation wiggles by its rounding; the guess wants a rising table.
    if (i > 0) vs_[i] = std::max(vs_[i], vs_[i - 1]);
    magnitude_ = std::max(magnitude_, std::fabs(vs_[i]));
  }
  return true;
}

bool InverseGuide::NeedsSplit(double xa, double va, double xb, double vb) const {
  if (!(xb - xa > finestWidth_) || xs_.size() >= kMaxNodes) return false;
  if (!(vb - va <= maxStep_)) return true;  // also splits around a NaN, which Build then refuses
  if (!probability_) return false;
  double tailA = Tail(va);
  double tailB = Tail(vb);
  return std::max(tailA, tailB) > kTailRatio * std::min(tailA, tailB);
}

void InverseGuide::Refine(const Operation& operation, double xa, double va, double xb, double vb, int depth) {
  if (depth >= kMaxDepth || !NeedsSplit(xa, va, xb, vb)) return;
  double xm = Midpoint(xa, xb);
  if (!(xm > xa && xm < xb)) return;  // the doubles hold nothing between the ends
  double vm = operation(xm);
  Refine(operation, xa, va, xm, vm, depth + 1);
  xs_.push_back(xm);
  vs_.push_back(vm);
  Refine(operation, xm, vm, xb, vb, depth + 1);
}

size_t InverseGuide::FirstReaching(double target) const {
  return static_cast<size_t>(std::lower_bound(vs_.begin(), vs_.end(), target) - vs_.begin());
}

double InverseGuide::Guess(double target) const {
  size_t j = FirstReaching(target);
  if (j == 0) return xs_.front();
  if (j == xs_.size()) return xs_.back();
  // Nodes j-2 .. j+1 where they exist; the cell is (j-1, j).
  size_t first = j >= 2 ? j - 2 : j - 1;
  size_t last = std::min(j + 1, xs_.size() - 1);
  for (size_t k = first; k < last; ++k) {
    if (!(vs_[k] < vs_[k + 1])) {  // a flat stretch: Lagrange would divide by 0
      first = j - 1;
      last = j;
      break;
    }
  }
  double guess = 0;
  if (vs_[j - 1] < vs_[j]) {
    // Lagrange's formula for x as a polynomial in v through the nodes.
    for (size_t k = first; k <= last; ++k) {
      double term = xs_[k];
      for (size_t m = first; m <= last; ++m) {
        if (m != k) term *= (target - vs_[m]) / (vs_[k] - vs_[m]);
      }
      guess += term;
    }
  } else {
    guess = (xs_[j - 1] + xs_[j]) / 2;
  }
  if (!(guess >= xs_[j - 1])) return xs_[j - 1];  // also catches a NaN
  return std::min(guess, xs_[j]);
}

}  // namespace quorv
