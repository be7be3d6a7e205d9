// The exit codes of a run, one for each way it can end, so that a script can
// tell a mistake in its input from a correlation that cannot be had or a
// full disk.
#pragma once

namespace quorv {

/// The run gave its answer (also the answer Q to the output-file question,
/// which ends the run as asked, and --help and --version).
inline constexpr int kExitAnswered = 0;
/// The control file, a specification or a probability file cannot be used:
/// its layout, a number, a family or a parameter, a marginal that cannot be built.
inline constexpr int kExitInvalidInput = 1;
/// The command line: an unknown or repeated option, a bad option value, not
/// exactly one control-file name.
inline constexpr int kExitUsage = 2;
/// The run wrote its outputs, but a value it printed rests on a numerical
/// integration that did not converge (marked where it is printed).
inline constexpr int kExitUnconvergedResult = 3;
/// The correlation asked for cannot be had: not attainable with these
/// marginals and this structure, or undefined (a marginal with no variance).
inline constexpr int kExitCorrelation = 4;
/// The search stopped without reaching its tolerance (the controller no longer moves).
inline constexpr int kExitSearchStopped = 5;
/// A file or stream cannot be read or written: an output file, standard
/// output, the seed file, the end of standard input during a question.
inline constexpr int kExitInputOutput = 6;
/// A numerical step cannot continue, so nothing was computed: a default of
/// the library that is not defined for the distribution, an integration or
/// interpolation that cannot be done.
inline constexpr int kExitNumerical = 7;
/// A failure of the program itself (an unexpected exception).
inline constexpr int kExitInternal = 8;

}  // namespace quorv
