#pragma once

#include <span>
#include <string_view>

#include "bitmap/BitmapFacts.h"
#include "bitmap/BitmapLayout.h"

namespace forms::picturetool {

// One of the seven pictures of the window: its name and the facts its file holds.
struct PictureEntry {
  std::string_view name;  // "Image1" ... "Image7"
  bitmap::BitmapFacts facts;

  // How many colours its pixels may use: indices 0 to the highest.
  std::uint32_t UsableColours() const { return facts.highestIndex + 1; }
};

std::span<const PictureEntry> PictureTable();
const PictureEntry* FindPicture(std::string_view name);

// The layout that writes a file with every fact of `entry`: header values, palette size, fill
// bytes (the chosen non-zero ones included) and trailing bytes.
bitmap::BitmapLayout LayoutFor(const PictureEntry& entry);

}  // namespace forms::picturetool
