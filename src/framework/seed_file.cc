#include "framework/seed_file.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

#include "framework/messages.h"
#include "framework/quorv_state.h"
#include "platform/file_replace.h"
#include "platform/text_reader.h"

namespace quorv {
namespace {

/// How one stream's read position is written: a base plus the element size
/// times the index of the next element, in the low 16 bits.
struct PositionCode {
  int32_t base;
  int32_t elementSize;
  int32_t elements;
};

constexpr PositionCode kWordPosition{28044, 4, 37};
constexpr PositionCode kHalfWordPosition{28198, 2, 74};
constexpr PositionCode kBytePosition{28352, 1, 148};
constexpr PositionCode kBitPosition{28506, 1, 32};

constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t kInt16Min = std::numeric_limits<int16_t>::min();
constexpr int64_t kInt16Max = std::numeric_limits<int16_t>::max();

// ---- writing ---------------------------------------------------------------

/// Collects the 190 lines of a state.
class SeedWriter {
 public:
  void Value(int64_t value) { text_ += std::to_string(value) + '\n'; }
  void Word(uint32_t word) { Value(static_cast<int32_t>(word)); }
  // The high 16 bits are written as 0; a stream with nothing left writes its base.
  void Position(int16_t count, int32_t index, const PositionCode& code) {
    Value(count > 0 ? code.base + code.elementSize * index : code.base);
  }
  void Stream(const RandomStream& stream, const PositionCode& code) {
    Value(stream.Count);
    Position(stream.Count, stream.Position, code);
    for (uint32_t word : stream.Buffer) Word(word);
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

std::string StateText(const RandomSource& source) {
  SeedWriter out;
  for (uint32_t word : source.Lag) out.Word(word);
  out.Stream(source.W, kWordPosition);
  out.Stream(source.H, kHalfWordPosition);
  out.Stream(source.B, kBytePosition);
  out.Value(source.T.Count);
  out.Position(source.T.Count, source.T.Position, kBitPosition);
  for (uint8_t bit : source.T.Bits) out.Value(bit);
  out.Value(source.Borrow & 1);
  out.Word(source.Congruential);
  return out.Text();
}

/// Halts naming the seed file, the file that failed where that is another
/// (a link's target, a temporary file), and what became of the seed file.
[[noreturn]] void HaltWriting(const std::string& path, const ReplaceFailure& failure) {
  std::string where = path;
  const std::string target = LinkTarget(path);
  if (target != path) where += " (a link to " + target + ")";
  if (failure.file != path && failure.file != target) where += ": " + failure.file;
  HaltBecause("Cannot write the seed file " + where + ": " + std::strerror(failure.error) +
              (failure.unchanged ? "; the seed file is unchanged" : "; the seed file may be incomplete"),
              kExitInputOutput);
}

// ---- reading ---------------------------------------------------------------

/// Why a state cannot give random words, or null when it can. Each part of
/// the generator has states it never leaves, and the two parts are combined
/// so that each hides the other's weaknesses: with one part stuck, the words
/// are the other part's alone, and with both stuck every word is the same
/// (all zeros make a rejection sampler loop for ever).
/// - The subtract-with-borrow part stays at a lag table of all zeros with
///   borrow 0, and of all ones with borrow 1.
/// - The congruential part multiplies by an odd number modulo 2^32, so an
///   even word keeps its low zero bits for ever and 0 stays 0; every state
///   this system writes holds an odd word there (seeding makes it odd).
const char* WeakStateReason(const RandomSource& state) {
  const auto all = [&](uint32_t word) {
    for (uint32_t lag : state.Lag) {
      if (lag != word) return false;
    }
    return true;
  };
  const bool lagStuck = ((state.Borrow & 1) == 0 && all(0)) || ((state.Borrow & 1) == 1 && all(0xFFFFFFFFu));
  const bool congruentialWeak = (state.Congruential & 1u) == 0;
  if (lagStuck && congruentialWeak) return "every word it would give is the same";
  if (lagStuck) {
    return "its 37 lag words (lines 1 to 37) are all 0 with borrow 0 or all -1 with borrow 1, which the "
           "subtract-with-borrow part never leaves";
  }
  if (congruentialWeak) return "the congruential word (line 190) is even, so its low bits would stay zero for ever";
  return nullptr;
}

/// Reads the 190 lines one value a line, halting on the first that does not fit.
class SeedReader {
 public:
  explicit SeedReader(const std::string& path) : path_(path) {
    if (!reader_.Open(path)) HaltBecause(reader_.Error());
  }

  int64_t Value(int64_t lo, int64_t hi) {
    const int line = reader_.LineNumber();
    reader_.SkipBlanks();
    int64_t value = 0;
    if (reader_.AtLineEnd()) {
      // An empty line would let the next line's value slip into this one.
      HaltBecause(Where(line) + "expected an integer, found " +
                  (reader_.AtFileEnd() ? "the end of the file" : "an empty line"));
    }
    if (!reader_.ReadInteger(value) || !reader_.AtNumberEnd()) HaltBecause(reader_.Error());
    if (value < lo || value > hi) {
      HaltBecause(Where(line) + "value " + std::to_string(value) + " is outside " + std::to_string(lo) + ".." +
                  std::to_string(hi));
    }
    reader_.SkipRestOfLine();
    return value;
  }
  uint32_t Word() { return static_cast<uint32_t>(Value(kInt32Min, kInt32Max)); }
  int16_t Count() { return static_cast<int16_t>(Value(kInt16Min, kInt16Max)); }

  /// The index of the next element; only meaningful while elements are left,
  /// and then it must leave `count` elements inside the buffer.
  int32_t Position(int16_t count, const PositionCode& code) {
    const int line = reader_.LineNumber();
    const auto low = static_cast<int32_t>(static_cast<uint32_t>(Value(kInt32Min, kInt32Max)) & 0xFFFFu);
    if (count <= 0) return 0;
    const int32_t offset = low - code.base;
    const int32_t index = offset / code.elementSize;
    if (offset < 0 || offset % code.elementSize != 0 || index + count > code.elements) {
      HaltBecause(Where(line) + "read position " + std::to_string(low) + " with " + std::to_string(count) +
                  " elements left is outside the " + std::to_string(code.elements) + "-element buffer");
    }
    return index;
  }
  void Stream(RandomStream& stream, const PositionCode& code) {
    stream.Count = Count();
    stream.Position = Position(stream.Count, code);
    for (uint32_t& word : stream.Buffer) word = Word();
  }

  /// Halts naming the file when a part of the generator could never leave
  /// the state read (see WeakStateReason).
  void RefuseWeakState(const RandomSource& state) const {
    if (const char* reason = WeakStateReason(state)) {
      HaltBecause(path_ + ": not a usable generator state: " + reason +
                  ". Replace it with a seed file a run has written, or remove it to use the default seeds.");
    }
  }

 private:
  std::string Where(int line) const { return path_ + ", line " + std::to_string(line) + ": "; }

  std::string path_;
  TextReader reader_;
};

/// True when the environment asks a run to wait for a seed file that another
/// run holds, rather than to refuse at once.
bool WaitForSeedFile() {
  const char* value = std::getenv(kSeedWaitVariable);
  return value != nullptr && *value != '\0' && std::string(value) != "0";
}

/// Locks the found seed file for the rest of the run, then loads it. Two runs
/// that read one state would draw the same numbers and one update would be
/// lost, so a second run refuses unless it was asked to wait.
void LockAndLoad(QuorvState& q) {
  if (q.SeedFile.Lock.Lock(q.SeedFile.Path, WaitForSeedFile()) == FileLock::Outcome::Busy) {
    HaltBecause("The seed file " + q.SeedFile.Path +
                " is in use by another run, which would draw the same numbers. Give each run its own stream "
                "(--seed N --stream S) or its own seed file (a folder of its own, or one named by QUORV), or set " +
                kSeedWaitVariable + "=1 to wait for the other run to end.",
                kExitInputOutput);
  }
  LoadGeneratorState(q.Random, q.SeedFile.Path);
}

}  // namespace

std::string SeedDirectoryFrom(const std::string& environmentValue) {
  const size_t keep = environmentValue.find_last_not_of("/\\");
  if (keep != std::string::npos) return environmentValue.substr(0, keep + 1) + "/";
  // Only separators: "/" names the root, which stays a directory of its own.
  return !environmentValue.empty() && environmentValue.front() == '/' ? "/" : "";
}

void SeedFileStartUp() {
  QuorvState& q = Quorv();
  const char* value = std::getenv("QUORV");
  q.SeedFile.Directory = SeedDirectoryFrom(value == nullptr ? "" : value);
  q.SeedFile.SeedFileFound = true;
  q.SeedFile.Lock.Release();
  q.SeedFile.Path = kSeedFileName;
  if (CanBeOpenedForReading(q.SeedFile.Path)) {
    LockAndLoad(q);
    return;
  }
  q.SeedFile.Path = q.SeedFile.Directory + kSeedFileName;
  if (CanBeOpenedForReading(q.SeedFile.Path)) {
    LockAndLoad(q);
    return;
  }
  q.SeedFile.SeedFileFound = false;
  WriteNotice("Using default random number generator seeds.");
  q.Random.SetSeeds(RandomSource::kDefaultSeed1, RandomSource::kDefaultSeed2);
}

std::string GeneratorStateText(const RandomSource& source) { return StateText(source); }

void SaveGeneratorState(const RandomSource& source, const std::string& path) {
  if (std::optional<ReplaceFailure> failure = ReplaceFileContent(path, StateText(source))) HaltWriting(path, *failure);
}

void LoadGeneratorState(RandomSource& source, const std::string& path) {
  SeedReader in(path);
  RandomSource state = source;
  for (uint32_t& word : state.Lag) word = in.Word();
  in.Stream(state.W, kWordPosition);
  in.Stream(state.H, kHalfWordPosition);
  in.Stream(state.B, kBytePosition);
  state.T.Count = in.Count();
  state.T.Position = in.Position(state.T.Count, kBitPosition);
  // A bit-byte keeps its lowest bit, so a stream of bits hands out only 0 and 1.
  for (uint8_t& bit : state.T.Bits) bit = static_cast<uint8_t>(in.Value(0, 255) & 1);
  state.Borrow = static_cast<uint8_t>(in.Value(0, 255) & 1);
  state.Congruential = in.Word();
  in.RefuseWeakState(state);
  source = state;
}

}  // namespace quorv
