// The record of a run (--json): what was asked, what was built, how the
// controller was found, what came out, and the generator's state before and
// after, so that a study can check and reproduce any one run.
#pragma once

#include <string>

#include "driver/command_options.h"
#include "driver/driver_state.h"
#include "framework/random_source.h"

namespace duxel {

/// What the record needs besides the driver's state.
struct RunRecordInputs {
  const CommandOptions* options = nullptr;
  std::string controlText;         // the control file as read
  quorv::RandomSource startState;  // the generator when the run began
  std::string seedFilePath;        // "" unless a seed file was read
  std::string reportText;          // what this run wrote to its report
  bool sampleDone = false;         // a sample was generated and summed
  int exitStatus = 0;
};

/// The JSON text of the record.
std::string RunRecordText(const DriverState& state, const RunRecordInputs& in);

/// 64-bit FNV-1a of `text` as 16 hexadecimal digits (Fowler, Noll and Vo):
/// the digest that names a generator state in the record.
std::string Fnv1a64(const std::string& text);

}  // namespace duxel
