// A run on eight workers writes every byte that it writes on one: the grids
// and the mapping of drawn pairs run in parallel, but their values are taken,
// summed and written in the single-threaded order.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/cli_runner.h"

namespace duxel {
namespace {

using testing::CliResult;
using testing::CliSandbox;

/// One control file and the options it runs with.
struct IdentityCase {
  const char* root;
  const char* control;
  std::vector<std::string> options;
};

// Every structure in every mode, on closed-form, numerical, discrete and
// derived marginals; some grids and samples span more than one block of the
// parallel loops (a NOR grid of 600 rows, 70000 pairs), so the blocks' seams are crossed.
const std::vector<IdentityCase> kCases = {
    {"nor_gen_normals_blocks", "* t\nNormal(100,15)\nNormal(0,1)\nNOR\nGEN\n-0.3 70000\n", {}},
    {"nor_gen_blocks", "* t\nExponential(2)\nUniform(0,1)\nNOR\nGEN\n0.5 70000\n", {"--csv"}},
    {"mix_gen_discrete", "* t\nPoisson(3)\nExponential(1)\nMIX\nGEN\n-0.6 4000 3 6 3 6\n", {}},
    {"ban_gen_derived", "* t\nMixture(0.3,Normal(0,1),0.7,Uniform(0,1))\nBinomial(10,0.3)\nBAN\nGEN\n2.5 3000\n",
     {"--replications", "2"}},
    {"ban_gen_mixed", "* t\nMixture(0.5,Constant(0.5),Uniform(0,1))\nWeibull(1,2,0)\nBAN\nGEN\n-3.5 3000\n", {}},
    {"nor_com_blocks", "* t\nExponential(2)\nWeibull(1,2,0)\nNOR\nCOM\n0.7 600\n", {}},
    {"mix_com_derived", "* t\nLinearTrans(Exponential(1),2,1)\nPoisson(3)\nMIX\nCOM\n0.4 60\n", {}},
    {"sea_nor", "* t\nLaplace(0,1)\nExponential(1)\nNOR\nSEA\n0.4 30 0.001\n", {}},
    {"sge_mix", "* t\nUniform(0,2)\nTruncatedP(Normal(0,1),0.1,0.9)\nMIX\nSGE\n0.5 40 0.001 3000 3 6 3 6\n", {}},
    {"nor_com_exact", "* t\nExponential(1)\nUniform(0,1)\nNOR\nCOM\n-0.8 0\n", {}},
    // The exact tables of two numerical marginals are built side by side.
    {"nor_com_exact_numerical", "* t\nGamma(2,1)\nExponential(1)\nNOR\nCOM\n-0.8 0\n", {}},
    {"variables_gen",
     "* t\nVARIABLES 3\nWeibull(1,2,0)\nPoisson(3)\nNormal(0,1)\nNOR\nGEN\n0.0001 3000 3 4\nPEARSON\n0.5\n0.3 0.2\n", {}},
    {"nor_gen_numerical", "* t\nGamma(2,1)\nLogNormal(0,0.5)\nNOR\nGEN\n0.6 3000 3 6 3 6\n", {}},
    {"nor_com_numerical", "* t\nConvolution(Uniform(0,1),Exponential(1))\nGamma(2,1)\nNOR\nCOM\n0.5 40\n", {}},
    {"ban_com_numerical", "* t\nConvolution(Uniform(0,1),Exponential(1))\nGamma(2,1)\nBAN\nCOM\n2.5 40\n", {}},
    {"sea_nor_numerical", "* t\nt(10)\nExponential(1)\nNOR\nSEA\n0.4 30 0.001\n", {}},
    {"sge_mix_numerical", "* t\nBeta(2,3)\nLinearTrans(Gamma(2,1),2,1)\nMIX\nSGE\n0.5 40 0.001 3000 3 6 3 6\n", {}},
    {"lim_discrete", "* t\nExponential(1)\nBinomial(10,0.3)\nNOR\nLIM\n200\n", {}},
    {"sge_ban", "* t\nUniform(0,1)\nLogistic(0,1)\nBAN\nSGE\n0.3 40 0.001 5000\n", {}},
    {"ban_com_exact", "* t\nPoisson(3)\nUniform(0,1)\nBAN\nCOM\n2.5 0\n", {}},
    {"mix_com_exact", "* t\nExponential(1)\nLogNormal(0,0.5)\nMIX\nCOM\n0.3 0\n", {}},
    {"lim_exact", "* t\nWeibull(1,2,0)\nBinomial(10,0.3)\nNOR\nLIM\n0\n", {}},
};

/// Every file a run left in its folder, by name, with its bytes.
std::map<std::string, std::string> FilesOf(const CliSandbox& box) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(box.Dir())) {
    const std::string name = entry.path().filename().string();
    files[name] = box.Read(name);
  }
  return files;
}

/// The run of `c` on `threads` workers: console, exit code and files.
struct Outcome {
  CliResult result;
  std::map<std::string, std::string> files;
};

Outcome RunOn(const IdentityCase& c, const char* threads) {
  CliSandbox box;
  box.Write(std::string(c.root) + ".In", c.control);
  std::vector<std::string> args = {"--threads", threads};
  args.insert(args.end(), c.options.begin(), c.options.end());
  args.push_back(std::string("!") + c.root);
  Outcome outcome;
  outcome.result = box.Run(args);
  outcome.files = FilesOf(box);
  return outcome;
}

TEST(ThreadIdentityTest, EightWorkersWriteTheBytesOfOne) {
  for (const IdentityCase& c : kCases) {
    SCOPED_TRACE(c.root);
    const Outcome one = RunOn(c, "1");
    const Outcome eight = RunOn(c, "8");
    ASSERT_EQ(one.result.exitCode, 0) << one.result.err;
    EXPECT_EQ(eight.result.exitCode, one.result.exitCode);
    EXPECT_EQ(eight.result.out, one.result.out);
    EXPECT_EQ(eight.result.err, one.result.err);
    ASSERT_EQ(eight.files.size(), one.files.size());
    for (const auto& [name, bytes] : one.files) {
      const auto found = eight.files.find(name);
      ASSERT_NE(found, eight.files.end()) << name;
      EXPECT_TRUE(found->second == bytes) << name << " differs";
    }
  }
}

}  // namespace
}  // namespace duxel
