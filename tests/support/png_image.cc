/*
 * Turns the bytes of a PNG into rows of RGBA pixels. DecodePng walks the chunks, takes the size
 * and colour type from the header chunk and joins the image data into one compressed string.
 * Inflater expands that string, sharing one read position (pos_ and bit_) and one output buffer
 * among its block methods. DecodePng then undoes the row filters from top to bottom, since a row
 * may be predicted from the one above it. Whatever is refused goes through Fail, which throws.
 */
#include "support/png_image.h"

#include <array>
#include <cstdlib>
#include <stdexcept>

namespace duxel::testing {
namespace {

// Being noreturn, it can also end a function that has a result, as at the bottom of Decode.
[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error("PNG: " + what); }

// Each char passes through uint8_t first, because a signed char of 0x80 or more would spread its
// sign over the higher bytes. The bytes 00 00 01 00 give 256. The caller makes sure that four
// bytes exist from `at` on.
uint32_t BigEndian32(const std::string& s, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(s[at])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 2])) << 8 | static_cast<uint8_t>(s[at + 3]);
}

/// Inflate (RFC 1951) of a zlib stream (RFC 1950): stored, fixed and dynamic
/// Huffman blocks, with canonical codes decoded bit by bit.
class Inflater {
 public:
  // Keeps a reference to the data, so the string has to outlive the object.
  explicit Inflater(const std::string& data) : in_(data) {}

  // Serves one call per object, because bit_ and out_ are not reset here.
  std::vector<uint8_t> Run() {
    pos_ = 2;  // the zlib header: method and flags
    bool last = false;
    while (!last) {
      // The three bits before a block are the last-block flag and the type. A first byte of 0x05
      // reads as flag 1, then type 2.
      last = Bits(1) == 1;
      const uint32_t type = Bits(2);
      if (type == 0) {
        Stored();
      } else if (type == 1) {
        FixedCodes();
      } else if (type == 2) {
        DynamicCodes();
      } else {
        Fail("bad block type");
      }
    }
    return out_;
  }

 private:
  /// A canonical Huffman code: how many codes of each length, and the symbols in code order.
  struct Huffman {
    // Indexed by code length, 1 to 15; entry 0 is held at zero.
    std::array<int, 16> counts{};
    std::vector<int> symbols;
  };

  // Takes bits from the low end of each byte, and the first one read becomes the lowest bit of the
  // result. With n = 0 it reads nothing and gives 0, which the codes without extra bits rely on.
  uint32_t Bits(int n) {
    uint32_t value = 0;
    for (int i = 0; i < n; ++i) {
      if (pos_ >= in_.size()) Fail("data ends early");
      value |= static_cast<uint32_t>((static_cast<uint8_t>(in_[pos_]) >> bit_) & 1) << i;
      if (++bit_ == 8) {
        bit_ = 0;
        ++pos_;
      }
    }
    return value;
  }

  // Sorts the symbols by code length and, within a length, by symbol number, which is the order of
  // canonical codes. Lengths {2, 1, 2} give the symbols {1, 0, 2}.
  static Huffman Build(const std::vector<int>& lengths) {
    Huffman h;
    for (int length : lengths) ++h.counts[static_cast<size_t>(length)];
    // Symbols of length 0 have no code; counting them would push every offset too far.
    h.counts[0] = 0;
    std::array<int, 16> offsets{};
    for (size_t len = 1; len < 16; ++len) offsets[len] = offsets[len - 1] + h.counts[len - 1];
    h.symbols.assign(lengths.size(), 0);
    for (size_t symbol = 0; symbol < lengths.size(); ++symbol) {
      if (lengths[symbol] == 0) continue;
      int& offset = offsets[static_cast<size_t>(lengths[symbol])];
      h.symbols[static_cast<size_t>(offset++)] = static_cast<int>(symbol);
    }
    return h;
  }

