#include "framework/number_string.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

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

/// Fixed-point text of x with exactly d decimals; printf rounds to nearest,
/// ties to even on the exact binary value.
std::string FixedText(double x, int d) {
  if (!std::isfinite(x)) return std::isnan(x) ? "NaN" : (x > 0 ? "Inf" : "-Inf");
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", d, x);
  std::string text = buffer;
  // A value that rounds to zero is written without a sign.
  if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

}  // namespace

std::string NumberString(double x) {
  std::string text = FixedText(x, CompactDecimals(std::fabs(x)));
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

std::string IntegerString(int64_t i) { return std::to_string(i); }

std::string Fixed(double x, int width, int decimals) {
  std::string text = FixedText(x, decimals < 0 ? 0 : decimals);
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  return text;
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
