// Reading the probability files named by Bins(FileName) and Vals(FileName)
// into the objects they describe.
#pragma once

#include <memory>
#include <string>

#include "framework/generic_rv.h"

namespace quorv {

/// A Bins file: Min, Max and the number of bins on the first line, then one
/// probability a line. None, after one message line naming the file, the
/// line and what was found, when the file cannot be opened or read; an
/// uninitialised object when its Init refused the first line.
std::unique_ptr<GenericRV> BinsFromFile(const std::string& fileName);

/// A Vals file: an integer that is not used on the first line, the number
/// of entries on the second, then one value and its probability a line.
/// Failures as for BinsFromFile.
std::unique_ptr<GenericRV> ValsFromFile(const std::string& fileName);

}  // namespace quorv
