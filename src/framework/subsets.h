// Enumeration of the k-element subsets of the elements 1..n.
#pragma once

#include <array>

namespace quorv {

/// Most elements a selection covers.
inline constexpr int kMaxSampleElements = 200;

/// chosen[i] tells whether element i (1..200) is in the subset; entry 0 is unused.
using SampleSelection = std::array<bool, kMaxSampleElements + 1>;

/// The first k-subset of 1..n: elements 1..k chosen, k+1..n not. n < k warns
/// (level 9) and still marks 1..k; n beyond 200 ends the run (the selection
/// has 200 places).
void FirstSample(SampleSelection& chosen, int n, int k);

/// Moves to the next k-subset, the chosen block moving toward n; false when
/// the last one has been passed. n < k warns (level 9) and gives false: there
/// is no k-subset to move to.
bool NextSample(SampleSelection& chosen, int n, int k);

}  // namespace quorv
