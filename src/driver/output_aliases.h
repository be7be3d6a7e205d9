// Refusing an output that is, under another name, a file the run reads or
// the other output: a link, a second name for one file, a folder path that
// leads to the same place.
#pragma once

#include <string>
#include <vector>

namespace duxel {

/// A file of the run and what it is to the user ("the seed file").
struct RunFile {
  std::string role;
  std::string name;
};

/// Halts (exit code 1) when an output is the same file as an input or as an
/// output before it, naming both. Called before anything is written.
void RefuseSharedOutputs(const std::vector<RunFile>& outputs, const std::vector<RunFile>& inputs);

}  // namespace duxel
