#pragma once

#include <cstdint>
#include <vector>

namespace forms::bitmap {

// A decoded picture as the painter takes it: 32-bit pixels 0x00RRGGBB, rows top-down,
// `width` pixels a row with no padding (the memory layout of a top-down 32-bit DIB).
struct Bitmap {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t At(std::uint32_t x, std::uint32_t y) const { return pixels[y * width + x]; }
};

}  // namespace forms::bitmap
