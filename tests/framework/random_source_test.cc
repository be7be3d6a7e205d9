#include "framework/random_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>
#include <string>

namespace quorv {
namespace {

/// A plain rendering of the generator for comparison: the 1184 seeding bits
/// laid into the lag table one by one (bit n is bit n mod 32 of word n / 32,
/// which is what filling bytes from the top with least significant bytes
/// first amounts to), and refills with the borrow found by signed arithmetic.
class ReferenceWords {
 public:
  ReferenceWords(int32_t seed1, int32_t seed2) {
    uint32_t x = static_cast<uint32_t>(seed2);
    g_ = 2u * static_cast<uint32_t>(seed1) + 1u;
    for (int n = 0; n < 37 * 32; ++n) {
      g_ = g_ * 69069u;
      x = x ^ (x >> 15);
      x = x ^ (x << 17);
      const uint32_t bit = (g_ ^ x) >> 31;
      lag_[n / 32] |= bit << (n % 32);
    }
  }

  /// A chosen state instead of a seeding.
  ReferenceWords(uint32_t fill, int64_t borrow, uint32_t congruential) : borrow_(borrow), g_(congruential) {
    for (uint32_t& word : lag_) word = fill;
  }

  const uint32_t* Lag() const { return lag_; }
  int64_t Borrow() const { return borrow_; }

  /// The 37 words of the next refill, whichever stream asks for them.
  std::vector<uint32_t> Block() {
    for (int i = 0; i < 37; ++i) {
      const int64_t minuend = i < 24 ? lag_[i + 13] : lag_[i - 24];
      int64_t difference = minuend - static_cast<int64_t>(lag_[i]) - borrow_;
      borrow_ = difference < 0 ? 1 : 0;
      if (difference < 0) difference += int64_t{1} << 32;
      lag_[i] = static_cast<uint32_t>(difference);
    }
    std::vector<uint32_t> words;
    for (int k = 0; k < 37; ++k) {
      g_ = g_ * 69069u;
      words.push_back(lag_[k] ^ g_);
    }
    return words;
  }

  /// The first `n` words of a stream that is the only one drawn from.
  std::vector<uint32_t> Words(size_t n) {
    std::vector<uint32_t> words;
    while (words.size() < n) {
      for (uint32_t w : Block()) words.push_back(w);
    }
    words.resize(n);
    return words;
  }