  // Reads a code from its highest bit down. `first` is the lowest code of the current length and
  // `index` the place of its symbol. In the fixed code, 24 codes have 7 bits, so at 8 bits first
  // is 48 and index 24, and code 48 gives symbol 0.
  int Decode(const Huffman& h) {
    int code = 0, first = 0, index = 0;
    for (size_t len = 1; len < 16; ++len) {
      code |= static_cast<int>(Bits(1));
      const int count = h.counts[len];
      if (code - count < first) return h.symbols[static_cast<size_t>(index + (code - first))];
      index += count;
      first = (first + count) << 1;
      code <<= 1;
    }
    Fail("bad code");
  }

  void Stored() {
    // A stored block starts on a byte boundary, so the rest of a partly read byte is dropped. With
    // bit_ at 0, pos_ already stands on the next byte.
    if (bit_ != 0) {
      bit_ = 0;
      ++pos_;
    }
    // Four bytes come before the data: the length, low byte first, and its complement.
    if (pos_ + 4 > in_.size()) Fail("data ends early");
    const size_t length =
        static_cast<uint8_t>(in_[pos_]) | static_cast<size_t>(static_cast<uint8_t>(in_[pos_ + 1])) << 8;
    pos_ += 4;
    if (pos_ + length > in_.size()) Fail("data ends early");
    out_.insert(out_.end(), in_.begin() + static_cast<long>(pos_), in_.begin() + static_cast<long>(pos_ + length));
    pos_ += length;
  }

  // Expands symbols until the end mark 256: smaller ones are literal bytes, larger ones start a
  // copy from earlier output. Symbol 266 has l = 9, base 13 and one extra bit, so it means length
  // 13 or 14.
  void Codes(const Huffman& lengths, const Huffman& distances) {
    static constexpr std::array<int, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                        31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr std::array<int, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                         2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static constexpr std::array<int, 30> kDistanceBase = {
        1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
        193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    static constexpr std::array<int, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                           6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    for (;;) {
      const int symbol = Decode(lengths);
      if (symbol < 256) {
        out_.push_back(static_cast<uint8_t>(symbol));
        continue;
      }
      if (symbol == 256) return;
      const size_t l = static_cast<size_t>(symbol - 257);
      if (l >= kLengthBase.size()) Fail("bad length");
      const size_t length = static_cast<size_t>(kLengthBase[l]) + Bits(kLengthExtra[l]);
      const size_t d = static_cast<size_t>(Decode(distances));
      if (d >= kDistanceBase.size()) Fail("bad distance");
      const size_t distance = static_cast<size_t>(kDistanceBase[d]) + Bits(kDistanceExtra[d]);
      // The distance counts back from the end of the output, across block borders too, because
      // out_ holds everything written so far.
      if (distance > out_.size()) Fail("distance too far");
      // Goes byte by byte because source and target may overlap: distance 1 with length 5 repeats
      // the last byte five times.
      for (size_t i = 0; i < length; ++i) out_.push_back(out_[out_.size() - distance]);
    }
  }

  void FixedCodes() {
    std::vector<int> lengths(288);
    // Symbols 286 and 287 get lengths too, since they take up places in the code; Codes refuses
    // them if they occur.
    for (size_t i = 0; i < 288; ++i) lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
    Codes(Build(lengths), Build(std::vector<int>(30, 5)));
  }

  // The code lengths are themselves Huffman coded: a small code is read first, then used to decode
  // the lengths of the two real ones.
  void DynamicCodes() {
    static constexpr std::array<size_t, 19> kOrder = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    const size_t nLengths = Bits(5) + 257, nDistances = Bits(5) + 1, nCodeLengths = Bits(4) + 4;
    std::vector<int> codeLengths(19, 0);
    // The 3-bit lengths arrive in the order of kOrder; those not sent stay 0, meaning unused.
    for (size_t i = 0; i < nCodeLengths; ++i) codeLengths[kOrder[i]] = static_cast<int>(Bits(3));
    const Huffman lengthCode = Build(codeLengths);
    std::vector<int> lengths;
    // Both sets of lengths form one run, so a repeat may cross from the first set into the second.
    while (lengths.size() < nLengths + nDistances) {
      const int symbol = Decode(lengthCode);
      if (symbol < 16) {
        lengths.push_back(symbol);
      } else if (symbol == 16) {
        if (lengths.empty()) Fail("repeat of nothing");
        lengths.insert(lengths.end(), 3 + Bits(2), lengths.back());
      } else {
        // Symbol 17 stands for 3 to 10 zeros, 18 for 11 to 138.
        lengths.insert(lengths.end(), symbol == 17 ? 3 + Bits(3) : 11 + Bits(7), 0);
      }
    }
    Codes(Build({lengths.begin(), lengths.begin() + static_cast<long>(nLengths)}),
          Build({lengths.begin() + static_cast<long>(nLengths), lengths.end()}));
  }

  const std::string& in_;
  size_t pos_ = 0;
  int bit_ = 0;
  std::vector<uint8_t> out_;
};

// Picks the neighbour closest to a + b - c, with ties going to a, then b. For 10, 20 and 15 the
// estimate is 15, so c wins. The sum is an int because it can leave the byte range.
int Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

}  // namespace

