// A table of one operation over one bracket, from which the exact inverse
// takes its first guess of a root.
#pragma once

#include <functional>
#include <vector>

namespace quorv {

/// Points (x, v) of an operation on [lo, hi], dense where v changes fast. Its
/// values serve only as guesses: a guess never decides a result.
class InverseGuide {
 public:
  using Operation = std::function<double(double)>;

  /// Tabulates `operation` inside (lo, hi): 64 equal cells, each halved again
  /// while v changes by more than 1/256 of its whole rise across it (or, for
  /// a probability, its tail probability by more than a factor 2) and it is
  /// wider than `finestWidth`. Values that fall back (rounding) are held at
  /// the last high. False when a value is not a number, nothing rises, or
  /// the bracket is too narrow to set the ends in or too wide for its width
  /// to be a double.
  bool Build(const Operation& operation, double lo, double hi, double finestWidth, bool probability);

  /// A guess of the point where the operation reaches `target`: inverse
  /// cubic interpolation on the four nodes around it, clamped to their cell.
  double Guess(double target) const;

  /// The largest |v| over the bracket.
  double Magnitude() const { return magnitude_; }

 private:
  /// Halves (xa, xb) while NeedsSplit, at most kMaxDepth times below a first cell.
  void Refine(const Operation& operation, double xa, double va, double xb, double vb, int depth);
  bool NeedsSplit(double xa, double va, double xb, double vb) const;
  /// First node whose value reaches target; the node count when none does.
  size_t FirstReaching(double target) const;

  std::vector<double> xs_;
  std::vector<double> vs_;
  double maxStep_ = 0;
  double finestWidth_ = 0;
  double magnitude_ = 0;
  bool probability_ = false;
};

}  // namespace quorv
