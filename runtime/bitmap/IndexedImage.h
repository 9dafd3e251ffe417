#pragma once

#include <cstdint>
#include <vector>

namespace forms::bitmap {

// A palettized picture: one palette index a pixel, rows top-down, `width` bytes a row with no
// fill. Palette entries are 0x00RRGGBB, the same form as a decoded Bitmap's pixels.
struct IndexedImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint32_t> palette;
  std::vector<std::uint8_t> indices;

  std::uint8_t At(std::uint32_t x, std::uint32_t y) const { return indices[y * width + x]; }
  friend bool operator==(const IndexedImage&, const IndexedImage&) = default;
};

}  // namespace forms::bitmap