 private:
  uint32_t lag_[37] = {};
  int64_t borrow_ = 0;
  uint32_t g_ = 0;
};

uint64_t Bits63(uint32_t low, uint32_t high) { return (uint64_t{high & 0x7FFFFFFFu} << 32) | low; }
constexpr long double kTwoTo63 = 9223372036854775808.0L;

TEST(RandomSourceTest, DefaultSeedsGiveTheReferenceSequence) {
  // The first 63-bit integers behind UniformReal63 from SetSeeds(1234567, 7654321),
  // as the reference rendering above and a separate byte-by-byte rendering agree.
  const uint64_t kFirst[] = {0x295B655FCACDA2BAu, 0x3E44529639A3EF09u, 0x07AA47A6A7FC612Fu, 0x5948CCAD1D6319C6u};
  ReferenceWords reference(1234567, 7654321);
  const std::vector<uint32_t> words = reference.Words(2 * 200);
  for (size_t i = 0; i < std::size(kFirst); ++i) EXPECT_EQ(Bits63(words[2 * i], words[2 * i + 1]), kFirst[i]) << i;

  RandomSource source;  // default seeds
  for (size_t i = 0; i < 200; ++i) {
    const long double expected = static_cast<long double>(Bits63(words[2 * i], words[2 * i + 1])) / kTwoTo63;
    ASSERT_EQ(source.UniformReal63(), expected) << "draw " << i;  // exact: 63 bits fit the extended significand
  }
}

TEST(RandomSourceTest, SameSeedsSameSequencesAcrossAllStreams) {
  RandomSource a;
  RandomSource b;
  b.NextWord32();
  b.NextBit();
  b.SetSeeds(RandomSource::kDefaultSeed1, RandomSource::kDefaultSeed2);  // reseeding starts over
  for (int i = 0; i < 500; ++i) {
    ASSERT_EQ(a.NextWord32(), b.NextWord32());
    ASSERT_EQ(a.NextWord16(), b.NextWord16());
    ASSERT_EQ(a.NextByte8(), b.NextByte8());
    ASSERT_EQ(a.NextBit(), b.NextBit());
    ASSERT_EQ(a.SignedReal63(), b.SignedReal63());
  }
  RandomSource other;
  other.SetSeeds(1, 2);
  RandomSource fresh;
  EXPECT_NE(other.NextWord32(), fresh.NextWord32());
}

TEST(RandomSourceTest, SeedingEmptiesEveryStream) {
  RandomSource source;
  source.NextWord32();
  source.NextWord16();
  source.NextByte8();
  source.NextBit();
  source.SetSeeds(5, 6);
  EXPECT_EQ(source.W.Count, 0);
  EXPECT_EQ(source.H.Count, 0);
  EXPECT_EQ(source.B.Count, 0);
  EXPECT_EQ(source.T.Count, 0);
  EXPECT_EQ(source.Borrow, 0);
  // The first draw refills: it is word 0 of the first block.
  EXPECT_EQ(static_cast<uint32_t>(source.NextWord32()), ReferenceWords(5, 6).Words(1)[0]);
  EXPECT_EQ(source.W.Count, 36);
}

TEST(RandomSourceTest, BorrowOnlyWhenTheSubtractionWraps) {
  // Equal minuend and subtrahend: the borrow decides alone whether a step wraps.
  struct Case {
    uint32_t fill;
    uint8_t borrow;
  };
  const Case cases[] = {{0, 0}, {0, 1}, {0xFFFFFFFFu, 0}, {0xFFFFFFFFu, 1}, {0x80000000u, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.fill << " borrow " << int{c.borrow});
    RandomSource source;
    source.Lag.fill(c.fill);
    source.Borrow = c.borrow;
    source.Congruential = 12345;
    ReferenceWords reference(c.fill, c.borrow, 12345);
    for (uint32_t expected : reference.Block()) ASSERT_EQ(static_cast<uint32_t>(source.NextWord32()), expected);
    for (size_t i = 0; i < 37; ++i) EXPECT_EQ(source.Lag[i], reference.Lag()[i]) << i;
    EXPECT_EQ(source.Borrow, reference.Borrow());
  }
}

TEST(RandomSourceTest, SecondWordOfUniformReal63ComesFromAFreshRefill) {
  RandomSource source;
  const std::vector<uint32_t> words = ReferenceWords(1234567, 7654321).Words(38);
  for (int i = 0; i < 36; ++i) source.NextWord32();
  ASSERT_EQ(source.W.Count, 1);  // only word 36 of the first buffer is left
  // Low half: the last word of the old buffer; high half: the first of the new one.
  const long double expected = static_cast<long double>(Bits63(words[36], words[37])) / kTwoTo63;
  EXPECT_EQ(source.UniformReal63(), expected);
  EXPECT_EQ(source.W.Count, 36);
}

TEST(RandomSourceTest, HalfWordStreamAdvancesSharedStateButNotTheWordBuffer) {
  ReferenceWords reference(1234567, 7654321);
  const std::vector<uint32_t> firstBlock = reference.Block();
  const std::vector<uint32_t> secondBlock = reference.Block();
  const std::vector<uint32_t> thirdBlock = reference.Block();

  RandomSource source;
  for (int i = 0; i < 5; ++i) source.NextWord32();
  const RandomStream wordsBefore = source.W;
  const auto lagBefore = source.Lag;
  const uint32_t congruentialBefore = source.Congruential;

  // H refills from the shared lag table: its elements are the second block, low halves first.
  for (size_t j = 0; j < 74; ++j) {
    const auto expected = static_cast<uint16_t>(secondBlock[j / 2] >> (16 * (j % 2)));
    ASSERT_EQ(source.NextWord16(), expected) << "element " << j;
  }
  EXPECT_EQ(source.W.Count, wordsBefore.Count);
  EXPECT_EQ(source.W.Position, wordsBefore.Position);
  EXPECT_EQ(source.W.Buffer, wordsBefore.Buffer);
  EXPECT_NE(source.Lag, lagBefore);
  EXPECT_NE(source.Congruential, congruentialBefore);

  // W finishes its own buffer, then refills with the block after H's.
  for (size_t k = 5; k < 37; ++k) ASSERT_EQ(static_cast<uint32_t>(source.NextWord32()), firstBlock[k]);
  EXPECT_EQ(static_cast<uint32_t>(source.NextWord32()), thirdBlock[0]);
}

TEST(RandomSourceTest, ByteStreamHandsOutBytesInMemoryOrder) {
  const std::vector<uint32_t> block = ReferenceWords(1234567, 7654321).Words(37);
  RandomSource source;
  for (size_t j = 0; j < 148; ++j) {
    const auto expected = static_cast<uint8_t>(block[j / 4] >> (8 * (j % 4)));
    ASSERT_EQ(source.NextByte8(), expected) << "byte " << j;
  }
  EXPECT_EQ(source.B.Count, 0);
}

TEST(RandomSourceTest, BitsUnpackOneWordLeastSignificantFirst) {
  const std::vector<uint32_t> words = ReferenceWords(1234567, 7654321).Words(3);
  RandomSource source;
  for (int i = 0; i < 32; ++i) ASSERT_EQ(source.NextBit(), (words[0] >> i) & 1u) << "bit " << i;
  // The bits took exactly one word of W; the next bit unpacks the word after the next.
  EXPECT_EQ(static_cast<uint32_t>(source.NextWord32()), words[1]);
  EXPECT_EQ(source.NextBit(), words[2] & 1u);
  EXPECT_EQ(source.T.Count, 31);
}

/// The count of stream `name` (W, H, B or T) and its next element.
int16_t& CountOf(RandomSource& source, char name) {
  switch (name) {
    case 'W': return source.W.Count;
    case 'H': return source.H.Count;
    case 'B': return source.B.Count;
    default: return source.T.Count;
  }
}
int64_t NextOf(RandomSource& source, char name) {
  switch (name) {
    case 'W': return source.NextWord32();
    case 'H': return source.NextWord16();
    case 'B': return source.NextByte8();
    default: return source.NextBit();
  }
}

TEST(RandomSourceTest, AnyCountBelowOneRefillsOnTheNextDraw) {
  // A seed file may hold any 16-bit count; zero and negative counts all mean
  // "empty", down to -32768, which must not wrap around to a full buffer.
  struct Case {
    char stream;
    int16_t count;
  };
  const Case cases[] = {{'W', -1}, {'W', -32768}, {'H', -32768}, {'B', -32768}, {'T', -1}, {'T', -32768}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.stream << " count " << c.count);
    RandomSource empty;  // every count 0 after seeding
    RandomSource odd;
    CountOf(odd, c.stream) = c.count;
    for (int i = 0; i < 100; ++i) ASSERT_EQ(NextOf(odd, c.stream), NextOf(empty, c.stream)) << "draw " << i;
  }
}

TEST(RandomSourceTest, NarrowIntegersClearTheirTopBit) {
  RandomSource wide;
  RandomSource narrow;
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(narrow.NextWord31(), wide.NextWord32() & 0x7FFFFFFF);
    ASSERT_EQ(narrow.NextWord15(), wide.NextWord16() & 0x7FFF);
    ASSERT_EQ(narrow.NextByte7(), wide.NextByte8() & 0x7F);
  }
}

