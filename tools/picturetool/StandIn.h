#pragma once

#include "PictureTable.h"
#include "bitmap/IndexedImage.h"

namespace forms::picturetool {

// A recognisable placeholder of the picture's exact size and colour count: a colour ramp
// across and down, a dark border, and the picture's number drawn large on a dark plate in the
// middle. It uses palette indices 0 to the table's highest, both ends included.
bitmap::IndexedImage MakeStandIn(const PictureEntry& entry, int number);

}  // namespace forms::picturetool
