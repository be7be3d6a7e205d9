// duxel-plot RootFileName: the picture RootFileName.svg of the pairs a GEN or
// SGE run wrote to RootFileName.Dat, with the marginals of RootFileName.In.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <fstream>
#include <iostream>
#include <optional>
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

// Draws one picture per call. main runs Plot and turns its return value, or the exit code carried
// by a RunEnded exception, into the process status. Plot answers help and version requests first,
// then parses the options, starts the library, reads the input and builds both marginals. The
// picture is composed in memory, written as SVG and, on request, handed to an external converter
// that reads the finished file.
extern char** environ;

namespace {

constexpr const char* kUsage =
    "Usage: duxel-plot [--ranks] [--png] RootFileName\n"
    "Reads RootFileName.In and RootFileName.Dat of a GEN or SGE run (the argument\n"
    "given to duxel, prefixes included) and writes the picture RootFileName.svg:\n"
    "the scatter plot of the pairs and the two marginal histograms with the\n"
    "distributions' densities over them. A heavy-tailed sample, or any with\n"
    "--ranks, also gets a panel of its ranks; --png also writes RootFileName.png\n"
    "(with rsvg-convert).\n";

/// The options and the root of a call.
struct PlotArguments {
  bool ranks = false, png = false;
  std::string root;
};

/// The options before the root; none otherwise, after the usage message.
std::optional<PlotArguments> ParseArguments(int argc, char** argv) {
  PlotArguments arguments;
  int i = 1;
  // Stops at the first argument without a leading "--", so a root such as "+run" or "!run" ends
  // the options, and so does a single-dash word.
  for (; i < argc && std::string_view(argv[i]).starts_with("--"); ++i) {
    const std::string_view option = argv[i];
    if (option == "--ranks") {
      arguments.ranks = true;
    } else if (option == "--png") {
      arguments.png = true;
    } else {
      std::cerr << "Halting because: Unknown option " << option << ".\n" << kUsage;
      return std::nullopt;
    }
  }
  // Exactly one argument must remain. For "--png run", argc is 3 and the loop stops at i = 2,
  // which passes; a missing root (i equals argc) or anything after the root fails.
  if (i + 1 != argc) {
    std::cerr << "Halting because: Illegal number of parameters.\n" << kUsage;
    return std::nullopt;
  }
  arguments.root = argv[i];
  return arguments;
}

/// rsvg-convert svg -o png, without a shell; whether it ran and succeeded.
bool ConvertToPng(const std::string& svg, const std::string& png) {
  // The argument array needs pointers to writable characters, so these local strings supply the
  // buffers and must outlive the spawn.
  std::string program = "rsvg-convert", output = "-o";
  std::string svgName = svg, pngName = png;
  char* const args[] = {program.data(), svgName.data(), output.data(), pngName.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, "rsvg-convert", nullptr, nullptr, args, environ) != 0) return false;
  int status = 0;
  // A signal can interrupt the wait, so EINTR retries; another error counts as a failed
  // conversion.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  // A child killed by a signal has no exit status, so WIFEXITED is tested first.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::unique_ptr<quorv::GenericRV> Marginal(const std::string& which, const std::string& spec) {
  std::unique_ptr<quorv::GenericRV> rv = quorv::DistributionFromText(spec);
  // The null test comes first, so Initialized is read only from an object that exists.
  if (!rv || !rv->Initialized) duxel::HaltRun("Cannot build the " + which + " distribution from: " + spec);
  return rv;
}

int Plot(int argc, char** argv) {
  // Recognised only as the sole argument: "--help run" reaches ParseArguments and is refused as an
  // unknown option.
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::cout << duxel::kBannerVersionLine << '\n';
    return 0;
  }
  const std::optional<PlotArguments> arguments = ParseArguments(argc, argv);
  if (!arguments) return 1;
  // Nothing is drawn at random here, so no seed file is looked for.
  quorv::StartQuorvWithDefaultSeeds();
  // Set after the library starts and before the marginals are built and integrated.
  quorv::Quorv().Constants.IntegrationAbsTolerance = duxel::kIntegrationTolerance;
  quorv::Quorv().Constants.IntegrationRelTolerance = duxel::kIntegrationTolerance;
  duxel::plot::PlotInput input = duxel::plot::ReadPlotInput(arguments->root);
  input.Ranks = arguments->ranks;
  const auto x = Marginal("X", input.Settings.XSpec);
  const auto y = Marginal("Y", input.Settings.YSpec);
  // Composed before the file is opened, because opening truncates an earlier picture of that name.
  const std::string picture = duxel::plot::PictureOf(input, *x, *y);
  std::ofstream out(input.PictureFileName, std::ios::binary);
  out << picture;
  // Closing flushes the buffer, so the test below also catches a write that fails only at this
  // point, as well as a failed open.
  out.close();
  if (!out) duxel::HaltRun("Cannot write the picture file " + input.PictureFileName + ".");
  std::cout << "Wrote " << input.PictureFileName << '\n';
  if (arguments->png) {
    // Drops the four characters of ".svg", which FileNamesOf always appends: "run.svg" has 7, so
    // the first 3 are kept and the result is "run.png".
    const std::string png = input.PictureFileName.substr(0, input.PictureFileName.size() - 4) + ".png";
    if (!ConvertToPng(input.PictureFileName, png)) {
      duxel::HaltRun("Cannot write " + png + ": --png needs rsvg-convert, which is not installed or failed.");
    }
    std::cout << "Wrote " << png << '\n';
  }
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
  // Only a success is overridden; a run that already failed keeps its own exit code.
  if (!std::cout && exitCode == 0) {
    std::cerr << "Halting because: cannot write to standard output\n";
    exitCode = 1;
  }
  return exitCode;
}
