// libFuzzer entry: the control-file reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  duxel::fuzz::ReadControlFileBytes(data, size);
  return 0;
}
