// The C++ library's values for the Python tests to compare bit for bit.
// Each input line is "function<TAB>argument<TAB>specification"; each output
// line is the value in hexadecimal floating point (rvs: five draws from
// the generator of --seed argument, stream 0).
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "framework/quorv_state.h"
#include "language/builder.h"

namespace {

void Print(double x) { std::printf("%a\n", x); }

}  // namespace

int main() {
  quorv::StartQuorvWithDefaultSeeds();
  std::string line;
  while (std::getline(std::cin, line)) {
    const size_t tab1 = line.find('\t');
    const size_t tab2 = line.find('\t', tab1 + 1);
    const std::string function = line.substr(0, tab1);
    const double arg = std::stod(line.substr(tab1 + 1, tab2 - tab1 - 1));
    std::unique_ptr<quorv::GenericRV> rv = quorv::DistributionFromText(line.substr(tab2 + 1));
    if (!rv || !rv->Initialized) return 1;
    if (function == "pdf") Print(static_cast<double>(rv->PDF(arg)));
    if (function == "cdf") Print(rv->CDF(arg));
    if (function == "sf") Print(1 - rv->CDF(arg));
    if (function == "ppf") Print(rv->InverseCDF(arg));
    if (function == "moment") Print(rv->RawMoment(static_cast<int>(arg)));
    if (function == "mean") Print(rv->Mean());
    if (function == "var") Print(rv->Variance());
    if (function == "std") Print(rv->SD());
    if (function == "rvs") {
      const quorv::StreamSeeds seeds = quorv::SeedsOfStream(static_cast<uint32_t>(arg), 0);
      quorv::Quorv().Random.SetSeeds(seeds.Seed1, seeds.Seed2);
      for (int i = 0; i < 5; ++i) Print(rv->Random());
    }
  }
  std::fflush(stdout);
  return 0;
}
