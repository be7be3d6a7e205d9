// The command line's options: what each form gives and what is refused.
#include "driver/command_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace duxel {
namespace {

/// A command line that can be used, and the options it must give.
struct AcceptedCase {
  const char* what;
  std::vector<std::string> args;
  CommandOptions expected;
};

CommandOptions With(const std::string& root, void (*set)(CommandOptions&) = nullptr) {
  CommandOptions options;
  options.root = root;
  if (set) set(options);
  return options;
}

const std::vector<AcceptedCase> kAccepted = {
    {"a root name alone", {"run"}, With("run")},
    {"the prefixes stay part of the name", {"+!run"}, With("+!run")},
    {"--overwrite and --append", {"--append", "--overwrite", "run"},
     With("run", [](CommandOptions& o) { o.append = o.overwrite = true; })},
    {"--seed with its value apart", {"--seed", "4294967295", "run"},
     With("run", [](CommandOptions& o) { o.seed = 4294967295u; })},
    {"--seed=N and --stream=S", {"--seed=0", "--stream=2147483647", "run"},
     With("run", [](CommandOptions& o) { o.seed = 0u, o.stream = 2147483647u; })},
    {"--csv to the data file", {"--csv", "run"}, With("run", [](CommandOptions& o) { o.csv = true; })},
    {"--csv=- to standard output", {"--csv=-", "run"},
     With("run", [](CommandOptions& o) { o.csv = o.dataToStandardOutput = true; })},
    {"-- ends the options", {"--", "-run"}, With("-run")},
    {"a lone - is a name", {"-"}, With("-")},
    {"--help needs no name", {"--help"}, With("", [](CommandOptions& o) { o.help = true; })},
    {"-h before a name", {"-h", "run"}, With("run", [](CommandOptions& o) { o.help = true; })},
    {"--version", {"--version"}, With("", [](CommandOptions& o) { o.version = true; })},
    {"--threads from 1", {"--threads", "1", "run"}, With("run", [](CommandOptions& o) { o.threads = 1u; })},
    {"--threads=1024", {"--threads=1024", "run"}, With("run", [](CommandOptions& o) { o.threads = 1024u; })},
};

TEST(CommandOptionsTest, AcceptedCommandLines) {
  for (const AcceptedCase& c : kAccepted) {
    SCOPED_TRACE(c.what);
    const ParsedCommandLine parsed = ParseCommandLine(c.args);
    EXPECT_EQ(parsed.error, "");
    const CommandOptions& got = parsed.options;
    EXPECT_EQ(got.root, c.expected.root);
    EXPECT_EQ(got.help, c.expected.help);
    EXPECT_EQ(got.version, c.expected.version);
    EXPECT_EQ(got.overwrite, c.expected.overwrite);
    EXPECT_EQ(got.append, c.expected.append);
    EXPECT_EQ(got.seed, c.expected.seed);
    EXPECT_EQ(got.stream, c.expected.stream);
    EXPECT_EQ(got.csv, c.expected.csv);
    EXPECT_EQ(got.dataToStandardOutput, c.expected.dataToStandardOutput);
    EXPECT_EQ(got.threads, c.expected.threads);
  }
}

/// A command line that is refused, with its reason.
struct RefusedCase {
  const char* what;
  std::vector<std::string> args;
  std::string error;
};

const std::vector<RefusedCase> kRefused = {
    {"nothing", {}, "Illegal number of parameters."},
    {"options but no name", {"--csv"}, "Illegal number of parameters."},
    {"two names", {"run", "other"}, "Illegal number of parameters."},
    {"an unknown short option", {"-v", "run"}, "Unknown option -v."},
    {"an unknown long option", {"--verbose", "run"}, "Unknown option --verbose."},
    {"an unknown option with a value", {"--sead=3", "run"}, "Unknown option --sead=3."},
    {"an option after the name", {"run", "--csv"},
     "Option --csv after the control-file name run: options go before the name."},
    {"a repeated flag", {"--overwrite", "--overwrite", "run"}, "Option --overwrite is given twice."},
    {"--csv and --csv=- together", {"--csv", "--csv=-", "run"}, "Option --csv is given twice."},
    {"a repeated value option", {"--stream=1", "--seed=1", "--stream", "2", "run"},
     "Option --stream is given twice."},
    {"a missing value", {"--seed"}, "Option --seed needs a value."},
    {"a negative seed", {"--seed", "-1", "run"}, "--seed needs a whole number from 0 to 4294967295, found \"-1\"."},
    {"a seed with a sign", {"--seed=+1", "run"}, "--seed needs a whole number from 0 to 4294967295, found \"+1\"."},
    {"an empty seed", {"--seed=", "run"}, "--seed needs a whole number from 0 to 4294967295, found \"\"."},
    {"a stream beyond 31 bits", {"--seed=1", "--stream=2147483648", "run"},
     "--stream needs a whole number from 0 to 2147483647, found \"2147483648\"."},
    {"a stream without its seed", {"--stream=1", "run"}, "--stream needs --seed: a stream is one of a seed's."},
    {"a flag with a value", {"--overwrite=yes", "run"}, "Option --overwrite takes no value."},
    {"no workers", {"--threads=0", "run"}, "--threads needs a whole number from 1 to 1024, found \"0\"."},
    {"more workers than allowed", {"--threads", "1025", "run"},
     "--threads needs a whole number from 1 to 1024, found \"1025\"."},
    {"a repeated --threads", {"--threads=2", "--threads=2", "run"}, "Option --threads is given twice."},
};

TEST(CommandOptionsTest, RefusedCommandLinesSayWhy) {
  for (const RefusedCase& c : kRefused) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ParseCommandLine(c.args).error, c.error);
  }
}

TEST(CommandOptionsTest, OutputPrefixesStandForTheOptions) {
  struct Case {
    bool overwrite, append;
    std::string name, expected;
  };
  const Case cases[] = {
      {false, false, "run.Dat", "run.Dat"},    {true, false, "run.Dat", "!run.Dat"},
      {false, true, "run.Dat", "+run.Dat"},    {true, true, "run.Dat", "+!run.Dat"},
      {true, false, "+run.Dat", "+!run.Dat"},  {false, true, "+run.Dat", "+run.Dat"},
      {false, true, "!run.Dat", "+!run.Dat"},
  };
  for (const Case& c : cases) {
    CommandOptions options;
    options.overwrite = c.overwrite;
    options.append = c.append;
    EXPECT_EQ(WithOutputPrefixes(options, c.name), c.expected) << c.name << c.overwrite << c.append;
  }
}

}  // namespace
}  // namespace duxel
