// The program's banner at start-up and its closing notice.
#pragma once

namespace duxel {

/// The banner's first line: the program and its version, also the answer to --version.
extern const char* const kBannerVersionLine;

/// Three lines in light cyan on standard output; white from then on.
void ShowBanner();

/// The banner again, an empty line and the closing notice.
void ShowClosingNotice();

}  // namespace duxel
