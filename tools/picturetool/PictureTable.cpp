/*
 * Keeps the constant table of the file facts expected of each picture and turns an entry into the
 * layout for writing a bitmap. Lookups return pointers into that static table, so they stay valid
 * for the whole run and must not be freed. The layout is derived from the facts alone, with the
 * non-zero fill rows worked out on each call.
 */
#include "PictureTable.h"

#include <algorithm>
#include <array>
#include <vector>

namespace forms::picturetool {
namespace {

using bitmap::BitmapFacts;

// The one resolution fills both the horizontal and the vertical field. The values are matched by
// position, so the order here must follow both the table's columns and the fields of BitmapFacts.
constexpr BitmapFacts Facts(std::uint32_t width, std::uint32_t height, std::uint32_t length,
                            std::uint32_t offset, std::uint32_t imageSize, std::int32_t resolution,
                            std::uint32_t coloursUsed, std::uint32_t important,
                            std::uint32_t entries, std::uint32_t fill, std::uint32_t trailing,
                            std::uint32_t highest, std::uint32_t nonZeroFillRows) {
  return {width,       height,    length,  offset, imageSize, resolution, resolution,
          coloursUsed, important, entries, fill,   trailing,  highest,    nonZeroFillRows};
}

// clang-format off
constexpr std::array<PictureEntry, 7> kTable = {{
  //                    width height  length offset imageSize   res  used  imp  pal fill tail high nzfill
  {"Image1", Facts(550, 308, 170'870,  854, 170'016,  2835,  200,    0, 200, 2, 0, 199,  0)},
  {"Image2", Facts(550, 405, 224'558,  998, 223'560,  2953,  236,    0, 236, 2, 0, 235,  0)},
  {"Image3", Facts(324, 420, 137'078,  998, 136'080,  2953,  236,    0, 236, 0, 0, 235,  0)},
  {"Image4", Facts(550, 388, 215'174,  998, 214'176,  2953,  236,    0, 236, 2, 0, 235,  0)},
  {"Image5", Facts(310, 415, 130'340,  858,       0, 19011,  201,  201, 201, 2, 2, 200,  0)},
  {"Image6", Facts(337, 420, 143'656,  854,       0,  2952,  200,  200, 200, 3, 2, 199,  0)},
  {"Image7", Facts(539, 388, 210'600, 1078,       0,    39,    0,    0, 256, 1, 2, 199, 28)},
}};
// clang-format on

// Which rows carry non-zero fill bytes is not given, only how many: spread them evenly from
// near the top, each with a different value.
std::vector<bitmap::FillRow> NonZeroFill(const BitmapFacts& facts) {
  std::vector<bitmap::FillRow> rows;
  // Returning here also keeps the division below from dividing by zero.
  if (facts.nonZeroFillRows == 0) return rows;
  auto step = facts.height / facts.nonZeroFillRows;
  for (std::uint32_t k = 0; k < facts.nonZeroFillRows; ++k) {
    // Image7 has 388 rows and 28 of them to fill: the step is 13, so the rows are 6, 19, 32 and so
    // on up to 357.
    bitmap::FillRow row{step / 2 + k * step, {}};
    for (std::uint32_t b = 0; b < facts.fillBytesPerRow; ++b)
      row.bytes[b] = static_cast<std::uint8_t>(0x80 | (7 * k + b));
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

std::span<const PictureEntry> PictureTable() {
  return kTable;
}

// The name must match exactly, case included; null means that no entry has it.
const PictureEntry* FindPicture(std::string_view name) {
  auto found = std::find_if(kTable.begin(), kTable.end(),
                            [&](const PictureEntry& entry) { return entry.name == name; });
  return found == kTable.end() ? nullptr : &*found;
}

bitmap::BitmapLayout LayoutFor(const PictureEntry& entry) {
  const auto& facts = entry.facts;
  // Only whether the image size is zero is passed on, not the number. The horizontal resolution
  // can serve for both directions because Facts makes them equal.
  return {facts.paletteEntries,  facts.coloursUsed,  facts.coloursImportant, facts.imageSize != 0,
          facts.xPixelsPerMetre, NonZeroFill(facts), facts.trailingBytes};
}

}  // namespace forms::picturetool
