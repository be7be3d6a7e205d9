// Line-wise and free-format reading of a text file (control file, seed file,
// probability files), with errors that name the file, the line and the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorv {

/// True when `path` can be opened for reading and is not a directory; the
/// file is closed again at once, nothing is read, and a FIFO is not waited on.
bool CanBeOpenedForReading(const std::string& path);

/// A token from a file as a message quotes it: in double quotes, cut to its
/// first TextReader::kMostQuoted bytes (then followed by "..."), so that a
/// message never repeats a whole line of someone's file.
std::string QuotedFragment(std::string_view token);

/// A text file read into memory, with a read position and its line number.
/// A leading UTF-8 byte-order mark is skipped, and "\n", "\r\n" and a lone
/// "\r" all end a line.
class TextReader {
 public:
  /// The largest file read; control, seed and probability files are far
  /// smaller, and a device such as /dev/zero must not fill the memory.
  static constexpr size_t kMaxFileBytes = size_t{16} << 20;
  /// The most bytes of a token that an error message quotes.
  static constexpr size_t kMostQuoted = 40;

  /// False when the file cannot be opened for reading, is not a regular file
  /// (a directory, a FIFO, a device: it is not read, nor waited on), or is
  /// larger than kMaxFileBytes (then TooLarge() is true); Error() names the file.
  bool Open(const std::string& path);
  /// True when the last Open refused the file for its size.
  bool TooLarge() const { return tooLarge_; }
  /// True when the last Open found no file of that name.
  bool Missing() const { return missing_; }
  /// The rest of the current line, without its line end; false at end of file.
  bool ReadLine(std::string& line);
  /// Skips blanks, tabs and line ends, then reads one decimal real (optional
  /// sign, digits, optional fraction, optional E/e exponent). Stops at the
  /// first character that cannot continue the number. False on failure, and
  /// when a control byte (such as NUL) follows the number: it would otherwise
  /// end the number unseen.
  bool ReadReal(double& value);
  /// The same for an integer (optional sign, decimal digits); a real such as
  /// "2.5" or "1e3" is refused, and so is a value outside int64.
  bool ReadInteger(int64_t& value);
  /// True when the next character is a line end or the end of the file.
  bool AtLineEnd();
  /// True when the number just read ends in a blank, a tab, a line end or the
  /// end of the file; otherwise false with Error() quoting what follows ("12x").
  bool AtNumberEnd();
  /// True when nothing is left to read.
  bool AtFileEnd() const { return pos_ >= text_.size(); }
  /// Moves past the next line end (or to the end of the file).
  void SkipRestOfLine();
  /// Skips blanks and tabs, staying on the current line.
  void SkipBlanks();
  /// 1-based line of the current position.
  int LineNumber() const;
  /// The last failure, e.g.  Quorv.Rnd, line 12: expected an integer, found "abc"
  const std::string& Error() const;

 private:
  /// Where a number starts and how much of the text belongs to it.
  struct NumberScan {
    size_t length = 0;  // 0 when no number starts here
    bool isReal = false;  // has a fraction point or an exponent
  };

  bool AtEnd() const { return AtFileEnd(); }
  void SkipSeparators();
  NumberScan ScanNumber() const;
  size_t DigitsFrom(size_t at) const;
  std::string FoundText() const;
  bool Fail(const std::string& what);
  bool NoControlByteNext();

  std::string name_;
  std::string text_;
  size_t pos_ = 0;
  int line_ = 1;
  std::string error_;
  bool tooLarge_ = false;
  bool missing_ = false;
};

}  // namespace quorv
