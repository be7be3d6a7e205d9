// What each fuzz target does with one input, shared by the libFuzzer entry
// points and by the test that replays the seed corpus under the usual build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace duxel::fuzz {

/// DistributionFromText on the bytes as a specification text.
void BuildFromText(const uint8_t* data, size_t size);

/// ReadControlFile on the bytes as the content of a control file.
void ReadControlFileBytes(const uint8_t* data, size_t size);

/// LoadGeneratorState on the bytes as the content of a seed file; a state
/// that loads must save and load again to the same state.
void LoadSeedFileBytes(const uint8_t* data, size_t size);

/// The bytes of a file, as the targets and the corpus replay read them.
std::string FileBytes(const std::filesystem::path& path);

}  // namespace duxel::fuzz
