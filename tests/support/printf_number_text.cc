/*
 * Writes doubles as text by way of snprintf. PrintfFixedPoint does the conversion, and the other
 * two work on its result: one trims trailing zeros, the other pads with spaces on the left.
 */
#include "support/printf_number_text.h"

#include <cmath>
#include <cstdio>

namespace quorv::testing {

std::string PrintfFixedPoint(double x, int decimals) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x > 0 ? "Inf" : "-Inf";
  const int d = decimals < 0 ? 0 : decimals;
  // A first call without a buffer only measures, so large values fit as well.
  const int length = std::snprintf(nullptr, 0, "%.*f", d, x);
  // The terminating zero needs room too; the string then drops it.
  std::string result(static_cast<size_t>(length) + 1, '\0');
  std::snprintf(result.data(), result.size(), "%.*f", d, x);
  result.pop_back();
  // Tests x itself, so -0.001 with 2 decimals stays "-0.00".
  if (x == 0 && result[0] == '-') result.erase(0, 1);
  return result;
}

std::string PrintfNumberString(double x) {
  // Decimals by magnitude, as the compact form has them.
  const double a = std::fabs(x);
  // 12.5 gets 2 decimals, "12.50", which is trimmed to "12.5" below.
  const int decimals = a == 0        ? 0
                       : a < 0.0001 ? 8
                       : a < 0.001  ? 7
                       : a < 0.01   ? 6
                       : a < 0.1    ? 5
                       : a < 1      ? 4
                       : a < 10     ? 3
                       : a < 100    ? 2
                       : a < 1000   ? 1
                                    : 0;
  std::string text = PrintfFixedPoint(x, decimals);
  // Without a point the zeros are digits that count: 1200 must not become "12".
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

std::string PrintfFixed(double x, int width, int decimals) {
  std::string text = PrintfFixedPoint(x, decimals);
  // Text longer than the width is left whole.
  if (width > 0 && text.size() < static_cast<size_t>(width)) text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  return text;
}

}  // namespace quorv::testing
