/*
 * Computes a SHA-256 digest in one call. Sha256Hex feeds the full 64-byte blocks straight from the
 * input to CompressBlock, then one or two padded blocks built from the rest. The eight hash words
 * carry the state from block to block, so the blocks must go in order.
 */
#include "support/sha256.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace quorv::testing {
namespace {

// FIPS 180-4, section 4.2.2: the first 32 bits of the fractional parts of the
// cube roots of the first 64 primes.
constexpr std::array<uint32_t, 64> kRoundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
// Section 5.3.3: the first 32 bits of the fractional parts of the square roots of the first 8 primes.
constexpr std::array<uint32_t, 8> kInitialHash = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                                  0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// Needs n from 1 to 31, as a shift by 32 would be undefined.
uint32_t RotateRight(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Updates hash in place from exactly 64 readable bytes. All sums wrap modulo 2^32, as the unsigned
// type ensures.
void CompressBlock(std::array<uint32_t, 8>& hash, const unsigned char* block) {
  std::array<uint32_t, 64> w{};
  for (size_t t = 0; t < 16; ++t) {
    w[t] = uint32_t{block[4 * t]} << 24 | uint32_t{block[4 * t + 1]} << 16 | uint32_t{block[4 * t + 2]} << 8 |
           uint32_t{block[4 * t + 3]};
  }
  // Each word builds on earlier ones, the nearest two places back, so t has to rise.
  for (size_t t = 16; t < 64; ++t) {
    uint32_t s0 = RotateRight(w[t - 15], 7) ^ RotateRight(w[t - 15], 18) ^ (w[t - 15] >> 3);
    uint32_t s1 = RotateRight(w[t - 2], 17) ^ RotateRight(w[t - 2], 19) ^ (w[t - 2] >> 10);
    w[t] = w[t - 16] + s0 + w[t - 7] + s1;
  }
  std::array<uint32_t, 8> v = hash;
  for (size_t t = 0; t < 64; ++t) {
    uint32_t s1 = RotateRight(v[4], 6) ^ RotateRight(v[4], 11) ^ RotateRight(v[4], 25);
    // Takes the bit of v[5] where v[4] has a 1, and that of v[6] where it has a 0.
    uint32_t choice = (v[4] & v[5]) ^ (~v[4] & v[6]);
    uint32_t t1 = v[7] + s1 + choice + kRoundConstants[t] + w[t];
    uint32_t s0 = RotateRight(v[0], 2) ^ RotateRight(v[0], 13) ^ RotateRight(v[0], 22);
    uint32_t majority = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
    uint32_t t2 = s0 + majority;
    // Moves from the top down so that no word is overwritten before it is copied. After the move
    // v[4] holds the old v[3], to which t1 is added.
    for (size_t k = 7; k > 0; --k) v[k] = v[k - 1];
    v[4] += t1;
    v[0] = t1 + t2;
  }
  // Adds the result to the hash from before the block instead of replacing it.
  for (size_t k = 0; k < 8; ++k) hash[k] += v[k];
}

}  // namespace

std::string Sha256Hex(std::string_view bytes) {
  std::array<uint32_t, 8> hash = kInitialHash;
  // For 130 bytes this is 128, leaving a rest of 2.
  size_t whole = bytes.size() / 64 * 64;
  for (size_t i = 0; i < whole; i += 64) CompressBlock(hash, reinterpret_cast<const unsigned char*>(bytes.data() + i));
  // The tail, a 1 bit, zeros, and the length in bits as a 64-bit big-endian number.
  std::array<unsigned char, 128> tail{};
  size_t rest = bytes.size() - whole;
  for (size_t i = 0; i < rest; ++i) tail[i] = static_cast<unsigned char>(bytes[whole + i]);
  tail[rest] = 0x80;
  // The 0x80 byte and the 8 length bytes need 9 places: a rest of 55 still fits in one block, 56
  // takes two.
  size_t tailSize = rest < 56 ? 64 : 128;
  uint64_t bits = uint64_t{bytes.size()} * 8;
  // The lowest byte goes last: 3 input bytes are 24 bits, so 0x18 ends the block.
  for (size_t i = 0; i < 8; ++i) tail[tailSize - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
  for (size_t i = 0; i < tailSize; i += 64) CompressBlock(hash, tail.data() + i);
  std::string hex;
  for (uint32_t word : hash) {
    char digits[9];
    // Leading zeros are kept, so each word gives 8 digits; the ninth char is the terminator.
    std::snprintf(digits, sizeof digits, "%08x", word);
    hex += digits;
  }
  return hex;
}

}  // namespace quorv::testing
