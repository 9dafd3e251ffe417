#pragma once

#include <cstdint>

#include "bitmap/Bitmap.h"

namespace forms::bitmap {

// The picture resized to `width` x `height`, across and down independently (its aspect ratio
// is not kept). Each result pixel is the exact area average of the source pixels it covers,
// per channel, rounded to nearest: a flat colour stays flat and a size kept is an exact copy.
// A source without pixels gives a black result of the asked size. `source.pixels` holds
// width x height pixels, as the decoder makes them.
Bitmap Scale(const Bitmap& source, std::uint32_t width, std::uint32_t height);

}  // namespace forms::bitmap
