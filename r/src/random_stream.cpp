// The library's generator from R: started once when the package loads, and
// set like set.seed, to stream 0 of a seed or to any stream of it.
#include <Rcpp.h>

#include <cstdint>

#include "framework/quorv_state.h"
#include "framework/random_source.h"

// [[Rcpp::export(.quorv_start)]]
void QuorvStart() { quorv::StartQuorvWithDefaultSeeds(); }

/// The seeds of the program's --seed seed --stream stream; only the
/// generator changes, so distributions built before keep their objects.
// [[Rcpp::export(.quorv_set_stream)]]
void QuorvSetStream(double seed, double stream) {
  const quorv::StreamSeeds seeds = quorv::SeedsOfStream(static_cast<uint32_t>(seed), static_cast<uint32_t>(stream));
  quorv::Quorv().Random.SetSeeds(seeds.Seed1, seeds.Seed2);
}
