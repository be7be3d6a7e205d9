/*
 * Loads a whole file into memory, reduces its line ends to "\n", and then parses lines and numbers
 * out of that text. Open must succeed first; after a failed Open the text is empty, so the readers
 * report the end of the file. The readers share one position and one line count, which is kept at
 * 1 plus the number of "\n" before the position, so code that moves over a line end must count it.
 * Numbers are measured by ScanNumber before they are converted, and a failed read leaves the
 * position at the offending text for the error message.
 */
#include "platform/text_reader.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string_view>
#include <vector>

namespace quorv {
namespace {

constexpr size_t kChunk = 1 << 16;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsSeparator(char c) { return IsBlank(c) || c == '\n'; }

/// How reading a whole file ended.
enum class WholeFile { Read, CannotRead, TooLarge };

/// The whole content of a readable file of at most `limit` bytes. Reading
/// stops one chunk past the limit, so an endless device ends too.
WholeFile ReadWholeFile(const std::string& path, size_t limit, std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return WholeFile::CannotRead;
  text.clear();
  std::vector<char> buffer(kChunk);
  size_t got = 0;
  // The test is <= so that a file of exactly `limit` bytes gets one more read, which finds its
  // end; with any further byte the size passes the limit and the result is TooLarge.
  while (text.size() <= limit && (got = std::fread(buffer.data(), 1, kChunk, file)) > 0) {
    text.append(buffer.data(), got);
  }
  // A directory opens but fails on the first read.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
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

bool CanBeOpenedForReading(const std::string& path) {
  std::error_code ignored;
  // Opening a directory for reading can succeed on POSIX, so it is ruled out first. The error-code
  // overload keeps a missing path from throwing; fopen then refuses it.
  if (std::filesystem::is_directory(path, ignored)) return false;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

bool TextReader::Open(const std::string& path) {
  name_ = path;
  text_.clear();
  pos_ = 0;
  line_ = 1;
  error_.clear();
  tooLarge_ = false;
  std::string raw;
  switch (ReadWholeFile(path, kMaxFileBytes, raw)) {
    case WholeFile::Read:
      text_ = WithPlainLineEnds(raw);
      return true;
    case WholeFile::TooLarge:
      tooLarge_ = true;
      error_ = path + ": larger than 16 MiB, not read";
      return false;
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
  // strtod sets errno on a range error but never clears it, so an old ERANGE would otherwise be
  // taken for this number's.
  errno = 0;
  const double parsed = std::strtod(token.c_str(), nullptr);
  // Underflow to a tiny or zero value is accepted; overflow is not.
  if (errno == ERANGE && std::isinf(parsed)) return Fail("number out of range");
  value = parsed;
  pos_ += scan.length;
  return true;
}

bool TextReader::ReadInteger(int64_t& value) {
  SkipSeparators();
  const NumberScan scan = ScanNumber();
  // The scan covers the whole real, so "2.5" is refused outright instead of being read as 2 with
  // ".5" left for the next read.
  if (scan.length == 0 || scan.isReal) return Fail("expected an integer");
  if (!ParseInteger(text_.substr(pos_, scan.length), value)) return Fail("integer out of range");
  pos_ += scan.length;
  return true;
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
  return "\"" + text_.substr(pos_, end - pos_) + "\"";
}

// Must run before the position moves on, since the message quotes the text there. It returns false
// so that a reader can return its result directly.
bool TextReader::Fail(const std::string& what) {
  error_ = name_ + ", line " + std::to_string(line_) + ": " + what + ", found " + FoundText();
  return false;
}

}  // namespace quorv
