#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "PictureTable.h"
#include "bitmap/BitmapReader.h"

namespace forms::picturetool {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Load(const PictureEntry& entry) {
  std::ifstream in(std::string(FORMS_PICTURES_DIR "/") + std::string(entry.name) + ".bmp",
                   std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), {});
}

// The committed files are the ones the window carries: each states every fact of its row and
// decodes to a picture of its size.
TEST(Pictures, EachCommittedFileHoldsTheFactsOfItsRowAndDecodes) {
  std::size_t total = 0;
  for (const auto& entry : PictureTable()) {
    SCOPED_TRACE(entry.name);
    auto file = Load(entry);
    total += file.size();
    auto read = bitmap::ReadBitmapFile(file);
    if (auto* error = std::get_if<bitmap::BitmapError>(&read)) {
      ADD_FAILURE() << FormatError(bitmap::kWhere, *error);
      continue;
    }
    EXPECT_EQ(std::get<bitmap::BitmapFile>(read).facts, entry.facts);
    auto decoded = bitmap::Decode(file);
    ASSERT_TRUE(std::holds_alternative<bitmap::Bitmap>(decoded));
    const auto& picture = std::get<bitmap::Bitmap>(decoded);
    EXPECT_EQ(picture.width, entry.facts.width);
    EXPECT_EQ(picture.height, entry.facts.height);
  }
  EXPECT_EQ(total, 1'232'276u);
}

// A render that went wrong (no light, a scene that failed half-way, a flat fill) still fits its
// row, but leaves a handful of colours; a rendered and dithered picture uses most of its palette
// (a dark scene quantizes to somewhat fewer than it is given, so the bar stands at half).
TEST(Pictures, EachIsARenderedPictureThatUsesMostOfItsPalette) {
  for (const auto& entry : PictureTable()) {
    SCOPED_TRACE(entry.name);
    auto decoded = bitmap::Decode(Load(entry));
    ASSERT_TRUE(std::holds_alternative<bitmap::Bitmap>(decoded));
    const auto& pixels = std::get<bitmap::Bitmap>(decoded).pixels;
    std::set<std::uint32_t> colours(pixels.begin(), pixels.end());
    EXPECT_GT(colours.size(), entry.UsableColours() / 2);
  }
}

}  // namespace
}  // namespace forms::picturetool