/// Puts two chosen words at the end of stream W.
RandomSource WithLastWords(uint32_t w1, uint32_t w2) {
  RandomSource source;
  source.NextWord32();
  source.W.Buffer[35] = w1;
  source.W.Buffer[36] = w2;
  source.W.Position = 35;
  source.W.Count = 2;
  return source;
}

TEST(RandomSourceTest, RealsAtTheEndsOfTheirRanges) {
  struct Case {
    uint32_t w1, w2;
    long double uniform63, signed63, uniform31, signed31;
  };
  const long double e63 = std::ldexp(1.0L, -63);
  const long double e31 = std::ldexp(1.0L, -31);
  const Case cases[] = {
      // All bits set: just below 1; read as signed, just below 0.
      {0xFFFFFFFFu, 0xFFFFFFFFu, 1 - e63, -e63, 1 - e31, -e31},
      // Only the top bit: the unsigned form drops it, the signed form is -1; the
      // 31-bit forms see a zero first word and take the second one as low bits.
      {0x00000000u, 0x80000000u, 0, -1, std::ldexp(1.0L, -32), std::ldexp(1.0L, -32)},
      // A small first word takes the second word into the 31-bit reals.
      {0x00000001u, 0x00000002u, (std::ldexp(2.0L, 32) + 1) * e63, (std::ldexp(2.0L, 32) + 1) * e63,
       (std::ldexp(1.0L, 32) + 2) * e63, (std::ldexp(1.0L, 32) + 2) * e63},
      // A first word of 2^24 or more stands alone.
      {0x01000000u, 0x12345678u, (std::ldexp(static_cast<long double>(0x12345678u), 32) + 0x01000000u) * e63,
       (std::ldexp(static_cast<long double>(0x12345678u), 32) + 0x01000000u) * e63, std::ldexp(1.0L, -7),
       std::ldexp(1.0L, -7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.w1 << " " << c.w2);
    EXPECT_EQ(WithLastWords(c.w1, c.w2).UniformReal63(), c.uniform63);
    EXPECT_EQ(WithLastWords(c.w1, c.w2).SignedReal63(), c.signed63);
    EXPECT_EQ(WithLastWords(c.w1, c.w2).UniformReal31(), c.uniform31);
    EXPECT_EQ(WithLastWords(c.w1, c.w2).SignedReal31(), c.signed31);
  }
}

TEST(RandomSourceTest, ThirtyOneBitRealsTakeASecondWordOnlyWhenSmall) {
  // Replays each draw from a twin's words; a wrong choice of branch shifts
  // every later draw.
  RandomSource source;
  RandomSource twin;
  bool sawShortUnsigned = false;
  bool sawShortSigned = false;
  for (int i = 0; i < 3000; ++i) {
    const auto w1 = static_cast<uint32_t>(twin.NextWord32());
    const uint32_t v = w1 & 0x7FFFFFFFu;
    long double expected = std::ldexp(static_cast<long double>(v), -31);
    if (v < (1u << 24)) {
      sawShortUnsigned = true;
      const auto w2 = static_cast<uint32_t>(twin.NextWord32());
      expected = std::ldexp(std::ldexp(static_cast<long double>(v), 32) + w2, -63);
    }
    ASSERT_EQ(source.UniformReal31(), expected) << "draw " << i;

    const auto s1 = static_cast<uint32_t>(twin.NextWord32());
    long double signedExpected = std::ldexp(static_cast<long double>(static_cast<int32_t>(s1)), -31);
    if ((s1 >> 24) == 0) {
      sawShortSigned = true;
      const auto s2 = static_cast<uint32_t>(twin.NextWord32());
      signedExpected = std::ldexp(std::ldexp(static_cast<long double>(s1), 32) + s2, -63);
    }
    ASSERT_EQ(source.SignedReal31(), signedExpected) << "draw " << i;
  }
  // About 1 draw in 128 is small; both branches must have been exercised.
  EXPECT_TRUE(sawShortUnsigned);
  EXPECT_TRUE(sawShortSigned);
}

}  // namespace
}  // namespace quorv

