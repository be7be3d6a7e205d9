// One call into the library from Python. The library keeps its random
// source, its last warning and its messages process-wide, so every call
// holds one lock for its length (taken with the GIL released, so that a
// long loop lets other Python threads run), runs on the caller's generator
// when it has one, and collects what the library would have written to
// standard error, to be raised as Python warnings afterwards.
#pragma once

#include <iosfwd>
#include <mutex>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "framework/random_source.h"

namespace quorv::python {

class LibraryCall {
 public:
  /// `source` is the caller's generator, or none for the process default.
  explicit LibraryCall(RandomSource* source = nullptr);
  ~LibraryCall();
  LibraryCall(const LibraryCall&) = delete;
  LibraryCall& operator=(const LibraryCall&) = delete;

  /// Ends the call at once (the destructor does it otherwise) and returns the
  /// library's messages: each warning's own line, without its header.
  std::vector<std::string> Finish();

 private:
  std::unique_lock<std::mutex> lock_;
  RandomSource* source_;
  std::ostringstream errors_;
  std::streambuf* savedErr_ = nullptr;
  std::streambuf* savedOut_ = nullptr;
  bool finished_ = false;
  std::vector<std::string> messages_;
};

/// The messages of a text the library wrote to standard error: the line after
/// each "Warning from UQuorv1:" header, and every other line as it stands,
/// each without its indent.
std::vector<std::string> MessagesOf(const std::string& text);

/// Starts the library once for the process: default seeds, no seed file,
/// nothing written.
void StartLibraryOnce();

}  // namespace quorv::python
