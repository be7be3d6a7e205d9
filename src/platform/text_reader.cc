#include "platform/text_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <vector>

namespace quorv {
namespace {

constexpr size_t kChunk = 1 << 16;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
/// A byte no number, blank or line end is made of, which a terminal would not show.
bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte < 0x20 && c != '\t' && c != '\n') || byte == 0x7F;
}
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsSeparator(char c) { return IsBlank(c) || c == '\n'; }

/// How reading a whole file ended.
enum class WholeFile { Read, Missing, NotRegular, CannotRead, TooLarge };

/// What a file that is not a regular one is, for a message.
const char* KindOfFile(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "another kind of file";
}

/// Opens `path` for reading without waiting: a FIFO with no writer would
/// otherwise block the open itself. -1 when it cannot be opened.
int OpenWithoutWaiting(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }

/// The whole content of a readable regular file of at most `limit` bytes.
/// Reading stops one chunk past the limit, so a file that grows while it is
/// read ends too. `kind` names what a file that is not regular is.
WholeFile ReadWholeFile(const std::string& path, size_t limit, std::string& text, std::string& kind) {
  const int fd = OpenWithoutWaiting(path);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? WholeFile::Missing : WholeFile::CannotRead;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    kind = KindOfFile(info.st_mode);
    ::close(fd);
    return WholeFile::NotRegular;
  }
  text.clear();
  std::vector<char> buffer(kChunk);
  bool failed = false;
  while (text.size() <= limit) {
    const ssize_t got = ::read(fd, buffer.data(), kChunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) failed = true;
    if (got <= 0) break;
    text.append(buffer.data(), static_cast<size_t>(got));
  }
  ::close(fd);
  if (failed) return WholeFile::CannotRead;
  return text.size() > limit ? WholeFile::TooLarge : WholeFile::Read;
}

/// The text without a leading UTF-8 byte-order mark and with every line end
/// ("\r\n", "\r", "\n") made a single "\n".
std::string WithPlainLineEnds(const std::string& raw) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  size_t from = raw.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  std::string text;
  text.reserve(raw.size() - from);
  for (size_t i = from; i < raw.size(); ++i) {
    if (raw[i] != '\r') {
      text.push_back(raw[i]);
      continue;
    }
    text.push_back('\n');
    // The "\n" of a "\r\n" pair is skipped because the "\r" has already produced one: "a\r\nb\rc"
    // becomes "a\nb\nc".
    if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
  }
  return text;
}

/// Decimal digits with an optional sign into int64; false on overflow.
bool ParseInteger(const std::string& token, int64_t& value) {
  size_t i = 0;
  bool negative = false;
  if (token[i] == '+' || token[i] == '-') negative = token[i++] == '-';
  const uint64_t limit = negative ? uint64_t{1} << 63 : static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  uint64_t magnitude = 0;
  for (; i < token.size(); ++i) {
    const auto digit = static_cast<uint64_t>(token[i] - '0');
    // Tests before multiplying, so the magnitude cannot wrap. For a positive number at
    // 922337203685477580, a next digit 7 gives (limit - 7) / 10 = 922337203685477580 and passes,
    // while 8 gives 922337203685477579 and is refused; a negative number may still take the 8.
    if (magnitude > (limit - digit) / 10) return false;
    magnitude = magnitude * 10 + digit;
  }
  // Two's complement: the negation of the magnitude is the value, also for -2^63.
  value = negative ? static_cast<int64_t>(~magnitude + 1) : static_cast<int64_t>(magnitude);
  return true;
}

}  // namespace

/// "little-endian" or "big-endian" when the bytes are UTF-16 text (by its
/// byte-order mark, or by a zero byte beside each of its first ASCII
/// characters), else nullptr. Text of this system never holds zero bytes.
namespace {

const char* Utf16Order(const std::string& raw) {
  if (raw.size() < 2) return nullptr;
  if (raw[0] == '\xFF' && raw[1] == '\xFE') return "little-endian";
  if (raw[0] == '\xFE' && raw[1] == '\xFF') return "big-endian";
  if (raw[0] != '\0' && raw[1] == '\0') return "little-endian";
  if (raw[0] == '\0' && raw[1] != '\0') return "big-endian";
  return nullptr;
}

}  // namespace

bool CanBeOpenedForReading(const std::string& path) {
  const int fd = OpenWithoutWaiting(path);
  if (fd < 0) return false;
  struct stat info {};
  const bool directory = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
  ::close(fd);
  return !directory;
}

bool TextReader::Open(const std::string& path) {
  name_ = path;
  text_.clear();
  pos_ = 0;
  line_ = 1;
  error_.clear();
  tooLarge_ = false;
  missing_ = false;
  std::string raw;
  std::string kind;
  switch (ReadWholeFile(path, kMaxFileBytes, raw, kind)) {
    case WholeFile::Read:
      if (const char* order = Utf16Order(raw)) {
        error_ = path + ": UTF-16 text (" + order + "), not read: save it as UTF-8 or plain ASCII";
        return false;
      }
      text_ = WithPlainLineEnds(raw);
      return true;
    case WholeFile::TooLarge:
      tooLarge_ = true;
      error_ = path + ": larger than 16 MiB, not read";
      return false;
    case WholeFile::NotRegular:
      error_ = path + ": not a regular file (" + kind + "), not read";
      return false;
    case WholeFile::Missing:
      missing_ = true;
      break;
    case WholeFile::CannotRead:
      break;
  }
  error_ = path + ": cannot be opened for reading";
  return false;
}