Image DecodePng(const std::string& bytes) {
  if (bytes.size() < 8 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) Fail("not a PNG");
  Image image;
  int channels = 0;
  std::string compressed;
  for (size_t at = 8; at + 8 <= bytes.size();) {
    const size_t length = BigEndian32(bytes, at);
    const std::string type = bytes.substr(at + 4, 4);
    // The 12 bytes are the length, type and checksum fields around the chunk's data.
    if (at + 12 + length > bytes.size()) Fail("chunk ends early");
    if (type == "IHDR") {
      image.width = static_cast<int>(BigEndian32(bytes, at + 8));
      image.height = static_cast<int>(BigEndian32(bytes, at + 12));
      const int depth = static_cast<uint8_t>(bytes[at + 16]), colour = static_cast<uint8_t>(bytes[at + 17]);
      if (depth != 8 || (colour != 2 && colour != 6) || bytes[at + 20] != 0) Fail("only 8-bit RGB(A), not interlaced");
      channels = colour == 6 ? 4 : 3;
    } else if (type == "IDAT") {
      // One zlib stream may be split over several chunks at any byte, so the parts are joined
      // before inflating.
      compressed += bytes.substr(at + 8, length);
    }
    at += 12 + length;
  }
  const std::vector<uint8_t> raw = Inflater(compressed).Run();
  const size_t stride = static_cast<size_t>(image.width) * static_cast<size_t>(channels);
  // Every row has a filter byte in front: 2 by 2 RGB pixels have stride 6 and need 14 bytes.
  if (raw.size() < (stride + 1) * static_cast<size_t>(image.height)) Fail("too few pixels");
  // The row above the first one counts as zeros.
  std::vector<uint8_t> previous(stride, 0), row(stride);
  image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  const size_t c = static_cast<size_t>(channels);
  for (size_t y = 0; y < static_cast<size_t>(image.height); ++y) {
    const uint8_t* line = &raw[y * (stride + 1)];
    const int filter = line[0];
    for (size_t i = 0; i < stride; ++i) {
      // Left, above and above-left, taken c bytes back so that red is predicted from red. Left of
      // the first pixel they are 0.
      const int a = i >= c ? row[i - c] : 0, b = previous[i], ab = i >= c ? previous[i - c] : 0;
      const int predictor = filter == 0   ? 0
                            : filter == 1 ? a
                            : filter == 2 ? b
                            : filter == 3 ? (a + b) / 2
                                          : Paeth(a, b, ab);
      if (filter > 4) Fail("bad filter");
      // The sum wraps modulo 256: 250 + 10 is stored as 4.
      row[i] = static_cast<uint8_t>(line[i + 1] + predictor);
    }
    for (size_t x = 0; x < static_cast<size_t>(image.width); ++x) {
      Rgba& p = image.pixels[y * static_cast<size_t>(image.width) + x];
      p = {row[x * c], row[x * c + 1], row[x * c + 2], static_cast<uint8_t>(channels == 4 ? row[x * c + 3] : 255)};
    }
    // The filters work on decoded bytes, so the finished row is kept, not the raw line.
    previous = row;
  }
  return image;
}

}  // namespace duxel::testing
