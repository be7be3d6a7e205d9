// The seed file "Quorv.Rnd": finding it at start-up, and the 190-line text
// form of the generator state.
#pragma once

#include <string>

#include "framework/random_source.h"

namespace quorv {

inline constexpr const char* kSeedFileName = "Quorv.Rnd";

/// Set (to anything but "" or "0"), a run waits for a seed file that another
/// run holds instead of refusing at once.
inline constexpr const char* kSeedWaitVariable = "QUORV_SEED_WAIT";

/// The seed directory from the value of "QUORV": trailing "/" and "\"
/// removed, then one "/" appended if anything is left.
std::string SeedDirectoryFrom(const std::string& environmentValue);

/// Start-up step: looks for "Quorv.Rnd" in the current directory, then in the
/// seed directory; locks the first found for the rest of the run and loads it
/// (setting SeedFileFound and Path in Quorv().SeedFile), or writes "Using
/// default random number generator seeds." and keeps the default seeds. A
/// seed file that another run holds halts at once (kExitInputOutput), unless
/// kSeedWaitVariable asks to wait.
void SeedFileStartUp();

/// Writes the state to `path` in the 190-line format. A symbolic link is
/// followed to the file it names, which is replaced atomically (a temporary
/// file beside it, then a rename) where its folder allows, in place otherwise.
/// A failure halts with a message naming the file that failed.
void SaveGeneratorState(const RandomSource& source, const std::string& path);

/// The 190-line text that SaveGeneratorState writes for `source`.
std::string GeneratorStateText(const RandomSource& source);

/// Reads a state written by SaveGeneratorState. A file that is not 190 values
/// in their ranges (each ending in a blank or its line end), or a state in
/// which a part of the generator is stuck, halts with a message naming the
/// file and the line or the reason; the source is then left as it was.
void LoadGeneratorState(RandomSource& source, const std::string& path);

}  // namespace quorv
