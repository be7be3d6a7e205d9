// Data and report files of runs whose marginals go through the numerical
// inverse (Gamma, RNGamma, ChiSquare) stay byte-identical to those the
// plain bisection wrote.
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
  const char* dataDigest;  // empty: no data file
  const char* reportDigest;
};

// The digests are `sha256sum root.Dat root.Dux` of the files that the build
// of commit 92f71f1 (every inverse a plain bisection) wrote for these control
// files, run as `duxel '!root'` in an empty directory without QUORV. Where a
// shape below 1 or a support far wider than the spread leaves more than 1e-6
// of probability in the last bracket, the digests are those of a build whose
// every inverse is the plain bisection followed by its halving to that
// probability (RNGamma(0.5,2), RNGamma(30,3), RNGamma(0.8,1), ChiSquare(1),
// ChiSquare(40)).
const std::vector<FileCase> kFileCases = {
    {"gamma_chisq", "* ref\nGamma(2,1)\nChiSquare(3)\nNOR\nGEN\n0.5 4000 3 12 3 12\n",
     "d0f727a054e60eded30a17bc6c0a929ffc5cdf8ce6b5a4e6ffac83e6cc93f7c5",
     "3a4ba56374520b7168d2ff54ad8bdba9d66d7e2b5613f5c2576d6317b0244b59"},
    {"rngamma_gamma", "* ref\nRNGamma(0.5,2)\nGamma(5,0.5)\nNOR\nGEN\n-0.3 4000 3 12 3 12\n",
     "24f2891cfefc99cd9c5a6dfca6601c4837b4868b59a9d2bcd1d2f53072aa0088",
     "dbb85ee074d6cebf1f80adb892c2e2b400342c37509963c5e38062a44af6e439"},
    {"chisq_rngamma_mix", "* ref\nChiSquare(1)\nRNGamma(2.5,1)\nMIX\nGEN\n0.5 4000 3 12 3 12\n",
     "57ffefd46eb3acb6e848a6069d25f356bb07f84dab9308cdea0e079d2dfc2e38",
     "2ebdad4b762f4a93e7a8fd3034fec9b3042c4b32b4958cfd9fc7fbbc17657f3a"},
    {"rngamma_chisq_ban", "* ref\nRNGamma(30,3)\nChiSquare(40)\nBAN\nGEN\n4 4000 3 12 3 12\n",
     "6ca3a6f4a170eda5912ee6d8c02c9acb5088277a93647b80c709d30abfde4335",
     "e4475029d216bf4d6760e1e8cdf769b250c2b6857d08c0e9cc6dfd4e802eeb77"},
    {"gamma_rngamma_free", "* ref\nGamma(3,2)\nRNGamma(0.8,1)\nNOR\nGEN\n0.7 3000\n",
     "9e007bd8c6d6e503fa87a4a216f64993deb7c048b37d87bdf77492bb20e2cc30",
     "2b81ae49de21bdb7a940d64d41b058347353a83a84bef55ce716548209fc3e8b"},
    {"exp_gamma_com", "* ref\nExponential(1)\nGamma(2,1)\nNOR\nCOM\n0.5 200\n", "",
     "cb4548db62b43048a9ee960c802d99d97ca3228b090b039d5401eba21a6db5a4"},
};

TEST(GammaFilesTest, DigestHelperMatchesPublishedValues) {
  // FIPS 180-4 examples, and `printf abc | sha256sum` for the first.
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  // Several blocks and a tail that needs a second padding block.
  EXPECT_EQ(Sha256Hex(std::string(1000, 'a')), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3");
}

TEST(GammaFilesTest, RunsWriteTheBytesThePlainBisectionWrote) {
  for (const FileCase& c : kFileCases) {
    SCOPED_TRACE(c.root);
    CliSandbox box;
    box.Write(std::string(c.root) + ".In", c.control);
    const testing::CliResult result = box.Run({std::string("!") + c.root});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    if (*c.dataDigest != '\0') {
      EXPECT_EQ(Sha256Hex(box.Read(std::string(c.root) + ".Dat")), c.dataDigest);
    }
    EXPECT_EQ(Sha256Hex(box.Read(std::string(c.root) + ".Dux")), c.reportDigest);
  }
}

}  // namespace
}  // namespace duxel
