#include "language/probability_file.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "families/discrete/discrete_family.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "framework/real48.h"
#include "framework/real_array.h"
#include "platform/text_reader.h"

namespace quorv {
namespace {

// Up to here a number read from a file is shown in compact form; larger ones
// in scientific form, where the compact form would spell out 16 or more digits.
constexpr double kCompactLimit = 1e15;

// The smallest magnitude the 6-byte real holds, 2^-128, as messages show it.
const std::string kSmallestText = "2.9E-39";

// A sum of probabilities up to here is taken as 1 written to a few digits.
constexpr double kMostUnnormalisedSum = 1.01;

// A table that was normalised is noted at the lowest level: the run goes on.
constexpr WarningLevel kNoteLevel = WarningLevel::kUnknownFamily;

/// A number read from the file, as a message shows it.
std::string Found(double x) {
  const std::string compact = NumberString(x);
  // Too small for the compact form to tell from 0: scientific form instead.
  const bool shownAsZero = x != 0 && (compact == "0" || compact == "-0");
  if (std::fabs(x) < kCompactLimit && !shownAsZero) return compact;
  std::string text = Scientific23(x);
  return text[0] == ' ' ? text.substr(1) : text;
}

/// The numbers of one probability file, read in free format with the rest
/// of each line skipped; every failure writes one line and makes the reads
/// that follow fail too.
class ProbabilityFile {
 public:
  explicit ProbabilityFile(const std::string& name) : name_(name) {}

  bool Open() {
    if (reader_.Open(name_)) {
      Quorv().ProbabilityFilesRead.push_back(name_);
      return true;
    }
    if (!reader_.Missing()) return Report(reader_.Error());
    WriteMessageLine("Cannot find probability file " + name_);
    return false;
  }

  bool Real(double& value) { return ReaderStep(reader_.ReadReal(value)); }
  bool Integer(int64_t& value) { return ReaderStep(reader_.ReadInteger(value)); }

  /// After the last number of a line: the number must end there (a blank or
  /// the line end follows it), and the rest of the line is skipped.
  bool EndOfLine() {
    line_ = reader_.LineNumber();
    if (!reader_.AtNumberEnd()) return Report(reader_.Error());
    reader_.SkipRestOfLine();
    return true;
  }

  /// A count of table entries the tables can hold.
  bool Count(int64_t count, const char* what) {
    if (count >= 1 && count <= kRealArMaxIndex) return true;
    return Bad(std::string("expected ") + what + " from 1 to " + IntegerString(kRealArMaxIndex) + ", found " +
               IntegerString(count));
  }

  /// A probability: not negative, and with the running sum within what the
  /// 6-byte real holds.
  bool Probability(double p) {
    if (!(p >= 0)) return Bad("expected a probability of at least 0, found " + Found(p));
    if (!Representable(p)) return Bad("expected a probability of 0 or at least " + kSmallestText + ", found " + Found(p));
    sum_ += p;
    if (!Real48::Fits(sum_)) return Bad("expected probabilities that add up to at most 1.7E38, found " + Found(p));
    return true;
  }

  /// After the last probability: a table without any probability describes
  /// no distribution, and no quantile could be found in it.
  bool SomeProbability() {
    if (sum_ > 0) return true;
    return Bad("expected probabilities that add up to more than 0, found only zeros");
  }

  /// A value the 6-byte real can hold.
  bool Value(double v) {
    if (!Real48::Fits(v)) return Bad("expected a value of magnitude at most 1.7E38, found " + Found(v));
    if (!Representable(v)) return Bad("expected a value of 0 or of magnitude at least " + kSmallestText + ", found " + Found(v));
    return true;
  }

  /// The factor that makes the probabilities add up to 1, after one warning,
  /// when they add up to clearly more: such a table is a set of weights, and
  /// used as it stands it would describe one distribution and draw another.
  /// 1 otherwise, so a table written to a few digits stays as it was.
  double Normaliser() const {
    if (sum_ <= kMostUnnormalisedSum) return 1;
    Warn(kNoteLevel, "The probabilities in " + name_ + " add up to " + NumberString(sum_) +
                         "; each is divided by that sum.");
    return 1 / sum_;
  }

  /// A failure found on the line of the last number read.
  bool Bad(const std::string& what) {
    return Report(name_ + ", line " + IntegerString(line_) + ": " + what);
  }

 private:
  /// False for a number so small that the 6-byte real would make it 0.
  static bool Representable(double x) { return x == 0 || std::fabs(x) >= Real48::kMinPositive; }

  bool ReaderStep(bool ok) {
    line_ = reader_.LineNumber();
    return ok || Report(reader_.Error());
  }

  bool Report(const std::string& what) {
    WriteMessageLine("Bad probability file: " + what);
    return false;
  }

  std::string name_;
  TextReader reader_;
  int line_ = 1;
  double sum_ = 0;
};

}  // namespace

std::unique_ptr<GenericRV> BinsFromFile(const std::string& fileName) {
  ProbabilityFile file(fileName);
  if (!file.Open()) return nullptr;
  double min = 0;
  double max = 0;
  int64_t nBins = 0;
  if (!file.Real(min) || !file.Real(max) || !file.Integer(nBins) || !file.EndOfLine()) return nullptr;
  if (!file.Value(min) || !file.Value(max)) return nullptr;
  if (!file.Count(nBins, "a bin count")) return nullptr;
  if (!(min < max)) {
    file.Bad("expected Min < Max, found Min " + Found(min) + " and Max " + Found(max));
    return nullptr;
  }
  auto bins = std::make_unique<BinsRV>();
  // A refused table is never filled: the object goes back uninitialised.
  if (!bins->Init(min, max, static_cast<int16_t>(nBins))) return bins;
  std::vector<double> probabilities(static_cast<size_t>(bins->NValues) + 1);
  for (int16_t i = 1; i <= bins->NValues; ++i) {
    if (!file.Real(probabilities[i]) || !file.EndOfLine() || !file.Probability(probabilities[i])) return nullptr;
  }
  if (!file.SomeProbability()) return nullptr;
  const double factor = file.Normaliser();
  for (int16_t i = 1; i <= bins->NValues; ++i) bins->BinProb[i] = Real48(probabilities[i] * factor);
  bins->Complete();
  return bins;
}

std::unique_ptr<GenericRV> ValsFromFile(const std::string& fileName) {
  ProbabilityFile file(fileName);
  if (!file.Open()) return nullptr;
  int64_t unused = 0;
  if (!file.Integer(unused) || !file.EndOfLine()) return nullptr;
  auto vals = std::make_unique<ValsRV>();
  int64_t n = 0;
  if (!file.Integer(n) || !file.EndOfLine() || !file.Count(n, "a value count")) return nullptr;
  const auto count = static_cast<int16_t>(n);
  // A refused table is never filled: the object goes back uninitialised.
  if (!vals->Init(count)) return vals;
  std::vector<double> probabilities(static_cast<size_t>(count) + 1);
  for (int16_t i = 1; i <= count; ++i) {
    double value = 0;
    double& p = probabilities[i];
    if (!file.Real(value) || !file.Real(p) || !file.EndOfLine() || !file.Value(value) || !file.Probability(p)) {
      return nullptr;
    }
    vals->ValValue[i] = Real48(value);
  }
  if (!file.SomeProbability()) return nullptr;
  const double factor = file.Normaliser();
  for (int16_t i = 1; i <= count; ++i) vals->ValProb[i] = Real48(probabilities[i] * factor);
  vals->Complete(count);
  return vals;
}

}  // namespace quorv
