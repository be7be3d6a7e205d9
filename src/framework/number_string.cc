#include "framework/number_string.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "framework/fixed_point_text.h"

namespace quorv {
namespace {

/// Decimals NumberString shows for a value of magnitude a.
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

}  // namespace

size_t WriteNumberString(char* out, size_t room, double x) {
  const int decimals = CompactDecimals(std::fabs(x));
  size_t n = WriteFixedPoint(out, room, x, decimals);
  // Decimals are written only for finite values, and then after a ".".
  if (n > 0 && decimals > 0) {
    while (out[n - 1] == '0') --n;
    if (out[n - 1] == '.') --n;
  }
  return n;
}

size_t WriteFixed(char* out, size_t room, double x, int width, int decimals) {
  return WriteFixedPoint(out, room, x, decimals, width);
}

std::string NumberString(double x) {
  char buffer[400];  // the widest double in fixed point with 8 decimals fits
  return std::string(buffer, WriteNumberString(buffer, sizeof buffer, x));
}

std::string IntegerString(int64_t i) { return std::to_string(i); }

std::string Fixed(double x, int width, int decimals) {
  std::vector<char> buffer(static_cast<size_t>(std::max(width, 0)) + static_cast<size_t>(std::max(decimals, 0)) + 400);
  return std::string(buffer.data(), WriteFixed(buffer.data(), buffer.size(), x, width, decimals));
}

std::string Scientific23(double x) {
  if (!std::isfinite(x)) return Fixed(x, 23, 0);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.14E", std::fabs(x));
  // buffer is "d.ddddddddddddddE+xx"; widen the exponent to four digits.
  std::string text = buffer;
  size_t e = text.find('E');
  std::string mantissa = text.substr(0, e);
  char sign = text[e + 1];
  int exponent = std::atoi(text.c_str() + e + 2);
  char exponentText[8];
  std::snprintf(exponentText, sizeof exponentText, "%04d", exponent);
  return std::string(1, std::signbit(x) && x != 0 ? '-' : ' ') + mantissa + "E" + sign + exponentText;
}

}  // namespace quorv
