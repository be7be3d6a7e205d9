/*
 * Walks the argument list once, filling a CommandOptions until it meets an argument that is not an
 * option, then takes that one as the root name. TakeOption splits and checks one argument and
 * hands it to SetFlag or SetValue, moving the shared index on when the value is the next argument.
 * The first problem is kept as text in error_, which ends the walk and is returned beside the
 * options gathered so far. WithOutputPrefixes stands apart and works on the finished options.
 */
#include "driver/command_options.h"

#include <charconv>
#include <limits>
#include <set>

#include "driver/thread_count.h"

namespace duxel {
namespace {

/// An option's value as an unsigned integer within lo..hi, or nothing.
std::optional<uint64_t> UnsignedValue(const std::string& text, uint64_t lo, uint64_t hi) {
  uint64_t value = 0;
  const char* end = text.data() + text.size();
  // from_chars takes no sign, blank or prefix for an unsigned type, so "+5", "-1" and " 5" fail. A
  // number too large for 64 bits sets error, and "12x" leaves stop short of end.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < lo || value > hi) return std::nullopt;
  return value;
}

// A name must stand in one of these two lists to be accepted. SetValue's last branch takes
// whatever it does not test for, so a value option added here without its own branch would be read
// as --replications.
const char* const kValueOptions[] = {"--seed", "--stream", "--replications", "--threads"};
const char* const kFlagOptions[] = {"--help", "-h", "--version", "--overwrite", "--append", "--csv", "--csv=-",
                                    "--json"};

bool Takes(const std::string& name, const char* const* begin, const char* const* end) {
  for (const char* const* option = begin; option != end; ++option) {
    if (name == *option) return true;
  }
  return false;
}

class Parser {
 public:
  explicit Parser(const std::vector<std::string>& args) : args_(args) {}

  ParsedCommandLine Parse() {
    size_t i = 0;
    for (; i < args_.size() && error_.empty(); ++i) {
      const std::string& arg = args_[i];
      if (arg == "--") {
        ++i;
        break;
      }
      // An empty argument or a lone "-" counts as a name, not an option.
      if (arg.size() < 2 || arg.front() != '-') break;
      TakeOption(arg, i);
    }
    if (!error_.empty()) return {options_, error_};
    if (i < args_.size()) options_.root = args_[i++];
    if (i < args_.size()) {
      const std::string& extra = args_[i];
      if (extra.size() > 1 && extra.front() == '-') {
        return {options_, "Option " + extra + " after the control-file name " + options_.root +
                              ": options go before the name."};
      }
      return {options_, "Illegal number of parameters."};
    }
    const bool answersOnly = options_.help || options_.version;
    if (options_.root.empty() && !answersOnly) return {options_, "Illegal number of parameters."};
    // Tested after the walk, so --stream may come before --seed.
    if (options_.stream && !options_.seed) return {options_, "--stream needs --seed: a stream is one of a seed's."};
    return {options_, ""};
  }

 private:
  void TakeOption(const std::string& arg, size_t& i) {
    std::string name = arg;
    std::optional<std::string> value;
    const size_t equals = arg.find('=');
    // "--csv=-" is a flag in its own right; split at the "=", it would be refused as --csv with a
    // value.
    if (equals != std::string::npos && arg != "--csv=-") {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
    }
    const bool takesValue = Takes(name, std::begin(kValueOptions), std::end(kValueOptions));
    if (!takesValue && !Takes(name, std::begin(kFlagOptions), std::end(kFlagOptions))) {
      error_ = "Unknown option " + arg + ".";
      return;
    }
    // Both spellings of --csv share one key, so giving the two together counts as a repeat.
    const std::string key = name == "--csv=-" ? "--csv" : name;
    if (!seen_.insert(key).second) {
      error_ = "Option " + key + " is given twice.";
      return;
    }
    if (!takesValue) {
      if (value) {
        error_ = "Option " + name + " takes no value.";
        return;
      }
      SetFlag(name);
      return;
    }
    if (!value) {
      if (i + 1 >= args_.size()) {
        error_ = "Option " + name + " needs a value.";
        return;
      }
      // The next argument is taken whatever it looks like, even "--". The increment moves Parse's
      // own index, so the value is not then read as an option.
      value = args_[++i];
    }
    SetValue(name, *value);
  }

  void SetFlag(const std::string& name) {
    if (name == "--help" || name == "-h") options_.help = true;
    if (name == "--version") options_.version = true;
    if (name == "--overwrite") options_.overwrite = true;
    if (name == "--append") options_.append = true;
    if (name == "--csv" || name == "--csv=-") options_.csv = true;
    if (name == "--csv=-") options_.dataToStandardOutput = true;
    if (name == "--json") options_.json = true;
  }

  void SetValue(const std::string& name, const std::string& value) {
    if (name == "--seed") {
      const auto seed = UnsignedValue(value, 0, std::numeric_limits<uint32_t>::max());
      if (!seed) error_ = "--seed needs a whole number from 0 to 4294967295, found \"" + value + "\".";
      // The range check above makes the narrowing cast lossless; a refused value leaves the field
      // unset.
      if (seed) options_.seed = static_cast<uint32_t>(*seed);
    } else if (name == "--stream") {
      const auto stream = UnsignedValue(value, 0, kLastStream);
      if (!stream) error_ = "--stream needs a whole number from 0 to 2147483647, found \"" + value + "\".";
      if (stream) options_.stream = static_cast<uint32_t>(*stream);
    } else if (name == "--threads") {
      const auto count = UnsignedValue(value, 1, kMaxThreads);
      if (!count) {
        error_ = "--threads needs a whole number from 1 to " + std::to_string(kMaxThreads) + ", found \"" + value + "\".";
      }
      if (count) options_.threads = static_cast<uint32_t>(*count);
    } else {
      const auto count = UnsignedValue(value, 1, kMaxReplications);
      if (!count) error_ = "--replications needs a whole number from 1 to 1000000, found \"" + value + "\".";
      if (count) options_.replications = static_cast<int32_t>(*count);
    }
  }

  const std::vector<std::string>& args_;
  CommandOptions options_;
  std::set<std::string> seen_;
  std::string error_;
};

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) { return Parser(args).Parse(); }

std::string WithOutputPrefixes(const CommandOptions& options, const std::string& name) {
  std::string result = name;
  const bool hasAppend = !result.empty() && result.front() == '+';
  // The "!" goes in first and the "+" in front of it, so both options turn "out" into "+!out". A
  // name "+out" keeps its single "+" and also becomes "+!out".
  if (options.overwrite) result.insert(hasAppend ? 1 : 0, "!");
  if (options.append && !hasAppend) result.insert(0, "+");
  return result;
}

}  // namespace duxel
