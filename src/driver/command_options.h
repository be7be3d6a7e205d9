// The command line: options before the control file's root name, each
// refused with a reason when it cannot be used.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace duxel {

/// What the command line asked for.
struct CommandOptions {
  bool help = false;
  bool version = false;
  bool overwrite = false;  // as a leading "!" on the root name
  bool append = false;     // as a leading "+" on the root name
  std::optional<uint32_t> seed;
  std::optional<uint32_t> stream;  // only with seed
  bool csv = false;
  bool dataToStandardOutput = false;  // --csv=-
  bool json = false;                  // also write the record NAME.json
  std::optional<int32_t> replications;  // samples from one continuing stream
  std::optional<uint32_t> threads;       // the workers of the parallel loops
  std::string root;  // the control file's root name, prefixes kept
};

/// The parsed options, or the reason they cannot be used.
struct ParsedCommandLine {
  CommandOptions options;
  std::string error;  // empty when the command line can be used
};

/// Largest accepted stream number: streams are the 2^31 odd congruential seeds.
inline constexpr uint32_t kLastStream = 0x7FFFFFFFu;

/// Largest accepted --replications.
inline constexpr int32_t kMaxReplications = 1000000;

/// Reads the arguments after the program name. Options come first; "--" ends
/// them, so a root name may begin with "-". Exactly one root name is needed
/// unless --help or --version is asked for.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

/// The output file name with the prefixes the options stand for: "+" for
/// --append, then "!" for --overwrite (after a "+" the name already has).
std::string WithOutputPrefixes(const CommandOptions& options, const std::string& name);

}  // namespace duxel
