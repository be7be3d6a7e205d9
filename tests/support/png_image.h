// Reads the PNG pictures a renderer writes (8-bit RGB or RGBA, not
// interlaced), so that tests can look at the pixels of a rendered SVG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace duxel::testing {

/// One pixel.
struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
};

/// The pixels of a picture, row by row from the top.
struct Image {
  int width = 0, height = 0;
  std::vector<Rgba> pixels;
  const Rgba& At(int x, int y) const {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

/// The picture in the PNG bytes; throws std::runtime_error on anything it does not read.
Image DecodePng(const std::string& bytes);

}  // namespace duxel::testing
