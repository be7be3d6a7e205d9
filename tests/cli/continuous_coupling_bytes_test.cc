// MIX and BAN spread the quantile of an atom of X across its CDF step; with
// a continuous X they draw and write exactly what they did before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/sha256.h"

namespace duxel {
namespace {

using quorv::testing::Sha256Hex;
using testing::CliSandbox;

/// One run from the default seeds and the digests of what it wrote.
struct FileCase {
  const char* root;
  std::string control;
  const char* dataDigest;
  const char* reportDigest;
};

// The digests are `sha256sum root.Dat root.Dux` of the files that the build of
// commit 1e6bd99 (every quantile of X taken as X.CDF(x)) wrote for these
// control files, run as `duxel '!root'` in an empty directory without QUORV.
const std::vector<FileCase> kFileCases = {
    {"mix_gamma_exp", "* ref\nGamma(2,1)\nExponential(1)\nMIX\nGEN\n-0.7 4000 3 12 3 12\n",
     "03aaedc439e372fd140946213cbf47520dbac57d13e2f570e9d4c5ee80737f6a",
     "952decea907741a855b73eddc6c13016e90db223169dd0647eb4e030c5a341a0"},
    {"ban_uniform_lognormal", "* ref\nUniform(0,10)\nLogNormal(0,1)\nBAN\nGEN\n-3.5 4000 3 12 3 12\n",
     "2ad256772c5f73fa9d78612445139d9f8c39791b2c18e3ebacea8f3c3dc945a8",
     "144a51a02e911be330d10d7e21b5e0aabcdc7bd8c388d14da919e08284246618"},
    // A mixture of two continuous components is continuous: no step anywhere.
    {"ban_mixture_normal", "* ref\nMixture(0.3,Normal(0,1),0.7,Gamma(2,1))\nNormal(0,1)\nBAN\nGEN\n2.5 4000 3 12 3 12\n",
     "4ed7458c5170ad0e232953224122aaa29133d61b76063a0b35a8bf0cd3213437",
     "aaa3e066d8b5948297a7a7dad1b735e0659d99f1c662ddfcd7d15cf67f0558b7"},
    // Only X's steps matter: a discrete Y takes its quantile as before.
    {"mix_normal_poisson", "* ref\nNormal(0,1)\nPoisson(3)\nMIX\nGEN\n0.6 4000 3 12 3 12\n",
     "bc9cb86a43d3681b7dca392997aab6b530815a6cad8d1b578d02c136c7d05e94",
     "1cd0a069fcf724cd290d4a9cbb3ff03603ff16be2a1cb7a53e7a5ecb8920f5e3"},
    {"mix_sge_gamma_exp", "* ref\nGamma(2,1)\nExponential(1)\nMIX\nSGE\n0.4 200 0.001 3000 3 12 3 12\n",
     "31965f0485ab7c1d6adc1d09607917486c8603d9bc3bc479a6b358373f8fbb6a",
     "a702ff963c6b028d3c1f74afa51ef7b11df3d819dd33f766382b34903cc12ddb"},
};

TEST(ContinuousCouplingBytesTest, ContinuousXRunsWriteTheBytesTheyWroteBefore) {
  for (const FileCase& c : kFileCases) {
    SCOPED_TRACE(c.root);
    CliSandbox box;
    box.Write(std::string(c.root) + ".In", c.control);
    const testing::CliResult result = box.Run({std::string("!") + c.root});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(Sha256Hex(box.Read(std::string(c.root) + ".Dat")), c.dataDigest);
    EXPECT_EQ(Sha256Hex(box.Read(std::string(c.root) + ".Dux")), c.reportDigest);
  }
}

}  // namespace
}  // namespace duxel
