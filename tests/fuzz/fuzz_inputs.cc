#include "fuzz/fuzz_inputs.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "driver/control_file.h"
#include "driver/driver_state.h"
#include "framework/quorv_state.h"
#include "framework/random_source.h"
#include "framework/seed_file.h"
#include "language/builder.h"
#include "platform/run_end.h"

namespace duxel::fuzz {
namespace {

/// A stream buffer that takes every character and keeps only the first
/// kKept, so that a check can ask what a call said.
class DiscardingBuffer : public std::streambuf {
 public:
  bool Holds(const char* text) const { return kept_.find(text) != std::string::npos; }

 protected:
  int overflow(int c) override {
    if (c != traits_type::eof() && kept_.size() < kKept) kept_.push_back(static_cast<char>(c));
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    const auto room = static_cast<std::streamsize>(kKept - kept_.size());
    kept_.append(text, static_cast<size_t>(std::min(count, room)));
    return count;
  }

 private:
  static constexpr size_t kKept = size_t{1} << 16;
  std::string kept_;
};

/// While it lives: the library's warnings and console lines go nowhere (they
/// would slow the fuzzer and bury its report), the library is in its start-up
/// state, and a halt of the run is caught.
class QuietRun {
 public:
  QuietRun() : savedOut_(std::cout.rdbuf(&discard_)), savedErr_(std::cerr.rdbuf(&discard_)) {
    quorv::ResetQuorvForTests();
  }
  ~QuietRun() {
    std::cout.rdbuf(savedOut_);
    std::cerr.rdbuf(savedErr_);
  }
  QuietRun(const QuietRun&) = delete;
  QuietRun& operator=(const QuietRun&) = delete;

  /// Whether a warning or console line so far held `text`.
  bool Said(const char* text) const { return discard_.Holds(text); }

  /// Runs `body`; true when it returned, false when it ended the run.
  template <typename Body>
  bool Ran(Body body) {
    try {
      body();
      return true;
    } catch (const quorv::RunEnded&) {
      return false;
    }
  }

 private:
  DiscardingBuffer discard_;
  std::streambuf* savedOut_;
  std::streambuf* savedErr_;
};

/// A folder of this process for the files the readers take by name, removed
/// when the process ends.
class ScratchDirectory {
 public:
  ScratchDirectory()
      : path_(std::filesystem::temp_directory_path() / ("duxel_fuzz_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

const std::filesystem::path& ScratchFolder() {
  static const ScratchDirectory folder;
  return folder.Path();
}

std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = (ScratchFolder() / name).string();
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                               static_cast<std::streamsize>(size));
  return path;
}

/// Stops the fuzzer with a report: an invariant of the code does not hold.
[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
  std::abort();
}

}  // namespace

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void BuildFromText(const uint8_t* data, size_t size) {
  QuietRun run;
  const std::string text(reinterpret_cast<const char*>(data), size);
  run.Ran([&] {
    std::unique_ptr<quorv::GenericRV> rv = quorv::DistributionFromText(text);
    if (rv && rv->Initialized && rv->Name.empty()) Broken("a built distribution has no name");
  });
}

void EvaluateFromText(const uint8_t* data, size_t size) {
  QuietRun run;
  const std::string text(reinterpret_cast<const char*>(data), size);
  constexpr double kProbabilities[] = {0, 1e-8, 0.25, 0.5, 0.9, 1 - 1e-8, 1};
  constexpr int kDraws = 100;
  run.Ran([&] {
    std::unique_ptr<quorv::GenericRV> rv = quorv::DistributionFromText(text);
    if (!rv || !rv->Initialized || size > kLargestEvaluatedText) return;
    if (!std::isfinite(rv->Min) || !std::isfinite(rv->Max) || !std::isfinite(rv->Max - rv->Min)) {
      Broken("an accepted distribution has a support or width that is no double");
    }
    for (double p : kProbabilities) {
      if (!std::isfinite(rv->InverseCDF(p))) Broken("a quantile is not finite");
    }
    // A mixture whose weights do not sum to 1 is built and computes with the
    // weights as given, after its warning; its "moments" are then no moments
    // of a distribution (their variance may be negative or Inf - Inf), so
    // they are not held to the rule.
    if (!run.Said("Sum of Mixture probabilities")) {
      if (std::isnan(rv->Mean())) Broken("the mean is NaN");
      if (std::isnan(rv->SD())) Broken("the SD is NaN");
    }
    for (int i = 0; i < kDraws; ++i) {
      if (!std::isfinite(rv->Random())) Broken("a draw is not finite");
    }
  });
}

void ReadControlFileBytes(const uint8_t* data, size_t size) {
  QuietRun run;
  const std::string path = WriteScratchFile("fuzz.In", data, size);
  const std::string root = "!" + path.substr(0, path.size() - 3);
  const char* argv[] = {"duxel", root.c_str()};
  RunSettings settings;
  run.Ran([&] { ReadControlFile(2, argv, settings); });
}

void LoadSeedFileBytes(const uint8_t* data, size_t size) {
  QuietRun run;
  const std::string path = WriteScratchFile("Quorv.Rnd", data, size);
  const std::string again = (ScratchFolder() / "again.Rnd").string();
  quorv::RandomSource loaded;
  if (!run.Ran([&] { quorv::LoadGeneratorState(loaded, path); })) return;
  // The loaded state, written and read again, is the same state.
  quorv::RandomSource reloaded;
  if (!run.Ran([&] {
        quorv::SaveGeneratorState(loaded, again);
        quorv::LoadGeneratorState(reloaded, again);
      })) {
    Broken("a loaded state cannot be saved and loaded again");
  }
  const std::string first = FileBytes(again);
  if (!run.Ran([&] { quorv::SaveGeneratorState(reloaded, again); }) || FileBytes(again) != first) {
    Broken("a saved state does not load to itself");
  }
  for (int i = 0; i < 200; ++i) {
    if (loaded.NextWord32() != reloaded.NextWord32() || loaded.NextBit() != reloaded.NextBit() ||
        loaded.NextWord16() != reloaded.NextWord16() || loaded.NextByte8() != reloaded.NextByte8()) {
      Broken("a reloaded state draws other numbers");
    }
  }
}

}  // namespace duxel::fuzz
