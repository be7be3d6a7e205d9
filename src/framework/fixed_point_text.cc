#include "framework/fixed_point_text.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace quorv {
namespace {

__extension__ typedef unsigned __int128 Uint128;

/// Decimals up to this many take the integer path: 10^19 < 2^64.
constexpr int kMaxIntegerPathDecimals = 19;

/// Widest text of the integer path: a sign, 16 whole digits (below 2^52),
/// the point and 19 decimals.
constexpr size_t kIntegerPathWidth = 40;

constexpr uint64_t PowerOfTen(int n) {
  uint64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

/// A finite magnitude as Significand * 2^Exponent, exactly.
struct BinaryMagnitude {
  uint64_t Significand;
  int Exponent;
};

BinaryMagnitude Decompose(double x) {
  const auto bits = std::bit_cast<uint64_t>(x);
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  const auto biased = static_cast<int>((bits >> 52) & 0x7ff);
  if (biased == 0) return {fraction, -1074};  // zero and the subnormals
  return {fraction | (uint64_t{1} << 52), biased - 1075};
}

/// |x| * 10^decimals rounded to an integer, ties to the even one. False for
/// |x| of 2^52 or more, which has no fraction to round and takes the general path.
bool ScaledMagnitude(double x, int decimals, Uint128& scaled) {
  const BinaryMagnitude m = Decompose(x);
  if (m.Exponent >= 0) return false;
  const Uint128 product = Uint128{m.Significand} * PowerOfTen(decimals);  // below 2^117
  const int shift = -m.Exponent;
  if (shift > 117) {
    // The product is under half a unit of the last decimal.
    scaled = 0;
    return true;
  }
  Uint128 q = product >> shift;
  const Uint128 rest = product - (q << shift);
  const Uint128 half = Uint128{1} << (shift - 1);
  if (rest > half || (rest == half && (q & 1) != 0)) ++q;
  scaled = q;
  return true;
}

/// "00" to "99": two digits a division.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

/// Writes the two last digits of v so that they end just before `end`, and drops them from v.
char* TakeDigitPair(char* end, uint64_t& v) {
  end -= 2;
  std::memcpy(end, &kDigitPairs[2 * (v % 100)], 2);
  v /= 100;
  return end;
}

/// Writes the last `count` decimal digits of v so that they end just before
/// `end`, and drops them from v; returns where they begin.
char* TakeLowDigits(char* end, uint64_t& v, int count) {
  for (; count >= 2; count -= 2) end = TakeDigitPair(end, v);
  if (count == 1) {
    *--end = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  return end;
}

/// Writes all decimal digits of v, at least one, so that they end just before `end`.
char* AllDigits(char* end, uint64_t v) {
  while (v >= 100) end = TakeDigitPair(end, v);
  if (v >= 10) return TakeDigitPair(end, v);
  *--end = static_cast<char>('0' + v);
  return end;
}

/// Copies n characters to `out`, right-aligned in `width`; 0 when that and a
/// spare byte do not fit. The text may already lie at the start of `out`.
size_t Place(char* out, size_t room, const char* text, size_t n, size_t width) {
  const size_t pad = n < width ? width - n : 0;
  if (pad + n >= room) return 0;
  std::memmove(out + pad, text, n);
  std::memset(out, ' ', pad);
  return pad + n;
}

/// The text of a value already scaled by 10^decimals and rounded.
size_t WriteScaled(char* out, size_t room, bool negative, Uint128 scaled, int decimals, size_t width) {
  // Below 2^64 the decimals are peeled off by divisions by constants; above,
  // the whole part is split off first, and `low` holds the decimals alone.
  const bool narrow = scaled >> 64 == 0;
  const uint64_t unit = PowerOfTen(decimals);
  uint64_t low = static_cast<uint64_t>(narrow ? scaled : scaled % unit);
  const uint64_t high = narrow ? 0 : static_cast<uint64_t>(scaled / unit);
  char text[kIntegerPathWidth];
  char* const end = text + sizeof text;
  char* begin = end;
  if (decimals > 0) {
    begin = TakeLowDigits(begin, low, decimals);
    *--begin = '.';
  }
  // What the decimals leave of `low` is the whole part when `high` is 0, and 0 otherwise.
  begin = AllDigits(begin, high + low);
  if (negative) *--begin = '-';
  return Place(out, room, begin, static_cast<size_t>(end - begin), width);
}

/// Huge values and long decimals: the library's exact conversion, which keeps
/// the "-" of a negative zero; a zero is written without one here.
size_t WriteGeneral(char* out, size_t room, double x, int decimals, size_t width) {
  if (room == 0) return 0;
  const auto [end, error] = std::to_chars(out, out + room - 1, x, std::chars_format::fixed, decimals);
  if (error != std::errc{}) return 0;
  auto n = static_cast<size_t>(end - out);
  if (x == 0 && out[0] == '-') {
    std::memmove(out, out + 1, n - 1);
    --n;
  }
  return Place(out, room, out, n, width);
}

}  // namespace

size_t WriteFixedPoint(char* out, size_t room, double x, int decimals, int width) {
  const size_t w = width < 0 ? 0 : static_cast<size_t>(width);
  if (std::isnan(x)) return Place(out, room, "NaN", 3, w);
  if (std::isinf(x)) return x > 0 ? Place(out, room, "Inf", 3, w) : Place(out, room, "-Inf", 4, w);
  if (decimals < 0) decimals = 0;
  Uint128 scaled;
  if (decimals <= kMaxIntegerPathDecimals && ScaledMagnitude(x, decimals, scaled)) {
    return WriteScaled(out, room, x < 0, scaled, decimals, w);
  }
  return WriteGeneral(out, room, x, decimals, w);
}

}  // namespace quorv
