#include "driver/pair_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace duxel {
namespace {

/// Decimals the compact form shows for a value of magnitude a.
int CompactDecimals(double a) {
  if (a == 0) return 0;
  if (a < 0.0001) return 8;
  if (a < 0.001) return 7;
  if (a < 0.01) return 6;
  if (a < 0.1) return 5;
  if (a < 1) return 4;
  if (a < 10) return 3;
  if (a < 100) return 2;
  if (a < 1000) return 1;
  return 0;
}

/// Largest number of decimals formatted in place; wider requests fall back.
constexpr int kMaxDecimals = 300;

/// Room kept after a field for a separator and the line end.
constexpr size_t kReserve = 2;

}  // namespace

size_t LineText::PutFixedText(double x, int decimals) {
  char* out = text_ + length_;
  const size_t room = kCapacity - length_;
  if (!std::isfinite(x)) {
    const char* word = std::isnan(x) ? "NaN" : (x > 0 ? "Inf" : "-Inf");
    const size_t n = std::strlen(word);
    if (n + kReserve >= room) return 0;
    std::memcpy(out, word, n);
    return n;
  }
  if (decimals > kMaxDecimals) return 0;
  // printf rounds to nearest, ties to even on the exact binary value.
  const int written = std::snprintf(out, room, "%.*f", decimals, x);
  if (written < 0 || static_cast<size_t>(written) + kReserve >= room) return 0;
  size_t n = static_cast<size_t>(written);
  // A value that rounds to zero is written without a sign.
  if (out[0] == '-' && std::strspn(out + 1, "0.") == n - 1) {
    std::memmove(out, out + 1, n - 1);
    --n;
  }
  return n;
}

bool LineText::AppendNumberString(double x) {
  size_t n = PutFixedText(x, CompactDecimals(std::fabs(x)));
  if (n == 0) return false;
  const char* start = text_ + length_;
  if (std::memchr(start, '.', n) != nullptr) {
    while (start[n - 1] == '0') --n;
    if (start[n - 1] == '.') --n;
  }
  length_ += n;
  return true;
}

bool LineText::AppendFixed(double x, int width, int decimals) {
  size_t n = PutFixedText(x, decimals < 0 ? 0 : decimals);
  if (n == 0) return false;
  const size_t w = width < 0 ? 0 : static_cast<size_t>(width);
  if (n < w) {
    const size_t pad = w - n;
    if (length_ + w + kReserve >= kCapacity) return false;
    char* start = text_ + length_;
    std::memmove(start + pad, start, n);
    std::memset(start, ' ', pad);
    n = w;
  }
  length_ += n;
  return true;
}

}  // namespace duxel
