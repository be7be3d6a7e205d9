#include "framework/random_source.h"

#include <cmath>

namespace quorv {
namespace {

constexpr uint32_t kMultiplier = 69069;  // the congruential generator's multiplier
constexpr size_t kLags = 37;             // long lag of the subtract-with-borrow generator
constexpr size_t kShortLag = 24;         // short lag
constexpr int16_t kWords = 37;           // elements of stream W
constexpr int16_t kHalfWords = 74;       // elements of stream H
constexpr int16_t kBytes = 148;          // elements of stream B
constexpr int16_t kBits = 32;            // elements of stream T
constexpr uint32_t kLowBits31 = 0x7FFFFFFFu;
// Scaling by a power of two is exact, so multiplying equals ldexp and costs less.
constexpr long double kTwoToMinus63 = 0x1p-63L;
constexpr long double kTwoToMinus31 = 0x1p-31L;
constexpr uint32_t kLowBits24 = 1u << 24;

int32_t AsSigned(uint32_t word) { return static_cast<int32_t>(word); }

}  // namespace

StreamSeeds SeedsOfStream(uint32_t seed, uint32_t stream) {
  stream &= kLowBits31;
  // MurmurHash3's fmix32: each step is invertible, so distinct streams get distinct words.
  uint32_t mix = stream;
  mix ^= mix >> 16;
  mix *= 0x85EBCA6Bu;
  mix ^= mix >> 13;
  mix *= 0xC2B2AE35u;
  mix ^= mix >> 16;
  return StreamSeeds{static_cast<int32_t>(stream), AsSigned(seed ^ mix)};
}

void RandomSource::SetSeeds(int32_t seed1, int32_t seed2) {
  uint32_t g = 2u * static_cast<uint32_t>(seed1) + 1u;
  uint32_t x = static_cast<uint32_t>(seed2);
  // The lag table bit by bit: bytes in memory order, the first bit of each
  // byte ends in its bit 0.
  for (uint32_t& word : Lag) {
    word = 0;
    for (unsigned byteIndex = 0; byteIndex < 4; ++byteIndex) {
      uint32_t byte = 0;
      for (int bit = 0; bit < 8; ++bit) {
        g *= kMultiplier;
        x ^= x >> 15;
        x ^= x << 17;
        byte = (byte >> 1) | (((g ^ x) >> 31) << 7);
      }
      word |= byte << (8 * byteIndex);
    }
  }
  W = RandomStream{};
  H = RandomStream{};
  B = RandomStream{};
  T = BitStream{};
  Borrow = 0;
  Congruential = g;
}

void RandomSource::Refill(RandomStream& stream, int16_t elements) {
  uint32_t b = Borrow & 1u;
  for (size_t i = 0; i < kLags; ++i) {
    const uint32_t minuend = i < kShortLag ? Lag[i + kLags - kShortLag] : Lag[i - kShortLag];
    const uint32_t subtrahend = Lag[i];
    Lag[i] = minuend - subtrahend - b;
    b = static_cast<uint64_t>(minuend) < static_cast<uint64_t>(subtrahend) + b ? 1u : 0u;
  }
  Borrow = static_cast<uint8_t>(b);
  uint32_t g = Congruential;
  for (size_t k = 0; k < kLags; ++k) {
    g *= kMultiplier;
    stream.Buffer[k] = Lag[k] ^ g;
  }
  Congruential = g;
  stream.Position = 0;
  stream.Count = static_cast<int16_t>(elements - 1);
}

int32_t RandomSource::TakeIndex(RandomStream& stream, int16_t elements) {
  // "count - 1 < 0" tested before storing, so a count of -32768 (a valid
  // seed-file value) refills instead of wrapping to 32767 and running off
  // the buffer.
  if (stream.Count <= 0) {
    Refill(stream, elements);
  } else {
    stream.Count = static_cast<int16_t>(stream.Count - 1);
  }
  return stream.Position++;
}

int32_t RandomSource::NextWord32() {
  return AsSigned(W.Buffer[static_cast<size_t>(TakeIndex(W, kWords))]);
}

int32_t RandomSource::NextWord31() { return AsSigned(static_cast<uint32_t>(NextWord32()) & kLowBits31); }

uint16_t RandomSource::NextWord16() {
  const auto index = static_cast<size_t>(TakeIndex(H, kHalfWords));
  return static_cast<uint16_t>(H.Buffer[index / 2] >> (16 * (index % 2)));
}

int16_t RandomSource::NextWord15() { return static_cast<int16_t>(NextWord16() & 0x7FFFu); }

uint8_t RandomSource::NextByte8() {
  const auto index = static_cast<size_t>(TakeIndex(B, kBytes));
  return static_cast<uint8_t>(B.Buffer[index / 4] >> (8 * (index % 4)));
}

uint8_t RandomSource::NextByte7() { return static_cast<uint8_t>(NextByte8() & 0x7Fu); }

uint8_t RandomSource::NextBit() {
  if (T.Count > 0) {
    T.Count = static_cast<int16_t>(T.Count - 1);
  } else {  // as in TakeIndex: no wrap-around from -32768
    // Bits 0..15 of the low half, then bits 0..15 of the high half: that is
    // the word's bits from least to most significant.
    const auto word = static_cast<uint32_t>(NextWord32());
    for (size_t i = 0; i < T.Bits.size(); ++i) T.Bits[i] = static_cast<uint8_t>((word >> i) & 1u);
    T.Count = kBits - 1;
    T.Position = 0;
  }
  return T.Bits[static_cast<size_t>(T.Position++)];
}

long double RandomSource::UniformReal63() {
  const auto w1 = static_cast<uint32_t>(NextWord32());
  const auto w2 = static_cast<uint32_t>(NextWord32());
  const uint64_t q = (static_cast<uint64_t>(w2 & kLowBits31) << 32) | w1;
  return static_cast<long double>(q) * kTwoToMinus63;
}

long double RandomSource::SignedReal63() {
  const auto w1 = static_cast<uint32_t>(NextWord32());
  const auto w2 = static_cast<uint32_t>(NextWord32());
  const auto q = static_cast<int64_t>((static_cast<uint64_t>(w2) << 32) | w1);
  return static_cast<long double>(q) * kTwoToMinus63;
}

long double RandomSource::UniformReal31() {
  const uint32_t v = static_cast<uint32_t>(NextWord32()) & kLowBits31;
  if (v >= kLowBits24) return static_cast<long double>(v) * kTwoToMinus31;
  const auto w2 = static_cast<uint32_t>(NextWord32());
  const uint64_t q = (static_cast<uint64_t>(v) << 32) | w2;
  return static_cast<long double>(q) * kTwoToMinus63;
}

long double RandomSource::SignedReal31() {
  const int32_t v = NextWord32();
  if ((static_cast<uint32_t>(v) >> 24) != 0) return static_cast<long double>(v) * kTwoToMinus31;
  // Here 0 <= v < 2^24, so the two words form a non-negative 64-bit value.
  const auto w2 = static_cast<uint32_t>(NextWord32());
  const uint64_t q = (static_cast<uint64_t>(v) << 32) | w2;
  return static_cast<long double>(q) * kTwoToMinus63;
}

}  // namespace quorv
