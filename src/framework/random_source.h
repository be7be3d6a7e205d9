// The process-wide random source: a lagged subtract-with-borrow generator
// (lags 37 and 24 on 32-bit words) XORed with a x69069 congruential generator,
// handed out through four buffered streams.
#pragma once

#include <array>
#include <cstdint>

namespace quorv {

/// One buffered stream: 37 fresh words at a time, handed out as elements of
/// its own size. Count is the number of elements not yet handed out.
struct RandomStream {
  int16_t Count = 0;
  int32_t Position = 0;  // index of the next element in the buffer
  std::array<uint32_t, 37> Buffer{};
};

/// The stream of single bits, unpacked from one word of stream W at a time.
struct BitStream {
  int16_t Count = 0;
  int32_t Position = 0;
  std::array<uint8_t, 32> Bits{};
};

/// The two seeds of SetSeeds for stream `stream` (0..2^31 - 1) of the
/// command-line seed `seed`: Seed1 = stream, Seed2 = seed XOR Mix(stream),
/// where Mix is the 32-bit finalizer of MurmurHash3 (a bijection with Mix(0)
/// = 0, so stream 0 is SetSeeds(0, seed)). Distinct streams start both halves
/// of the seeding apart: the congruential half from distinct odd values
/// 2 * stream + 1, the shift-register half from distinct words. Without the
/// mix, streams s and 2^31 - 1 - s would start from g and -g with one shift
/// register, and so fill nearly complementary lag tables.
struct StreamSeeds {
  int32_t Seed1;
  int32_t Seed2;
};
StreamSeeds SeedsOfStream(uint32_t seed, uint32_t stream);

/// The complete generator state; the seed file holds exactly this.
class RandomSource {
 public:
  static constexpr int32_t kDefaultSeed1 = 1234567;
  static constexpr int32_t kDefaultSeed2 = 7654321;

  RandomSource() { SetSeeds(kDefaultSeed1, kDefaultSeed2); }

  void SetSeeds(int32_t seed1, int32_t seed2);

  int32_t NextWord32();
  int32_t NextWord31();
  uint16_t NextWord16();
  int16_t NextWord15();
  uint8_t NextByte8();
  uint8_t NextByte7();
  uint8_t NextBit();

  /// [0, 1) with 63 random bits from two words of stream W.
  long double UniformReal63();
  /// [-1, 1) from two words of stream W read as a signed 64-bit integer.
  long double SignedReal63();
  /// [0, 1) from one word of W, extended by a second when small.
  long double UniformReal31();
  /// [-1, 1) counterpart of UniformReal31.
  long double SignedReal31();

  std::array<uint32_t, 37> Lag{};
  uint8_t Borrow = 0;
  uint32_t Congruential = 0;
  RandomStream W;
  RandomStream H;
  RandomStream B;
  BitStream T;

 private:
  /// 37 new words into the buffer of `stream`, which then has `elements - 1` left.
  void Refill(RandomStream& stream, int16_t elements);
  /// Index of the next element of a stream of `elements` elements, refilling
  /// it when it has run empty.
  int32_t TakeIndex(RandomStream& stream, int16_t elements);
};

}  // namespace quorv
