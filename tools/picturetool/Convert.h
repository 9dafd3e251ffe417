#pragma once

#include <string>
#include <variant>

#include "PictureTable.h"
#include "bitmap/IndexedImage.h"

namespace forms::picturetool {

// The picture re-indexed for `entry`'s file: its distinct colours in the order their palette
// entries come, the last of them moved to the table's highest index so that the file's facts
// match the table even when the picture has fewer colours. Refused, with the reason, when the
// size differs or the colours do not fit.
std::variant<bitmap::IndexedImage, std::string> FitToPicture(const bitmap::IndexedImage& image,
                                                             const PictureEntry& entry);

}  // namespace forms::picturetool
