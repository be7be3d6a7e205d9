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
// commit 580e948 (every quantile of X taken as X.CDF(x)) wrote for these
// control files, run as `duxel '!root'` in an empty directory without QUORV.
const std::vector<FileCase> kFileCases = {
    {"mix_gamma_exp", "* ref\nGamma(2,1)\nExponential(1)\nMIX\nGEN\n-0.7 4000 3 12 3 12\n",
     "03aaedc439e372fd140946213cbf47520dbac57d13e2f570e9d4c5ee80737f6a",
     "952decea907741a855b73eddc6c13016e90db223169dd0647eb4e030c5a341a0"},
    {"ban_uniform_lognormal", "* ref\nUniform(0,10)\nLogNormal(0,1)\nBAN\nGEN\n-3.5 4000 3 12 3 12\n",
     "984fe3808b2dda7c2c73b87e4d1e0a2d897f635987889dec2a07420ff09857e5",
     "9f3776e389c25cae53b182cf07819434cffbebabfaee89e31ee65d5f0e615219"},
    // A mixture of two continuous components is continuous: no step anywhere.
    {"ban_mixture_normal", "* ref\nMixture(0.3,Normal(0,1),0.7,Gamma(2,1))\nNormal(0,1)\nBAN\nGEN\n2.5 4000 3 12 3 12\n",
     "010dbb671b018a4bf965fa0e272c924fa16914bc0838f6c7fa729540e3188c17",
     "6325fb43b06ebe2cb7ce0875802090da2768577b43872c3e6cdb42c9506c56ba"},
    // Only X's steps matter: a discrete Y takes its quantile as before. Its
    // report digest is that of the build of commit 19e1b15, whose fit test of
    // a marginal with atoms has cells of its own (the data file is unchanged).
    {"mix_normal_poisson", "* ref\nNormal(0,1)\nPoisson(3)\nMIX\nGEN\n0.6 4000 3 12 3 12\n",
     "bc9cb86a43d3681b7dca392997aab6b530815a6cad8d1b578d02c136c7d05e94",
     "5e2deae706e643e2a419c7dd0cc7d2c43b3f56d48d3118165fe64e01800585ce"},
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
