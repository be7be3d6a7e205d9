// duxel-plot RootFileName: the picture RootFileName.svg of the pairs a GEN or
// SGE run wrote to RootFileName.Dat, with the marginals of RootFileName.In.
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "driver/banner.h"
#include "driver/halt.h"
#include "driver/run.h"
#include "framework/quorv_state.h"
#include "language/builder.h"
#include "plot/plot_input.h"
#include "plot/plot_picture.h"
#include "platform/run_end.h"

namespace {

constexpr const char* kUsage =
    "Usage: duxel-plot RootFileName\n"
    "Reads RootFileName.In and RootFileName.Dat of a GEN or SGE run (the argument\n"
    "given to duxel, prefixes included) and writes the picture RootFileName.svg:\n"
    "the scatter plot of the pairs and the two marginal histograms with the\n"
    "distributions' densities over them.\n";

std::unique_ptr<quorv::GenericRV> Marginal(const std::string& which, const std::string& spec) {
  std::unique_ptr<quorv::GenericRV> rv = quorv::DistributionFromText(spec);
  if (!rv || !rv->Initialized) duxel::HaltRun("Cannot build the " + which + " distribution from: " + spec);
  return rv;
}

int Plot(int argc, char** argv) {
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::cout << duxel::kBannerVersionLine << '\n';
    return 0;
  }
  if (argc != 2) {
    std::cerr << "Halting because: Illegal number of parameters.\n" << kUsage;
    return 1;
  }
  // Nothing is drawn at random here, so no seed file is looked for.
  quorv::StartQuorvWithDefaultSeeds();
  quorv::Quorv().Constants.IntegrationAbsTolerance = duxel::kIntegrationTolerance;
  quorv::Quorv().Constants.IntegrationRelTolerance = duxel::kIntegrationTolerance;
  const duxel::plot::PlotInput input = duxel::plot::ReadPlotInput(argv[1]);
  const auto x = Marginal("X", input.Settings.XSpec);
  const auto y = Marginal("Y", input.Settings.YSpec);
  const std::string picture = duxel::plot::PictureOf(input, *x, *y);
  std::ofstream out(input.PictureFileName, std::ios::binary);
  out << picture;
  out.close();
  if (!out) duxel::HaltRun("Cannot write the picture file " + input.PictureFileName + ".");
  std::cout << "Wrote " << input.PictureFileName << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int exitCode = 1;
  try {
    exitCode = Plot(argc, argv);
  } catch (const quorv::RunEnded& ended) {
    exitCode = ended.exitCode;
  }
  // Console text that did not arrive (a full disk, a closed stream) is a failed run.
  std::cout.flush();
  if (!std::cout && exitCode == 0) {
    std::cerr << "Halting because: cannot write to standard output\n";
    exitCode = 1;
  }
  return exitCode;
}
