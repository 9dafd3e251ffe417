#pragma once

#include <cstdint>

namespace forms::bitmap {

// What a bitmap file states and holds, field by field: what a reader found or a table expects.
struct BitmapFacts {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t fileLength = 0;
  std::uint32_t pixelOffset = 0;
  std::uint32_t imageSize = 0;  // the field as stored; 0 is allowed
  std::int32_t xPixelsPerMetre = 0;
  std::int32_t yPixelsPerMetre = 0;
  std::uint32_t coloursUsed = 0;  // the field as stored; 0 means 256
  std::uint32_t coloursImportant = 0;
  std::uint32_t paletteEntries = 0;
  std::uint32_t fillBytesPerRow = 0;
  std::uint32_t trailingBytes = 0;
  std::uint32_t highestIndex = 0;
  std::uint32_t nonZeroFillRows = 0;

  friend bool operator==(const BitmapFacts&, const BitmapFacts&) = default;
};

}  // namespace forms::bitmap
