#pragma once

#include <cstdint>

namespace forms::bitmap {

// The fixed parts of the file format of 8-bit uncompressed bitmaps.
inline constexpr std::uint16_t kMagic = 0x4D42;  // "BM"
inline constexpr std::uint32_t kFileHeaderSize = 14;
inline constexpr std::uint32_t kInfoHeaderSize = 40;
inline constexpr std::uint32_t kHeadersSize = kFileHeaderSize + kInfoHeaderSize;
inline constexpr std::uint32_t kPaletteEntrySize = 4;
inline constexpr std::uint32_t kMaxPaletteEntries = 256;

// Rows are stored at the smallest multiple of 4 bytes that holds one byte a pixel.
constexpr std::uint64_t RowLength(std::uint64_t width) {
  return (width + 3) & ~std::uint64_t{3};
}

}  // namespace forms::bitmap
