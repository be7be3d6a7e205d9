/*
 * Writes probability tables to short-lived files and builds distributions from them. The text
 * functions lay out the content, and FromProbabilityFile puts such content in a ScratchFile and
 * names that file in a specification.
 */
#include "support/probability_files.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>

#include "language/builder.h"

namespace quorv::testing {
namespace {

/// A number with all the digits that bring the same double back.
std::string Exact(double x) {
  // 17 significant digits with sign, point and exponent take at most 24 characters.
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", x);
  return text;
}

}  // namespace

ScratchFile::ScratchFile(const std::string& content) {
  // The process and the object's address tell live files apart.
  name_ = "quorv-scratch-" + std::to_string(getpid()) + "-" +
          std::to_string(reinterpret_cast<uintptr_t>(this)) + ".txt";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // anyone opens the name.
  std::ofstream(name_, std::ios::binary) << content;
}

ScratchFile::~ScratchFile() { std::remove(name_.c_str()); }

std::unique_ptr<GenericRV> FromProbabilityFile(const std::string& family, const std::string& content) {
  // Lives until the return value has been built; the file is gone once the caller has the result.
  ScratchFile file(content);
  return DistributionFromText(family + "(" + file.Name() + ")");
}

std::string BinsFileText(double min, double max, const std::vector<double>& probabilities,
                         std::optional<int> statedCount) {
  // A stated count may differ from the real one, which gives a file that contradicts itself.
  std::string count = statedCount ? std::to_string(*statedCount) : std::to_string(probabilities.size());
  std::string text = Exact(min) + " " + Exact(max) + " " + count + "\n";
  for (double p : probabilities) text += Exact(p) + "\n";
  return text;
}

std::string ValsFileText(const std::vector<std::pair<double, double>>& entries, std::optional<int> statedCount) {
  std::string count = statedCount ? std::to_string(*statedCount) : std::to_string(entries.size());
  std::string text = "0\n" + count + "\n";
  for (const auto& [value, p] : entries) text += Exact(value) + " " + Exact(p) + "\n";
  return text;
}

}  // namespace quorv::testing
