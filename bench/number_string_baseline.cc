// The floor a GEN run's output can reach: formats 2,000,000 values in the
// compact form and writes them, "x y" per line, the way the data file is
// written (a line built in place, the file through one large buffer).
//   number_string_baseline OUTPUT_FILE
#include <cstdint>
#include <iostream>
#include <string>

#include "driver/output_file.h"
#include "driver/pair_text.h"
#include "platform/run_end.h"

namespace {

constexpr int kLines = 1000000;

/// A cheap deterministic spread of values over several magnitudes (64-bit LCG).
struct ValueSource {
  uint64_t state = 88172645463325252ULL;
  double Next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const double u = static_cast<double>(state >> 11) * 0x1.0p-53;
    return (u - 0.5) * 8;
  }
};

void WriteLines(const std::string& name) {
  duxel::OutputFile out;
  out.Open({name, false});
  ValueSource values;
  for (int i = 0; i < kLines; ++i) {
    duxel::LineText line;
    line.AppendNumberString(values.Next());
    line.Append(' ');
    line.AppendNumberString(values.Next());
    line.Append('\n');
    out.Stream().write(line.data(), static_cast<std::streamsize>(line.size()));
  }
  duxel::CommitOutputs({&out});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: number_string_baseline OUTPUT_FILE\n";
    return 2;
  }
  try {
    WriteLines(argv[1]);
  } catch (const quorv::RunEnded& ended) {
    return ended.exitCode;
  }
  return 0;
}
