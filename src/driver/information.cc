/*
 * Serves the requests that end before a run starts, and tells the caller through an optional exit
 * code whether there was one. An engaged result means the text has been written to the given
 * stream and the program can finish with that code; an empty one means nothing was written and the
 * run proceeds. The help text is a fixed string with no values filled in, while the version line
 * comes from the banner header, so the two are maintained in different places.
 */
#include "driver/information.h"

#include "driver/banner.h"
#include "platform/exit_codes.h"

namespace duxel {

// One string built from adjacent literals, which the compiler joins with nothing between them, so
// each line needs its own \n or it runs into the next. The limits and exit codes are typed by
// hand: changing a range such as 1..1024 workers, or a value in platform/exit_codes.h, leaves this
// text as it was until it is edited too. The definition relies on the extern declaration in the
// included header, since a const pointer at namespace scope would otherwise have internal linkage
// and other files could not link to it.
const char* const kHelpText =
    "Usage: duxel [options] RootFileName\n"
    "       duxel --help | -h | --version\n"
    "\n"
    "Generates pairs (X, Y) with chosen marginal distributions and a steered\n"
    "Pearson correlation, as the control file RootFileName.In describes.\n"
    "  duxel run     reads run.In, writes run.Dat and run.Dux; an output file that\n"
    "                exists already is met with a question (on standard error)\n"
    "  duxel '!run'  reads run.In and overwrites run.Dat and run.Dux\n"
    "  duxel +run    reads +run.In and appends to run.Dat and run.Dux\n"
    "\n"
    "Options (before RootFileName; \"--\" ends them, for a name that begins with \"-\"):\n"
    "  --overwrite      overwrite the output files without a question (as \"!\")\n"
    "  --append         append to the output files (as \"+\")\n"
    "  --seed N         start the generator from N (0..4294967295) instead of the\n"
    "                   seed file, which is then neither read nor written; the same\n"
    "                   N gives the same run in any folder\n"
    "  --stream S       with --seed: stream S (0..2147483647) of seed N, for runs in\n"
    "                   parallel; the generator's seeds are then (S, N)\n"
    "  --csv            write the data file as CSV: a header x,y, then every value\n"
    "                   in the shortest text that reads back as the same double\n"
    "  --csv=-          the same CSV on standard output; the console text then goes\n"
    "                   to standard error\n"
    "  --replications R GEN, SGE: R samples (1..1000000) from one continuing stream;\n"
    "                   each data line starts with its replicate number, and the\n"
    "                   summary has one line a replicate and r's mean and SD\n"
    "  --json           also write RootFileName.json, a record of the run: the\n"
    "                   control file, the marginals, the search's steps, the\n"
    "                   results, the generator's start and end, the exit status\n"
    "  --threads N      compute on N workers (1..1024; 1 is a single thread); by\n"
    "                   default DUXEL_THREADS, else one a core of the machine. The\n"
    "                   outputs are the same byte for byte whatever N is\n"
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
    "Exit codes:\n"
    "  0  the run gave its answer (also the answer Q, and --help, --version)\n"
    "  1  the control file or a specification cannot be used\n"
    "  2  the command line: an unknown or repeated option, not one RootFileName\n"
    "  3  the outputs are written, but a result rests on an integration that did not\n"
    "     converge (marked \"(did not converge)\" where printed)\n"
    "  4  the correlation cannot be had: not attainable, or undefined (a marginal\n"
    "     with zero variance, or without a finite variance)\n"
    "  5  the search stopped before it reached its tolerance\n"
    "  6  a file or stream cannot be read or written\n"
    "  7  a numerical step cannot continue (a default of the library, an integration)\n"
    "  8  a failure of the program itself\n"
    "\n"
    "duxel-plot RootFileName draws the pairs of a GEN or SGE run as RootFileName.svg.\n"
    "\n"
    "The manual: docs/ in the source tree (installed under share/doc/Duxel):\n"
    "control_file.md, run_modes.md, specification_language.md, families.md and,\n"
    "for programs that use the distributions, library.md.\n";

// The result must be tested for presence and not for its value: the code for an answered request
// is 0, so an optional holding 0 means "finished" and an empty one means "go on".
std::optional<int> AnswerInformationRequest(const CommandOptions& options, std::ostream& out) {
  // Help is tested first, so with both options set only the usage text is written and the version
  // line is left out.
  if (options.help) {
    // The text already ends in a newline, so none is added. The flush pushes it out of the
    // stream's buffer now, and a failed write leaves its mark on the stream's state before the
    // caller goes on.
    out << kHelpText << std::flush;
    return quorv::kExitAnswered;
  }
  if (options.version) {
    // Unlike the help text, this line gets its newline here.
    out << kBannerVersionLine << '\n' << std::flush;
    return quorv::kExitAnswered;
  }
  return std::nullopt;
}

}  // namespace duxel
