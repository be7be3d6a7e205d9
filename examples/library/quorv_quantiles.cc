// Builds one distribution from a specification text and prints a few of its
// quantiles, its moments and five random values.
#include <cstdio>
#include <memory>
#include <string>

#include <quorv/framework/generic_rv.h>
#include <quorv/framework/number_string.h>
#include <quorv/framework/quorv_state.h>
#include <quorv/language/builder.h>
#include <quorv/platform/run_end.h>

int main(int argc, char** argv) {
  const std::string spec = argc > 1 ? argv[1] : "Gamma(2,1)";
  try {
    // Default seeds, or the state of a Quorv.Rnd found here or in $QUORV.
    quorv::StartQuorv();
    std::unique_ptr<quorv::GenericRV> rv = quorv::DistributionFromText(spec);
    if (!rv || !rv->Initialized) {
      std::fprintf(stderr, "Cannot build a distribution from: %s\n", spec.c_str());
      return 1;
    }
    std::printf("%s\n", rv->Name.c_str());
    for (double p : {0.01, 0.25, 0.5, 0.75, 0.99}) {
      std::printf("  quantile %-4s = %s\n", quorv::NumberString(p).c_str(),
                  quorv::NumberString(rv->InverseCDF(p)).c_str());
    }
    std::printf("  Mean = %s, SD = %s, RelSkewness = %s, Kurtosis = %s\n", quorv::NumberString(rv->Mean()).c_str(),
                quorv::NumberString(rv->SD()).c_str(), quorv::NumberString(rv->RelSkewness()).c_str(),
                quorv::NumberString(rv->Kurtosis()).c_str());
    std::printf("  random:");
    for (int i = 0; i < 5; ++i) std::printf(" %s", quorv::NumberString(rv->Random()).c_str());
    std::printf("\n");
  } catch (const quorv::RunEnded& ended) {
    // A library helper that cannot go on has written its message.
    return ended.exitCode;
  }
  return 0;
}
