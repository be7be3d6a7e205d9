/*
 * Prints the start-up banner and, at the end of a run, the same banner followed by how to repeat
 * the run. The closing wording depends on two independent strings, where empty means the case does
 * not apply.
 */
#include "driver/banner.h"

#include <iostream>

#include "platform/console.h"

namespace duxel {

const char* const kBannerVersionLine =
    "Duxel: Generation of bivariate random numbers.    Version 1.0, December 2026";

void ShowBanner() {
  using quorv::console::Colour;
  quorv::console::SetColour(Colour::LightCyan);
  std::cout << kBannerVersionLine << "\n"
               "  Pairs (X, Y) with chosen marginals and a steered correlation,\n"
               "  built on the Quorv library of probability distributions.\n";
  // The colour stays in force after the return, so ShowClosingNotice prints its own text in white.
  quorv::console::SetColour(Colour::White);
}

void ShowClosingNotice(const std::string& movedSeedFile, const std::string& seedOptions) {
  ShowBanner();
  std::cout << "\n";
  // Without seed options, repeating the run rests on the seed file or the default seeds; with
  // them, the options are quoted as given.
  if (seedOptions.empty()) {
    std::cout << "The same control file and starting seed file Quorv.Rnd (or, without one, the\n"
                 "default seeds) reproduce this run exactly. Please cite the version shown\n"
                 "above when you report results obtained with it.\n";
  } else {
    std::cout << "The same control file with " << seedOptions << " reproduces this run exactly,\n"
                 "in any folder. Please cite the version shown above when you report results\n"
                 "obtained with it.\n";
  }
  if (!movedSeedFile.empty()) {
    // The statement above needs the file as it was, which this run replaced.
    std::cout << "This run has moved " << movedSeedFile << " on to where it stopped: to repeat the\n"
                 "run, start again from a copy of that file as it was before the run.\n";
  }
  // A newline alone need not empty the stream's buffer.
  std::cout << std::flush;
}

}  // namespace duxel
