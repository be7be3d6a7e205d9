// libFuzzer entry: DistributionFromText on arbitrary text.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  duxel::fuzz::BuildFromText(data, size);
  return 0;
}
