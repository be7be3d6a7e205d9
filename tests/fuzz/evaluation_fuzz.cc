// libFuzzer entry: DistributionFromText on arbitrary text, then the
// operations a run takes of what it accepted.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  duxel::fuzz::EvaluateFromText(data, size);
  return 0;
}
