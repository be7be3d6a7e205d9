#include "support/cli_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

extern char** environ;

namespace duxel::testing {
namespace {

/// A run still going after this long is ended by the alarm it inherits, so a
/// hanging program fails its test instead of stalling the suite.
constexpr unsigned kHangGuardSeconds = 120;

/// Below the smallest pipe capacity Linux gives (one page), so a write of the
/// whole input before the child runs never blocks.
constexpr size_t kPipeInputLimit = 4096;

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// The environment of the child: ours without QUORV, then `extra`.
std::vector<std::string> ChildEnvironment(const std::map<std::string, std::string>& extra) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string item = *entry;
    const std::string name = item.substr(0, item.find('='));
    if (name == "QUORV" || extra.count(name) != 0) continue;
    env.push_back(item);
  }
  for (const auto& [name, value] : extra) env.push_back(name + "=" + value);
  return env;
}

std::vector<char*> PointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

/// Where the child writes: two files, or a pseudo-terminal for stderr (and
/// for stdout too with `outputToo`).
struct ChildOutputs {
  std::filesystem::path outPath, errPath;
  int terminal = -1;
  bool outputToo = false;
};

/// In the child: stdin from the pipe, stdout and stderr to their places, then the program.
[[noreturn]] void ExecChild(int inputFd, const std::filesystem::path& work, const ChildOutputs& to,
                            std::vector<std::string>& argv, std::vector<std::string>& env) {
  const int err = to.terminal >= 0 ? open(ptsname(to.terminal), O_RDWR | O_NOCTTY)
                                   : open(to.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int out = to.outputToo ? dup(err) : open(to.outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (out < 0 || err < 0 || dup2(inputFd, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || chdir(work.c_str()) != 0) {
    _exit(127);
  }
  alarm(kHangGuardSeconds);
  std::vector<char*> args = PointersTo(argv);
  std::vector<char*> envp = PointersTo(env);
  execve(args[0], args.data(), envp.data());
  _exit(127);
}

/// A pseudo-terminal's main side, its other side raw (no line-end translation).
int OpenRawTerminal() {
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) throw std::runtime_error("no pseudo-terminal");
  const int other = open(ptsname(terminal), O_RDWR | O_NOCTTY);
  termios modes{};
  if (other < 0 || tcgetattr(other, &modes) != 0) throw std::runtime_error("pseudo-terminal not usable");
  cfmakeraw(&modes);
  tcsetattr(other, TCSANOW, &modes);
  close(other);
  return terminal;
}

/// Everything available on the terminal now, waiting up to `ms` for the first byte.
void ReadTerminal(int terminal, std::string& into, int ms) {
  pollfd fd{terminal, POLLIN, 0};
  while (poll(&fd, 1, ms) > 0 && (fd.revents & POLLIN) != 0) {
    char buffer[4096];
    const ssize_t got = read(terminal, buffer, sizeof buffer);
    if (got <= 0) return;
    into.append(buffer, static_cast<size_t>(got));
    ms = 0;
  }
}

}  // namespace

CliSandbox::CliSandbox(std::string binary, std::string sourceDir)
    : binary_(std::move(binary)), sourceDir_(std::move(sourceDir)) {
  std::string pattern = (std::filesystem::temp_directory_path() / "duxel-cli-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  work_ = root_ / "work";
  std::filesystem::create_directory(work_);
}

CliSandbox::~CliSandbox() {
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void CliSandbox::Write(const std::string& name, const std::string& text) const {
  std::ofstream(work_ / name, std::ios::binary) << text;
}

std::string CliSandbox::Read(const std::string& name) const { return Slurp(work_ / name); }

bool CliSandbox::Exists(const std::string& name) const { return std::filesystem::exists(work_ / name); }

void CliSandbox::CopyFromSource(const std::string& sourcePath, const std::string& name) const {
  std::filesystem::copy_file(sourceDir_ / sourcePath, work_ / name, std::filesystem::copy_options::overwrite_existing);
}

CliResult CliSandbox::Run(const std::vector<std::string>& args, const std::string& input,
                          const std::map<std::string, std::string>& env) const {
  return RunWithOutputTo(root_ / "stdout.txt", args, input, env);
}

CliResult CliSandbox::RunWithOutputTo(const std::filesystem::path& outPath, const std::vector<std::string>& args,
                                      const std::string& input, const std::map<std::string, std::string>& env) const {
  return RunChild(outPath, args, input, env, -1);
}

CliResult CliSandbox::RunSignalledWhen(const std::vector<std::string>& args, int signalNumber,
                                       const std::function<bool()>& ready,
                                       const std::map<std::string, std::string>& env) const {
  return RunChild(root_ / "stdout.txt", args, "", env, -1, false, signalNumber, ready);
}

CliResult CliSandbox::RunOnTerminal(const std::vector<std::string>& args,
                                    const std::map<std::string, std::string>& env, bool outputToo) const {
  const int terminal = OpenRawTerminal();
  CliResult result = RunChild(root_ / "stdout.txt", args, "", env, terminal, outputToo);
  close(terminal);
  return result;
}

CliResult CliSandbox::RunChild(const std::filesystem::path& outPath, const std::vector<std::string>& args,
                               const std::string& input, const std::map<std::string, std::string>& env,
                               int terminal, bool outputToo, int signalNumber,
                               const std::function<bool()>& ready) const {
  std::vector<std::string> argv{binary_};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> childEnv = ChildEnvironment(env);
  const std::filesystem::path errPath = root_ / "stderr.txt";

  // The whole input goes into the pipe before the fork, while this process
  // still holds its read end: a program that ends without reading it can then
  // not raise SIGPIPE here, and nothing waits on the child to read.
  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
  if (input.size() > kPipeInputLimit) throw std::runtime_error("input larger than a pipe holds");
  if (!input.empty() && write(pipeFds[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
    throw std::runtime_error("write to pipe failed");
  }
  close(pipeFds[1]);
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) ExecChild(pipeFds[0], work_, {outPath, errPath, terminal, outputToo}, argv, childEnv);
  close(pipeFds[0]);

  // A terminal is read while the program runs, so that it never fills up.
  std::string terminalText;
  int status = 0;
  const bool watching = signalNumber != 0 && ready;
  bool signalled = false;
  for (;;) {
    if (terminal >= 0) ReadTerminal(terminal, terminalText, 20);
    if (watching && !signalled && ready()) {
      kill(child, signalNumber);
      signalled = true;
    }
    if (watching && !signalled) usleep(2000);
    const pid_t ended = waitpid(child, &status, terminal >= 0 || (watching && !signalled) ? WNOHANG : 0);
    if (ended == child) break;
    if (ended < 0 && errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  CliResult result;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // A device such as /dev/full has no content of its own to read back.
  if (!outputToo && std::filesystem::is_regular_file(outPath)) result.out = Slurp(outPath);
  if (terminal >= 0) {
    ReadTerminal(terminal, terminalText, 0);
    result.err = terminalText;
  } else {
    result.err = Slurp(errPath);
  }
  return result;
}

StdinFrom::StdinFrom(const std::string& text) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  // Test inputs are a few keys and names, far below a pipe's capacity.
  if (write(fds[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    throw std::runtime_error("write to pipe failed");
  }
  close(fds[1]);
  saved_ = dup(0);
  dup2(fds[0], 0);
  close(fds[0]);
}

StdinFrom::~StdinFrom() {
  dup2(saved_, 0);
  close(saved_);
}

InTemporaryDirectory::InTemporaryDirectory() : previous_(std::filesystem::current_path()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "duxel-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern;
  std::filesystem::current_path(dir_);
}

InTemporaryDirectory::~InTemporaryDirectory() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(dir_, ignored);
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

int Occurrences(const std::string& text, const std::string& needle) {
  int count = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++count;
  return count;
}

}  // namespace duxel::testing
