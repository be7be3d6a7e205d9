#include "driver/atom_cells.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace duxel {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

/// Probabilities probed for the atoms of a mixed marginal: an atom holding
/// more than 2/kAtomProbes of the mass answers two neighbouring probes with
/// (nearly) the same quantile. A smaller atom stays inside its continuous
/// bin, whose probability still counts it, so the test stays sound.
constexpr int kAtomProbes = 1000;

/// Quantiles this close (relative to the support's span) are one candidate atom.
constexpr double kSameQuantile = 1e-6;

/// A rise of the CDF at a single point larger than this is an atom; the
/// continuous parts rise by about their density times 1e-16 there.
constexpr double kAtomJump = 1e-9;

/// The most equal-probability bins over a mixed marginal's continuous part,
/// as for a continuous marginal.
constexpr int kMaxContinuousBins = 100;

double Below(double x) { return std::nextafter(x, -kInfinity); }

struct Atom {
  double value, mass;
};

/// The smallest x in [lo, hi] with CDF(x) >= p, by bisection to adjacent
/// doubles: where the CDF jumps, the atom itself, which a quantile that stops
/// at a resolution in x only comes near.
double JumpPoint(quorv::GenericRV& marginal, double p, double lo, double hi) {
  for (int step = 0; step < 2100; ++step) {
    const double middle = lo + (hi - lo) / 2;
    if (middle <= lo || middle >= hi) break;
    if (marginal.CDF(middle) < p) {
      lo = middle;
    } else {
      hi = middle;
    }
  }
  return hi;
}

std::vector<Atom> AtomsOf(quorv::GenericRV& marginal) {
  const double lo = marginal.Minimum(), hi = marginal.Maximum();
  const double near = kSameQuantile * (hi - lo);
  std::vector<Atom> atoms;
  double previous = marginal.InverseCDF(1.0 / kAtomProbes);
  for (int i = 2; i < kAtomProbes; ++i) {
    const double p = i * 1.0 / kAtomProbes;
    const double q = marginal.InverseCDF(p);
    if (std::fabs(q - previous) <= near && (atoms.empty() || atoms.back().value < q - near)) {
      const double x = JumpPoint(marginal, p, std::max(lo, q - 2 * near), std::min(hi, q + 2 * near));
      const double mass = marginal.CDF(x) - marginal.CDF(Below(x));
      if (mass > kAtomJump && (atoms.empty() || atoms.back().value < x)) atoms.push_back({x, mass});
    }
    previous = q;
  }
  return atoms;
}

/// The continuous part's CDF: the whole CDF less the atoms at or below x.
double ContinuousCDF(quorv::GenericRV& marginal, const std::vector<Atom>& atoms, double x) {
  double f = marginal.CDF(x);
  for (const Atom& atom : atoms) {
    if (atom.value <= x) f -= atom.mass;
  }
  return f;
}

/// The x in [lo, hi] at which the continuous part reaches `target`, by bisection to adjacent doubles.
double ContinuousQuantile(quorv::GenericRV& marginal, const std::vector<Atom>& atoms, double target, double lo,
                          double hi) {
  for (int step = 0; step < 2100; ++step) {
    const double middle = lo + (hi - lo) / 2;
    if (middle <= lo || middle >= hi) break;
    if (ContinuousCDF(marginal, atoms, middle) < target) {
      lo = middle;
    } else {
      hi = middle;
    }
  }
  return hi;
}

}  // namespace

void AtomCells::SetUp(quorv::GenericRV& marginal, int32_t sampleSize) {
  pieces_.clear();
  if (marginal.Continuous == quorv::kDiscrete) {
    DiscretePieces(marginal);
  } else {
    MixedPieces(marginal, sampleSize);
  }
  Pool(marginal, sampleSize);
  pieces_.clear();
}

void AtomCells::DiscretePieces(quorv::GenericRV& marginal) {
  for (int32_t i = 1; i <= marginal.NValues; ++i) {
    pieces_.push_back({i < marginal.NValues ? marginal.IthValue(i) : kInfinity, i - 1});
  }
  if (pieces_.empty()) pieces_.push_back({kInfinity, 0});
}

