// The fuzz targets' seed corpus, found crashes included, replayed in the
// ordinary test build, so that every regression case runs on every test run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz_inputs.h"
#include "language/family_table.h"
#include "language/parsed_command.h"

namespace duxel::fuzz {
namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = fs::path(DUXEL_SOURCE_DIR) / "tests" / "fuzz" / "corpus";

/// The files of one target's corpus, in name order.
std::vector<fs::path> CorpusOf(const std::string& target) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(kCorpus / target)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(FuzzCorpusTest, EveryCaseRunsThroughItsTarget) {
  struct Target {
    const char* folder;
    void (*run)(const uint8_t*, size_t);
  };
  const Target targets[] = {
      {"specification", BuildFromText},
      {"evaluation", EvaluateFromText},
      {"control_file", ReadControlFileBytes},
      {"seed_file", LoadSeedFileBytes}};
  for (const Target& t : targets) {
    const std::vector<fs::path> files = CorpusOf(t.folder);
    EXPECT_FALSE(files.empty()) << t.folder;
    for (const fs::path& file : files) {
      SCOPED_TRACE(file.string());
      const std::string bytes = FileBytes(file);
      t.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
  }
}

TEST(FuzzCorpusTest, TheSpecificationCorpusNamesEveryFamily) {
  // Each family's own file holds one well-formed specification of it, so
  // that the fuzzer starts from every family's Init.
  std::set<std::string> named;
  for (const fs::path& file : CorpusOf("specification")) {
    if (!file.stem().string().starts_with("family_")) continue;
    std::string text = FileBytes(file);
    quorv::ParsedCommand command;
    ASSERT_TRUE(quorv::ParseCommand(text, command)) << file;
    EXPECT_EQ("family_" + command.Name, file.stem().string());
    named.insert(command.Name);
  }
  for (int i = 1; i < quorv::kLastFamily; ++i) {
    const std::string name(quorv::FamilyTable[static_cast<size_t>(i)].Name);
    EXPECT_TRUE(named.contains(name)) << "no tests/fuzz/corpus/specification/family_" << name << ".txt";
  }
}

}  // namespace
}  // namespace duxel::fuzz
