#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "bitmap/Bitmap.h"
#include "bitmap/BitmapFacts.h"
#include "bitmap/BitmapRule.h"
#include "bitmap/IndexedImage.h"

namespace forms::bitmap {

// Reports about a bitmap file name this place: "bitmap+0x001C: bit-depth (...)".
inline constexpr std::string_view kWhere = "bitmap";

using BitmapError = ReadError<BitmapRule>;
template <class T>
using BitmapResult = std::variant<T, BitmapError>;

// A checked file: what it states and the picture it holds.
struct BitmapFile {
  BitmapFacts facts;
  IndexedImage image;
};

// Each reads an 8-bit uncompressed bottom-up bitmap file in one forward pass. Accepted beyond
// the plain form: fewer than 256 palette entries, a colour count of 0 (256), an image size of 0,
// bytes after the last row, fill bytes that are not zero, any resolution and important-colours
// values; the image-size field is not relied on. Anything else that would not draw as the
// file states is refused with the offset of the field or byte at fault. Offsets count from
// the file's first byte.
BitmapResult<BitmapFile> ReadBitmapFile(std::span<const std::uint8_t> file);
BitmapResult<IndexedImage> ReadIndexed(std::span<const std::uint8_t> file);
// The picture as 0x00RRGGBB pixels, rows top-down.
BitmapResult<Bitmap> Decode(std::span<const std::uint8_t> file);

}  // namespace forms::bitmap