void AtomCells::MixedPieces(quorv::GenericRV& marginal, int32_t sampleSize) {
  const std::vector<Atom> atoms = AtomsOf(marginal);
  double continuousMass = 1;
  for (const Atom& atom : atoms) continuousMass -= atom.mass;
  continuousMass = std::max(continuousMass, 0.0);
  const auto bins = static_cast<int>(
      std::clamp(std::floor(sampleSize * continuousMass / kMinExpected), 1.0, double{kMaxContinuousBins}));

  // Bin j (0-based) ends at bounds[j]; the last bin takes the upper tail.
  std::vector<double> bounds;
  double lo = marginal.Minimum();
  const double hi = marginal.Maximum();
  for (int j = 1; j < bins; ++j) {
    lo = ContinuousQuantile(marginal, atoms, continuousMass * j / bins, lo, hi);
    bounds.push_back(lo);
  }
  bounds.push_back(kInfinity);

  // Raw cells: bins are 0..bins-1, atom i is bins + i. An atom's cell is a
  // small window about it, which also holds values that a quantile search
  // stopping at a resolution in x puts next to it, and a CDF that takes a
  // value within a relative tolerance as the atom; what the window holds of
  // the continuous part is counted in its probability, as every cell's is.
  const double window = kSameQuantile * (hi - marginal.Minimum());
  double last = -kInfinity;
  const auto push = [&](double upper, size_t cell) {
    last = std::max(last, upper);
    pieces_.push_back({last, static_cast<int32_t>(cell)});
  };
  size_t next = 0;
  for (size_t j = 0; j < bounds.size(); ++j) {
    while (next < atoms.size() && atoms[next].value - window < bounds[j]) {
      push(atoms[next].value - window, j);
      push(atoms[next].value + window, static_cast<size_t>(bins) + next);
      ++next;
    }
    push(bounds[j], j);
  }
}

void AtomCells::Pool(quorv::GenericRV& marginal, int32_t sampleSize) {
  // Each piece's probability: the CDF's rise from the piece before; the first
  // piece takes the lower tail, the last the upper.
  std::vector<double> pieceProb(pieces_.size());
  double below = 0;
  for (size_t i = 0; i < pieces_.size(); ++i) {
    const double at = i + 1 < pieces_.size() ? marginal.CDF(pieces_[i].upper) : 1.0;
    pieceProb[i] = std::max(at - below, 0.0);
    below = std::max(below, at);
  }

  // Raw cells in the order of their first piece, each with its probability.
  std::vector<int32_t> order;
  std::vector<int32_t> rank(pieces_.size() * 2 + 1, -1);
  std::vector<double> rawProb;
  for (size_t i = 0; i < pieces_.size(); ++i) {
    auto& r = rank[static_cast<size_t>(pieces_[i].cell)];
    if (r < 0) {
      r = static_cast<int32_t>(rawProb.size());
      rawProb.push_back(0);
    }
    rawProb[static_cast<size_t>(r)] += pieceProb[i];
  }

  // Neighbours pooled until each cell expects kMinExpected; a short remainder joins the last cell.
  std::vector<int32_t> cellOfRank(rawProb.size());
  prob_.clear();
  double open = 0;
  for (size_t r = 0; r < rawProb.size(); ++r) {
    open += rawProb[r];
    cellOfRank[r] = static_cast<int32_t>(prob_.size());
    // Equal bins may expect kMinExpected less rounding, or less what an atom's
    // window takes of them: that must not pool them.
    if (sampleSize * open >= kMinExpected * (1 - 1e-3)) {
      prob_.push_back(open);
      open = 0;
    }
  }
  if (open > 0 || prob_.empty()) {
    if (prob_.empty()) {
      prob_.push_back(open);
    } else {
      prob_.back() += open;
      const auto last = static_cast<int32_t>(prob_.size()) - 1;
      for (auto& cell : cellOfRank) cell = std::min(cell, last);
    }
  }

  upper_.clear();
  cellOf_.clear();
  for (const Piece& piece : pieces_) {
    upper_.push_back(piece.upper);
    cellOf_.push_back(cellOfRank[static_cast<size_t>(rank[static_cast<size_t>(piece.cell)])]);
  }
  count_.assign(prob_.size(), 0);
}

size_t AtomCells::PieceOf(double v) const {
  if (std::isnan(v)) return upper_.size() - 1;
  const auto it = std::lower_bound(upper_.begin(), upper_.end(), v);
  return it == upper_.end() ? upper_.size() - 1 : static_cast<size_t>(it - upper_.begin());
}

double AtomCells::ChiSquare(int32_t sampleSize) const {
  double chi = 0;
  for (size_t i = 0; i < prob_.size(); ++i) {
    const double expected = sampleSize * prob_[i];
    if (expected <= 0) continue;
    const double d = count_[i] - expected;
    chi += d * d / expected;
  }
  return chi;
}

}  // namespace duxel
