// The builder: a specification text turned into the distribution object it
// names, with composite families building their bases from nested texts.
#pragma once

#include <memory>
#include <string>

#include "framework/generic_rv.h"
#include "language/parsed_command.h"

namespace quorv {

/// How a specification text fared.
enum class BuildStatus {
  kBuilt,           // an initialised object
  kUnparsable,      // the text is not a specification (or nests too deeply)
  kUnknownFamily,   // it names no family
  kRefused,         // the family's Init refused the parameters
  kNotBuilt,        // the arguments did not pass the family's checks, or a basis failed
};

/// The outcome of BuildDistribution: the object only when it was built, and
/// otherwise the texts of the warnings and message lines that said why, one a
/// line (the same lines also went to the message sink).
struct BuildResult {
  std::unique_ptr<GenericRV> Object;
  BuildStatus Status = BuildStatus::kNotBuilt;
  std::string Refusal;
};

/// DistributionFromText for a program that wants the outcome in one value
/// rather than in a null pointer, Initialized and LastWarning.
BuildResult BuildDistribution(const std::string& text);

/// Parses the text, finds its family and builds the object. On failure warns
/// (11 unparsable, 1 unknown family, 3 not built) and returns none; text after
/// the command is ignored. An object whose Init refused its parameters is
/// still returned, uninitialised, after the family's own warning, which
/// LastWarning keeps (3); a built object leaves LastWarning 0.
std::unique_ptr<GenericRV> DistributionFromText(const std::string& text);

/// Checks the command's arguments for the family at `familyIndex` and builds
/// its object; none (LastWarning 2) after the family's messages.
std::unique_ptr<GenericRV> DistributionFromParsedCommand(int familyIndex, const ParsedCommand& command);

/// Parse, lookup and build in a row, without the warnings of
/// DistributionFromText: how a composite builds one basis from its text.
std::unique_ptr<GenericRV> BasisFromText(const std::string& text);

/// The same as BasisFromText; the name the convolution rule uses.
std::unique_ptr<GenericRV> ConvolutionFromText(const std::string& text);

}  // namespace quorv
