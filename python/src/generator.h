// quorv.Generator: a random stream the caller owns, seeded as the CLI's
// --seed and --stream seed a run, with independent children by spawning.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/random_source.h"

namespace quorv::python {

/// The largest stream number, as --stream takes it.
inline constexpr uint32_t kLastStream = 2147483647u;

class Generator {
 public:
  /// The stream the CLI draws from with --seed `seed` --stream `stream`.
  Generator(uint32_t seed, uint32_t stream);

  /// `n` children, each a stream of its own: a child's stream number is a
  /// hash of its path from the root (the root's stream, then each child's
  /// index), so children of children stay apart from every other path.
  std::vector<Generator> Spawn(uint32_t n);

  uint32_t Seed() const { return seed_; }
  uint32_t Stream() const { return stream_; }
  /// The path of spawn indices from the root generator.
  const std::vector<uint32_t>& SpawnKey() const { return key_; }
  RandomSource& Source() { return source_; }

 private:
  Generator(uint32_t seed, std::vector<uint32_t> key, uint32_t rootStream, uint32_t stream);

  uint32_t seed_;
  std::vector<uint32_t> key_;
  uint32_t rootStream_;  // the stream of the root generator, which every path hangs from
  uint32_t stream_;
  uint32_t childrenSpawned_ = 0;
  RandomSource source_;
};

/// The stream number of a spawn path below the root stream `root`.
uint32_t StreamOfPath(uint32_t root, const std::vector<uint32_t>& path);

}  // namespace quorv::python
