#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "bitmap/BitmapLayout.h"
#include "bitmap/IndexedImage.h"

namespace forms::bitmap {

// The file's bytes, or why the picture and layout cannot make a file that a reader accepts.
using WriteResult = std::variant<std::vector<std::uint8_t>, std::string>;

// Writes a bottom-up 8-bit uncompressed bitmap file with exactly the header values and row
// layout that `layout` asks for.
WriteResult WriteBitmap(const IndexedImage& image, const BitmapLayout& layout);

}  // namespace forms::bitmap
