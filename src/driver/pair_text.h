// The text of one data-file line, built in a caller's fixed buffer so that
// writing a pair allocates nothing. The texts equal NumberString and Fixed.
#pragma once

#include <cstddef>

namespace duxel {

/// One output line under construction, held on the stack.
class LineText {
 public:
  /// Room for two compact numbers or two fixed fields of sensible size.
  static constexpr size_t kCapacity = 1024;

  /// Appends NumberString(x). Returns false (and appends nothing) when it does not fit.
  bool AppendNumberString(double x);
  /// Appends Fixed(x, width, decimals). Returns false (and appends nothing) when it does not fit.
  bool AppendFixed(double x, int width, int decimals);
  /// Appends the shortest text that reads back as the same double
  /// (std::to_chars). Returns false (and appends nothing) when it does not fit.
  bool AppendShortest(double x);
  /// Appends one character (the caller leaves room for the separators).
  void Append(char c) {
    if (length_ < kCapacity) text_[length_++] = c;
  }

  const char* data() const { return text_; }
  size_t size() const { return length_; }

 private:
  char text_[kCapacity];
  size_t length_ = 0;
};

}  // namespace duxel
