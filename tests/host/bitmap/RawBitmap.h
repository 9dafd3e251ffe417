#pragma once

#include <cstdint>
#include <vector>

namespace forms::bitmap::test {

// A bitmap file spelled out field by field, so that a test can state each stored value and
// break any one of them. Serialize() lays the fields out in file order and nothing more: it
// checks nothing and derives nothing, unlike the writer under test.
struct RawBitmap {
  std::uint16_t magic = 0x4D42;
  std::uint32_t fileLength = 0;  // Fit() sets it
  std::uint32_t reserved = 0;
  std::uint32_t pixelOffset = 0;
  std::uint32_t headerSize = 40;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint16_t planes = 1;
  std::uint16_t bitCount = 8;
  std::uint32_t compression = 0;
  std::uint32_t imageSize = 0;
  std::int32_t xPixelsPerMetre = 2835;
  std::int32_t yPixelsPerMetre = 2835;
  std::uint32_t coloursUsed = 0;
  std::uint32_t coloursImportant = 0;
  std::vector<std::uint8_t> palette;  // 4 bytes an entry: blue, green, red, 0
  std::vector<std::uint8_t> gap;      // between the palette and the rows
  std::vector<std::uint8_t> rows;     // as stored: bottom row first, fill included
  std::vector<std::uint8_t> tail;

  // Sets the offset of the pixels and the file length to where the fields put them.
  RawBitmap& Fit() {
    pixelOffset = static_cast<std::uint32_t>(54 + palette.size() + gap.size());
    fileLength = static_cast<std::uint32_t>(pixelOffset + rows.size() + tail.size());
    return *this;
  }

  std::vector<std::uint8_t> Serialize() const {
    std::vector<std::uint8_t> out;
    auto put = [&](std::uint32_t value, int n) {
      for (int i = 0; i < n; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    put(magic, 2), put(fileLength, 4), put(reserved, 4), put(pixelOffset, 4);
    put(headerSize, 4), put(static_cast<std::uint32_t>(width), 4);
    put(static_cast<std::uint32_t>(height), 4), put(planes, 2), put(bitCount, 2);
    put(compression, 4), put(imageSize, 4), put(static_cast<std::uint32_t>(xPixelsPerMetre), 4);
    put(static_cast<std::uint32_t>(yPixelsPerMetre), 4), put(coloursUsed, 4);
    put(coloursImportant, 4);
    for (const auto* part : {&palette, &gap, &rows, &tail})
      out.insert(out.end(), part->begin(), part->end());
    return out;
  }
};

// Reads a stored little-endian field of a file, for checks that must not trust the reader.
inline std::uint32_t StoredU32(const std::vector<std::uint8_t>& file, std::size_t offset) {
  return file[offset] | file[offset + 1] << 8 | file[offset + 2] << 16 |
         std::uint32_t{file[offset + 3]} << 24;
}

}  // namespace forms::bitmap::test
