#include "language/probability_file.h"

#include <cmath>
#include <cstdint>

#include "families/discrete/discrete_family.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "framework/real48.h"
#include "framework/real_array.h"
#include "platform/text_reader.h"

namespace quorv {
namespace {

// Up to here a number read from a file is shown in compact form; larger ones
// in scientific form, where the compact form would spell out 16 or more digits.
constexpr double kCompactLimit = 1e15;

/// A number read from the file, as a message shows it.
std::string Found(double x) {
  if (std::fabs(x) < kCompactLimit) return NumberString(x);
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
    if (reader_.Open(name_)) return true;
    if (reader_.TooLarge()) return Report(reader_.Error());
    WriteMessageLine("Cannot find probability file " + name_);
    return false;
  }

  bool Real(double& value) { return ReaderStep(reader_.ReadReal(value)); }
  bool Integer(int64_t& value) { return ReaderStep(reader_.ReadInteger(value)); }

  /// After the last number of a line: the number must end there (a blank or
  /// the line end follows it), and the rest of the line is skipped.
  bool EndOfLine() {
    line_ = reader_.LineNumber();
    std::string rest;
    if (!reader_.ReadLine(rest) || rest.empty() || IsSeparator(rest[0])) return true;
    size_t end = 0;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    return Bad("expected a blank or the line end after a number, found \"" + rest.substr(0, end) + "\"");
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
    if (Real48::Fits(v)) return true;
    return Bad("expected a value of magnitude at most 1.7E38, found " + Found(v));
  }

  /// A failure found on the line of the last number read.
  bool Bad(const std::string& what) {
    return Report(name_ + ", line " + IntegerString(line_) + ": " + what);
  }

 private:
  static bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r'; }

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
  for (int16_t i = 1; i <= bins->NValues; ++i) {
    double p = 0;
    if (!file.Real(p) || !file.EndOfLine() || !file.Probability(p)) return nullptr;
    bins->BinProb[i] = Real48(p);
  }
  if (!file.SomeProbability()) return nullptr;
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
  for (int16_t i = 1; i <= count; ++i) {
    double value = 0;
    double p = 0;
    if (!file.Real(value) || !file.Real(p) || !file.EndOfLine() || !file.Value(value) || !file.Probability(p)) {
      return nullptr;
    }
    vals->ValValue[i] = Real48(value);
    vals->ValProb[i] = Real48(p);
  }
  if (!file.SomeProbability()) return nullptr;
  vals->Complete(count);
  return vals;
}

}  // namespace quorv