bool TextReader::ReadLine(std::string& line) {
  if (AtEnd()) return false;
  const size_t end = text_.find('\n', pos_);
  const size_t stop = end == std::string::npos ? text_.size() : end;
  line.assign(text_, pos_, stop - pos_);
  pos_ = stop;
  // Steps over the line end and counts it. A final "\n" therefore yields no extra empty line,
  // while an empty line in the middle is returned as "".
  SkipRestOfLine();
  return true;
}

bool TextReader::ReadReal(double& value) {
  SkipSeparators();
  const NumberScan scan = ScanNumber();
  if (scan.length == 0) return Fail("expected a number");
  const std::string token = text_.substr(pos_, scan.length);
  errno = 0;
  const double parsed = std::strtod(token.c_str(), nullptr);
  // Underflow to a tiny or zero value is accepted; overflow is not.
  if (errno == ERANGE && std::isinf(parsed)) return Fail("number out of range");
  value = parsed;
  pos_ += scan.length;
  return NoControlByteNext();
}

bool TextReader::ReadInteger(int64_t& value) {
  SkipSeparators();
  const NumberScan scan = ScanNumber();
  if (scan.length == 0 || scan.isReal) return Fail("expected an integer");
  if (!ParseInteger(text_.substr(pos_, scan.length), value)) return Fail("integer out of range");
  pos_ += scan.length;
  return NoControlByteNext();
}

bool TextReader::NoControlByteNext() {
  if (AtEnd() || !IsControl(text_[pos_])) return true;
  return Fail("a control byte right after a number");
}

bool TextReader::AtNumberEnd() {
  if (AtEnd() || IsSeparator(text_[pos_])) return true;
  return Fail("expected a blank or the line end after a number");
}

// Looks only at the current character: a trailing blank gives false unless SkipBlanks is called
// first.
bool TextReader::AtLineEnd() { return AtEnd() || text_[pos_] == '\n'; }

void TextReader::SkipRestOfLine() {
  const size_t end = text_.find('\n', pos_);
  if (end == std::string::npos) {
    pos_ = text_.size();
    return;
  }
  pos_ = end + 1;
  ++line_;
}

void TextReader::SkipBlanks() {
  while (!AtEnd() && IsBlank(text_[pos_])) ++pos_;
}

int TextReader::LineNumber() const { return line_; }

const std::string& TextReader::Error() const { return error_; }

void TextReader::SkipSeparators() {
  for (; !AtEnd() && IsSeparator(text_[pos_]); ++pos_) {
    if (text_[pos_] == '\n') ++line_;
  }
}

size_t TextReader::DigitsFrom(size_t at) const {
  size_t n = 0;
  while (at + n < text_.size() && IsDigit(text_[at + n])) ++n;
  return n;
}

// [+-]? (digits [. digits*] | . digits) [(E|e) [+-]? digits]
TextReader::NumberScan TextReader::ScanNumber() const {
  NumberScan scan;
  size_t at = pos_;
  if (at < text_.size() && (text_[at] == '+' || text_[at] == '-')) ++at;
  const size_t whole = DigitsFrom(at);
  at += whole;
  size_t fraction = 0;
  const bool point = at < text_.size() && text_[at] == '.';
  if (point) fraction = DigitsFrom(at + 1);
  // A lone sign or point has no digits and is no number, but "5." and ".5" both are.
  if (whole == 0 && fraction == 0) return scan;
  if (point) {
    at += 1 + fraction;
    scan.isReal = true;
  }
  // An exponent mark without digits after it is not part of the number.
  if (at < text_.size() && (text_[at] == 'E' || text_[at] == 'e')) {
    size_t mark = at + 1;
    if (mark < text_.size() && (text_[mark] == '+' || text_[mark] == '-')) ++mark;
    const size_t digits = DigitsFrom(mark);
    if (digits > 0) {
      at = mark + digits;
      scan.isReal = true;
    }
  }
  scan.length = at - pos_;
  return scan;
}

std::string TextReader::FoundText() const {
  if (AtEnd()) return "the end of the file";
  size_t end = pos_;
  while (end < text_.size() && !IsSeparator(text_[end])) ++end;
  return QuotedFragment(std::string_view(text_).substr(pos_, end - pos_));
}

std::string QuotedFragment(std::string_view token) {
  if (token.size() <= TextReader::kMostQuoted) return "\"" + std::string(token) + "\"";
  return "\"" + std::string(token.substr(0, TextReader::kMostQuoted)) + "\"...";
}

// Must run before the position moves on, since the message quotes the text there. It returns false
// so that a reader can return its result directly.
bool TextReader::Fail(const std::string& what) {
  error_ = name_ + ", line " + std::to_string(line_) + ": " + what + ", found " + FoundText();
  return false;
}

}  // namespace quorv
