#include "driver/information.h"

#include <string_view>

#include "driver/banner.h"

namespace duxel {

const char* const kHelpText =
    "Usage: duxel RootFileName\n"
    "       duxel --help | -h | --version\n"
    "\n"
    "Generates pairs (X, Y) with chosen marginal distributions and a steered\n"
    "Pearson correlation, as the control file RootFileName.In describes.\n"
    "  duxel run     reads run.In, writes run.Dat and run.Dux; an output file that\n"
    "                exists already is met with a question (on standard error)\n"
    "  duxel '!run'  reads run.In and overwrites run.Dat and run.Dux\n"
    "  duxel +run    reads +run.In and appends to run.Dat and run.Dux\n"
    "\n"
    "The control file (lines starting with \"*\" before the X line are comments):\n"
    "  X specification     e.g. Normal(100,15)\n"
    "  Y specification     e.g. Gamma(2,1)\n"
    "  structure           NOR, MIX or BAN\n"
    "  mode                GEN, COM, LIM, SEA or SGE\n"
    "  the mode's numbers:\n"
    "    GEN  RhoController SampleSize [XIntDigits XDecimals YIntDigits YDecimals]\n"
    "    COM  RhoController ApproxSteps\n"
    "    LIM  ApproxSteps\n"
    "    SEA  DesiredCorrelation ApproxSteps Tolerance\n"
    "    SGE  DesiredCorrelation ApproxSteps Tolerance SampleSize [format]\n"
    "  ApproxSteps 0 computes the exact correlation (to 1e-6 or better); M >= 1\n"
    "  uses a grid of M quantiles per axis, biased by up to a few hundredths.\n"
    "  A GEN or SGE line that ends right after SampleSize writes compact pairs.\n"
    "\n"
    "The seed file Quorv.Rnd (in the working directory, or in the folder named by\n"
    "QUORV) carries the random sequence from run to run; without it every run\n"
    "starts from the same default seeds.\n"
    "\n"
    "Exit codes: 0 the normal end (also the answer Q, and a numerical default that\n"
    "cannot continue); 1 usage, control-file and output-file errors, a marginal\n"
    "that cannot be built, an unattainable correlation, a correlation asked of a\n"
    "marginal without a finite variance (COM, LIM, SEA, SGE).\n"
    "\n"
    "duxel-plot RootFileName draws the pairs of a GEN or SGE run as RootFileName.svg.\n"
    "\n"
    "The manual: docs/ in the source tree (installed under share/doc/Duxel):\n"
    "control_file.md, run_modes.md, specification_language.md, families.md and,\n"
    "for programs that use the distributions, library.md.\n";

std::optional<int> AnswerInformationRequest(int argc, const char* const* argv, std::ostream& out) {
  if (argc != 2) return std::nullopt;
  const std::string_view argument = argv[1];
  if (argument == "--help" || argument == "-h") {
    out << kHelpText << std::flush;
    return 0;
  }
  if (argument == "--version") {
    out << kBannerVersionLine << '\n' << std::flush;
    return 0;
  }
  return std::nullopt;
}

}  // namespace duxel
