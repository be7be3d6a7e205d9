/*
 * Formats numbers straight into the line's own buffer: each append writes at length_ and moves it
 * on by the characters written, with kReserve characters held back. A failed append leaves length_
 * alone.
 */
#include "driver/pair_text.h"

#include <charconv>
#include <system_error>

#include "framework/number_string.h"

namespace duxel {
namespace {

/// Room kept after a field for a separator and the line end.
constexpr size_t kReserve = 2;

}  // namespace

bool LineText::AppendNumberString(double x) {
  const size_t n = quorv::WriteNumberString(text_ + length_, kCapacity - length_ - kReserve, x);
  length_ += n;
  return n > 0;
}

bool LineText::AppendShortest(double x) {
  const auto [end, error] = std::to_chars(text_ + length_, text_ + kCapacity - kReserve, x);
  // After a failure the characters past length_ are unspecified, but they stay outside the line.
  if (error != std::errc()) return false;
  length_ = static_cast<size_t>(end - text_);
  return true;
}

bool LineText::AppendFixed(double x, int width, int decimals) {
  const size_t n = quorv::WriteFixed(text_ + length_, kCapacity - length_ - kReserve, x, width, decimals);
  length_ += n;
  return n > 0;
}

}  // namespace duxel
