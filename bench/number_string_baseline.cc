// The floor a GEN run's output can reach: formats 2,000,000 values with
// NumberString and writes them, "x y" per line, through one large buffer.
//   number_string_baseline OUTPUT_FILE
#include <cstdint>
#include <fstream>
#include <iostream>
#include <vector>

#include "framework/number_string.h"

namespace {

constexpr int kLines = 1000000;
constexpr size_t kBufferBytes = size_t{1} << 20;

/// A cheap deterministic spread of values over several magnitudes (64-bit LCG).
struct ValueSource {
  uint64_t state = 88172645463325252ULL;
  double Next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const double u = static_cast<double>(state >> 11) * 0x1.0p-53;
    return (u - 0.5) * 8;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: number_string_baseline OUTPUT_FILE\n";
    return 2;
  }
  std::vector<char> buffer(kBufferBytes);
  std::ofstream out;
  out.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  out.open(argv[1], std::ios::binary | std::ios::trunc);
  if (!out) {
    std::cerr << "cannot create " << argv[1] << '\n';
    return 1;
  }
  ValueSource values;
  for (int i = 0; i < kLines; ++i) {
    const double x = values.Next();
    const double y = values.Next();
    out << quorv::NumberString(x) << ' ' << quorv::NumberString(y) << '\n';
  }
  out.close();
  return out ? 0 : 1;
}
