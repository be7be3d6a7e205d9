// The program's banner at start-up and its closing notice.
#pragma once

#include <string>

namespace duxel {

/// The banner's first line: the program and its version, also the answer to --version.
extern const char* const kBannerVersionLine;

/// Three lines in light cyan on standard output; white from then on.
void ShowBanner();

/// The banner again, an empty line and the closing notice; when the run
/// rewrote a seed file (its path given), the notice says so and how to
/// repeat the run.
/// A run from --seed names the options that repeat it (`seedOptions`) instead
/// of the seed file.
void ShowClosingNotice(const std::string& movedSeedFile = "", const std::string& seedOptions = "");

}  // namespace duxel
