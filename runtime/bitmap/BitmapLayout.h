#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace forms::bitmap {

// Fill bytes of one row that are not all zero. `row` counts picture rows from the top; only the
// first (row length - width) bytes are written, the rest must be zero.
struct FillRow {
  std::uint32_t row = 0;
  std::array<std::uint8_t, 3> bytes{};
};

// Every header and layout choice a bitmap file of 8-bit pixels can make beyond its pixels. The
// file length and the pixel-data offset follow from these and the picture's size.
struct BitmapLayout {
  // The stored palette: the picture's own colours, then black entries up to this count.
  std::uint32_t paletteEntries = 256;
  // The colour-count field: paletteEntries, or 0 when paletteEntries is 256.
  std::uint32_t coloursUsed = 0;
  std::uint32_t coloursImportant = 0;
  // Whether the image-size field holds height x row length, or 0.
  bool storeImageSize = true;
  std::int32_t pixelsPerMetre = 2835;  // both axes
  std::vector<FillRow> fill;           // rows whose fill bytes are not zero
  std::uint32_t trailingBytes = 0;     // zero bytes after the last row
};

}  // namespace forms::bitmap