namespace quorv {
namespace {

// Streams of one command-line seed: the rule's seeds, and neighbouring
// streams that neither repeat nor follow each other.
TEST(RandomSourceTest, StreamsOfASeedDifferAndAreUncorrelated) {
  EXPECT_EQ(SeedsOfStream(7u, 0u).Seed1, 0);
  EXPECT_EQ(SeedsOfStream(7u, 0u).Seed2, 7);
  EXPECT_EQ(SeedsOfStream(4294967295u, 2147483647u).Seed1, 2147483647);
  // MurmurHash3 fmix32(1) = 0x514E28B7 (the finalizer's five steps by hand in Python:
  // h=1; h^=h>>16; h=h*0x85EBCA6B%2**32; h^=h>>13; h=h*0xC2B2AE35%2**32; h^=h>>16).
  EXPECT_EQ(static_cast<uint32_t>(SeedsOfStream(0u, 1u).Seed2), 0x514E28B7u);
  EXPECT_EQ(static_cast<uint32_t>(SeedsOfStream(0xFFFFFFFFu, 1u).Seed2), ~0x514E28B7u);
  struct Pair {
    uint32_t seed, first, second;
  };
  const Pair pairs[] = {{0, 0, 1}, {12345, 0, 1}, {12345, 1, 2}, {99, 7, 1000},
                        // 2s + 1 of these two are g and -g: the mix keeps them apart.
                        {4294967295u, 0, 2147483647u}, {0, 5, 2147483642u}};
  constexpr int kDraws = 200000;
  // |r| of independent uniforms has SD 1/sqrt(n); 5 SD is about 0.011.
  const double kBound = 5.0 / std::sqrt(static_cast<double>(kDraws));
  for (const Pair& p : pairs) {
    SCOPED_TRACE(std::to_string(p.seed) + ": " + std::to_string(p.first) + " and " + std::to_string(p.second));
    RandomSource a, b;
    const StreamSeeds sa = SeedsOfStream(p.seed, p.first), sb = SeedsOfStream(p.seed, p.second);
    a.SetSeeds(sa.Seed1, sa.Seed2);
    b.SetSeeds(sb.Seed1, sb.Seed2);
    EXPECT_NE(a.Lag, b.Lag);
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0, lagged = 0;
    double previous = 0;
    int equal = 0;
    for (int i = 0; i < kDraws; ++i) {
      const auto x = static_cast<double>(a.UniformReal63());
      const auto y = static_cast<double>(b.UniformReal63());
      equal += x == y ? 1 : 0;
      sx += x, sy += y, sxx += x * x, syy += y * y, sxy += x * y;
      lagged += previous * y;  // one stream against the other one step on
      previous = x;
    }
    EXPECT_EQ(equal, 0);
    const double n = kDraws;
    const double r = (sxy / n - sx / n * sy / n) / std::sqrt((sxx / n - sx * sx / n / n) * (syy / n - sy * sy / n / n));
    const double rLagged = (lagged / n - sx / n * sy / n) / std::sqrt((sxx / n - sx * sx / n / n) * (syy / n - sy * sy / n / n));
    EXPECT_LT(std::abs(r), kBound);
    EXPECT_LT(std::abs(rLagged), kBound);
  }
}

}  // namespace
}  // namespace quorv
