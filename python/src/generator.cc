#include "generator.h"

#include <utility>

namespace quorv::python {
namespace {

/// The 32-bit finalizer of MurmurHash3, a bijection that spreads every input bit.
uint32_t Mix(uint32_t h) {
  h ^= h >> 16;
  h *= 0x85ebca6bu;
  h ^= h >> 13;
  h *= 0xc2b2ae35u;
  h ^= h >> 16;
  return h;
}


}  // namespace

uint32_t StreamOfPath(uint32_t root, const std::vector<uint32_t>& path) {
  if (path.empty()) return root;
  // Each step mixes what came before and then adds the index, so that the
  // children of one parent differ in every bit of their stream number.
  uint32_t h = root;
  for (uint32_t index : path) h = Mix(Mix(h) + index + 1);
  return h & kLastStream;
}

Generator::Generator(uint32_t seed, uint32_t stream) : Generator(seed, {}, stream, stream) {}

Generator::Generator(uint32_t seed, std::vector<uint32_t> key, uint32_t rootStream, uint32_t stream)
    : seed_(seed), key_(std::move(key)), rootStream_(rootStream), stream_(stream) {
  const StreamSeeds seeds = SeedsOfStream(seed_, stream_);
  source_.SetSeeds(seeds.Seed1, seeds.Seed2);
}

std::vector<Generator> Generator::Spawn(uint32_t n) {
  std::vector<Generator> children;
  children.reserve(n);
  for (uint32_t i = 0; i < n; ++i) {
    std::vector<uint32_t> key = key_;
    key.push_back(childrenSpawned_++);
    const uint32_t stream = StreamOfPath(rootStream_, key);
    children.push_back(Generator(seed_, std::move(key), rootStream_, stream));
  }
  return children;
}

}  // namespace quorv::python
