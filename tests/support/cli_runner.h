// Runs the built program in a fresh working directory of its own, with its
// standard input fed from a string, and collects what it left behind.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace duxel::testing {

/// What one run of the program gave.
struct CliResult {
  int exitCode = -1;  // 128 + signal number when a signal ended it
  std::string out;
  std::string err;
};

/// A fresh temporary working directory, removed again with the object.
class CliSandbox {
 public:
#if defined(DUXEL_BINARY) && defined(DUXEL_SOURCE_DIR)
  // The paths are compile definitions of each test program, so this one
  // constructor is compiled there rather than in the support library.
  CliSandbox() : CliSandbox(DUXEL_BINARY, DUXEL_SOURCE_DIR) {}
#endif
  CliSandbox(std::string binary, std::string sourceDir);
  ~CliSandbox();
  CliSandbox(const CliSandbox&) = delete;
  CliSandbox& operator=(const CliSandbox&) = delete;

  /// The working directory of the runs.
  const std::filesystem::path& Dir() const { return work_; }

  void Write(const std::string& name, const std::string& text) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;
  /// Copies a file of the repository (a path relative to its root) into the sandbox.
  void CopyFromSource(const std::string& sourcePath, const std::string& name) const;

  /// Runs the program with `args` in the working directory; standard input
  /// holds `input` and then ends. The environment is the test's own without
  /// QUORV, plus `env`.
  CliResult Run(const std::vector<std::string>& args, const std::string& input = "",
                const std::map<std::string, std::string>& env = {}) const;
  /// The same with standard output going to `outPath` (such as /dev/full);
  /// `out` of the result is what that file then holds (empty for a device).
  CliResult RunWithOutputTo(const std::filesystem::path& outPath, const std::vector<std::string>& args,
                            const std::string& input = "", const std::map<std::string, std::string>& env = {}) const;

  /// The same, sending `signalNumber` to the program once `ready` (asked
  /// every few milliseconds while it runs) is true; a program that ends
  /// before that is not signalled.
  CliResult RunSignalledWhen(const std::vector<std::string>& args, int signalNumber,
                             const std::function<bool()>& ready, const std::map<std::string, std::string>& env = {}) const;

  /// The same with standard input closed and standard error on a pseudo-terminal
  /// of its own (raw, so `err` holds the bytes exactly as written); with
  /// `outputToo` standard output goes there as well and `out` stays empty.
  CliResult RunOnTerminal(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {},
                          bool outputToo = false) const;

 private:
  /// Run's fork and wait; `terminal` >= 0 is the pseudo-terminal's main side,
  /// read while the program runs, whose other side becomes standard error
  /// (and standard output with `outputToo`).
  CliResult RunChild(const std::filesystem::path& outPath, const std::vector<std::string>& args,
                     const std::string& input, const std::map<std::string, std::string>& env, int terminal,
                     bool outputToo = false, int signalNumber = 0, const std::function<bool()>& ready = {}) const;

  std::string binary_;
  std::filesystem::path sourceDir_;
  std::filesystem::path root_;  // holds the captured output beside the working directory
  std::filesystem::path work_;
};

/// Standard input of this process read from `text` (then its end) while the
/// object lives, for code that reads keys or lines in-process.
class StdinFrom {
 public:
  explicit StdinFrom(const std::string& text);
  ~StdinFrom();
  StdinFrom(const StdinFrom&) = delete;
  StdinFrom& operator=(const StdinFrom&) = delete;

 private:
  int saved_ = -1;
};

/// A fresh temporary directory made the current one while the object lives.
class InTemporaryDirectory {
 public:
  InTemporaryDirectory();
  ~InTemporaryDirectory();
  InTemporaryDirectory(const InTemporaryDirectory&) = delete;
  InTemporaryDirectory& operator=(const InTemporaryDirectory&) = delete;

 private:
  std::filesystem::path previous_;
  std::filesystem::path dir_;
};

/// The lines of a text, without their line ends.
std::vector<std::string> LinesOf(const std::string& text);

/// How often `needle` occurs in `text`.
int Occurrences(const std::string& text, const std::string& needle);

}  // namespace duxel::testing
