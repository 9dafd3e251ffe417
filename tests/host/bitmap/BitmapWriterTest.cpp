/*
 * Checks the bitmap writer by writing one small picture under different layouts. Header fields,
 * rows and tail are first compared at fixed offsets without the reader, so that a mistake shared
 * by writer and reader cannot hide. Further tests send the file through the reader and compare
 * what comes back. The last one requires a problem text instead of bytes for pictures and layouts
 * that contradict themselves.
 */
#include "bitmap/BitmapWriter.h"

#include <gtest/gtest.h>

#include <functional>

#include "RawBitmap.h"
#include "bitmap/BitmapReader.h"

namespace forms::bitmap {
namespace {

using test::StoredU32;

// 5 x 3 pixels (three fill bytes a row), four colours.
IndexedImage Picture() {
  return {5,
          3,
          {0x102030, 0x405060, 0x708090, 0xA0B0C0},
          {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2}};
}

std::vector<std::uint8_t> Written(const IndexedImage& image, const BitmapLayout& layout) {
  auto written = WriteBitmap(image, layout);
  // A refusal is recorded as a failure without ending the test, and the caller gets an empty file.
  if (auto* problem = std::get_if<std::string>(&written)) ADD_FAILURE() << *problem;
  return std::get_if<std::vector<std::uint8_t>>(&written) ? std::get<0>(written)
                                                          : std::vector<std::uint8_t>{};
}

TEST(BitmapWriter, StoresEveryHeaderValueTheLayoutAsksFor) {
  // Ten palette entries, ten colours used, seven important, the image size stored, 19011 for both
  // resolutions, no fill given and two tail bytes.
  BitmapLayout layout{10, 10, 7, true, 19011, {}, 2};
  auto file = Written(Picture(), layout);
  // Headers, ten palette entries of 4 bytes, three rows of 5 pixels and 3 fill bytes, then the
  // tail.
  ASSERT_EQ(file.size(), 54u + 40 + 3 * 8 + 2);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(StoredU32(file, 2), file.size());
  EXPECT_EQ(StoredU32(file, 6), 0u);
  EXPECT_EQ(StoredU32(file, 10), 94u);
  EXPECT_EQ(StoredU32(file, 14), 40u);
  EXPECT_EQ(StoredU32(file, 18), 5u);
  EXPECT_EQ(StoredU32(file, 22), 3u);
  EXPECT_EQ(StoredU32(file, 26), 1u | 8u << 16);  // one plane, 8 bits
  EXPECT_EQ(StoredU32(file, 30), 0u);
  EXPECT_EQ(StoredU32(file, 34), 24u);
  EXPECT_EQ(StoredU32(file, 38), 19011u);
  EXPECT_EQ(StoredU32(file, 42), 19011u);
  EXPECT_EQ(StoredU32(file, 46), 10u);
  EXPECT_EQ(StoredU32(file, 50), 7u);
  EXPECT_EQ(StoredU32(file, 54), 0x102030u);   // blue, green, red, 0
  // The picture has four colours, so entry 4 is the first one the writer had to add.
  EXPECT_EQ(StoredU32(file, 54 + 4 * 4), 0u);  // padded with black
}

TEST(BitmapWriter, RowsGoBottomUpWithTheirFillAndZeroTail) {
  // Fill is keyed by picture row counted from the top, so the bytes for row 0 end up in the row
  // stored last. Row 1 has none given and gets zeros. The false flag makes the writer store 0 as
  // the image size.
  BitmapLayout layout{4, 4, 0, false, 0, {{0, {0xAA, 0xBB, 0xCC}}, {2, {1, 0, 2}}}, 2};
  auto file = Written(Picture(), layout);
  EXPECT_EQ(StoredU32(file, 34), 0u);
  const std::vector<std::uint8_t> kRows = {
      2, 3, 0, 1, 2, 1,    0,    2,     // bottom row, picture row 2
      1, 2, 3, 0, 1, 0,    0,    0,     // row 1, zero fill
      0, 1, 2, 3, 0, 0xAA, 0xBB, 0xCC,  // top row
      0, 0,                             // tail
  };
  // The rows start at 70: 54 header bytes and four palette entries of 4.
  EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 70, file.end()), kRows);
}

TEST(BitmapWriter, ColourCountZeroGoesWithAFullPalette) {
  // A stored count of 0 stands for 256, so it fits only a palette padded to its full length.
  auto file = Written(Picture(), {256, 0, 0, true, 2835, {}, 0});
  EXPECT_EQ(StoredU32(file, 10), 54u + 1024);
  EXPECT_EQ(StoredU32(file, 46), 0u);
  auto read = ReadIndexed(file);
  ASSERT_TRUE(std::holds_alternative<IndexedImage>(read));
  EXPECT_EQ(std::get<IndexedImage>(read).palette.size(), 256u);
}

TEST(BitmapWriter, RoundTripGivesThePictureBack) {
  // The fill in row 1 and the two tail bytes must leave no trace. Four palette entries match the
  // picture's four colours, so no padding upsets the comparison.
  auto read = ReadIndexed(Written(Picture(), {4, 4, 0, true, 2835, {{1, {9, 9, 9}}}, 2}));
  ASSERT_TRUE(std::holds_alternative<IndexedImage>(read));
  EXPECT_EQ(std::get<IndexedImage>(read), Picture());
}

TEST(BitmapWriter, RefusesWhatNoReaderWouldAccept) {
  struct Case {
    const char* name;
    std::function<void(IndexedImage&, BitmapLayout&)> change;
  };
  const Case kCases[] = {
      {"no pixels", [](IndexedImage& i, BitmapLayout&) { i = {}; }},
      {"indices for another size", [](IndexedImage& i, BitmapLayout&) { i.indices.pop_back(); }},
      {"index past the colours", [](IndexedImage& i, BitmapLayout&) { i.indices[4] = 4; }},
      {"colours past the palette",
       [](IndexedImage&, BitmapLayout& l) { l.paletteEntries = 3, l.coloursUsed = 3; }},
      {"palette over 256",
       [](IndexedImage&, BitmapLayout& l) { l.paletteEntries = 257, l.coloursUsed = 257; }},
      {"colour count not the palette's", [](IndexedImage&, BitmapLayout& l) { l.coloursUsed = 5; }},
      {"colour count 0 for a short palette",
       [](IndexedImage&, BitmapLayout& l) { l.coloursUsed = 0; }},
      {"fill for a row past the bottom",
       [](IndexedImage&, BitmapLayout& l) {
         // The picture's rows are 0 to 2, so 3 is the first row past the bottom.
         l.fill = {{3, {1, 1, 1}}};
       }},
      {"fill past the row's fill bytes",
       [](IndexedImage& i, BitmapLayout& l) {
         // A width of 4 leaves no room for fill. The sixteenth index makes the 4 x 4 picture
         // itself valid, so that only the fill is at fault.
         i.width = 4, i.height = 4, i.indices.push_back(0), l.fill = {{0, {1, 0, 0}}};
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    auto image = Picture();
    // This layout suits the unchanged picture, so a refusal comes from the case's own change.
    BitmapLayout layout{4, 4, 0, true, 2835, {}, 0};
    c.change(image, layout);
    EXPECT_TRUE(std::holds_alternative<std::string>(WriteBitmap(image, layout)));
  }
}

}  // namespace
}  // namespace forms::bitmap
