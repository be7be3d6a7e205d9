// Probability files written by a test: a scratch file in the current
// directory, and the texts of Bins and Vals files.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/generic_rv.h"

namespace quorv::testing {

/// A text file in the current directory under a name of its own (letters,
/// digits, "-" and ".", so that a specification can name it), removed again
/// when the object goes.
class ScratchFile {
 public:
  explicit ScratchFile(const std::string& content);
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};

/// What DistributionFromText gives for family(file) with a file holding `content`.
std::unique_ptr<GenericRV> FromProbabilityFile(const std::string& family, const std::string& content);

/// A Bins file: "Min Max NBins", then one probability a line. NBins is the
/// number of probabilities unless another count is to be stated.
std::string BinsFileText(double min, double max, const std::vector<double>& probabilities,
                         std::optional<int> statedCount = std::nullopt);

/// A Vals file: an unused 0, the count, then "value probability" a line;
/// the count as for BinsFileText.
std::string ValsFileText(const std::vector<std::pair<double, double>>& entries,
                         std::optional<int> statedCount = std::nullopt);

}  // namespace quorv::testing
