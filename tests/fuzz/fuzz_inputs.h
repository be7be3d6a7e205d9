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

/// DistributionFromText on the bytes, and on an accepted object a few
/// quantiles, the mean and SD and 100 draws: the support, the quantiles and
/// the draws must be finite, the mean and SD never NaN. Texts longer than
/// kLargestEvaluatedText are only built, so that one input's work stays
/// bounded (a long composite integrates for seconds per moment).
void EvaluateFromText(const uint8_t* data, size_t size);

/// The longest specification EvaluateFromText evaluates.
inline constexpr size_t kLargestEvaluatedText = 160;

/// ReadControlFile on the bytes as the content of a control file.
void ReadControlFileBytes(const uint8_t* data, size_t size);

/// LoadGeneratorState on the bytes as the content of a seed file; a state
/// that loads must save and load again to the same state.
void LoadSeedFileBytes(const uint8_t* data, size_t size);

/// The bytes of a file, as the targets and the corpus replay read them.
std::string FileBytes(const std::filesystem::path& path);

}  // namespace duxel::fuzz
