#include "driver/pair_text.h"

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

bool LineText::AppendFixed(double x, int width, int decimals) {
  const size_t n = quorv::WriteFixed(text_ + length_, kCapacity - length_ - kReserve, x, width, decimals);
  length_ += n;
  return n > 0;
}

}  // namespace duxel
