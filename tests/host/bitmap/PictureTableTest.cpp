#include "PictureTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <numeric>

#include "Convert.h"
#include "StandIn.h"
#include "bitmap/BitmapReader.h"
#include "bitmap/BitmapWriter.h"

namespace forms::picturetool {
namespace {

using bitmap::BitmapError;
using bitmap::BitmapFile;
using Bytes = std::vector<std::uint8_t>;

// A refusal is recorded as a failure and gives an empty file, so the calling test carries on.
Bytes Write(const bitmap::IndexedImage& image, const PictureEntry& entry) {
  auto written = bitmap::WriteBitmap(image, LayoutFor(entry));
  if (auto* problem = std::get_if<std::string>(&written)) ADD_FAILURE() << *problem;
  return std::holds_alternative<Bytes>(written) ? std::get<Bytes>(written) : Bytes{};
}

// A file the reader refuses is recorded as a failure and comes back as a default BitmapFile, whose
// facts the caller can still compare.
BitmapFile Read(const Bytes& file) {
  auto read = bitmap::ReadBitmapFile(file);
  if (auto* error = std::get_if<BitmapError>(&read))
    ADD_FAILURE() << FormatError(bitmap::kWhere, *error);
  return std::holds_alternative<BitmapFile>(read) ? std::get<BitmapFile>(read) : BitmapFile{};
}

TEST(PictureTable, HoldsTheSevenPicturesWithTheirTotalLength) {
  auto table = PictureTable();
  ASSERT_EQ(table.size(), 7u);
  auto total = std::accumulate(table.begin(), table.end(), 0u,
                               [](auto sum, const auto& e) { return sum + e.facts.fileLength; });
  EXPECT_EQ(total, 1'232'276u);
  // The addresses can match only if PictureTable() gives a view of the stored table and not a copy
  // of it.
  EXPECT_EQ(FindPicture("Image5"), &table[4]);
  EXPECT_EQ(FindPicture("Image8"), nullptr);
}

// Every fact of every row comes back from the file the stand-in makes, the non-zero fill and
// the trailing bytes included; and every row's sizes agree with one another.
TEST(PictureTable, StandInsReproduceEveryFactOfTheirRow) {
  // Counts from 1 in table order, so Image5 at position 4 gets number 5.
  int number = 1;
  for (const auto& entry : PictureTable()) {
    SCOPED_TRACE(entry.name);
    const auto& facts = entry.facts;
    // These sums use the table alone, before a file is made, so a wrong number in a row shows up
    // apart from a fault in the writer or reader.
    auto rowLength = facts.width + facts.fillBytesPerRow;
    EXPECT_EQ(rowLength % 4, 0u);
    EXPECT_EQ(facts.pixelOffset, 54 + 4 * facts.paletteEntries);
    EXPECT_EQ(facts.fileLength, facts.pixelOffset + rowLength * facts.height + facts.trailingBytes);
    auto image = MakeStandIn(entry, number++);
    auto file = Write(image, entry);
    EXPECT_EQ(file.size(), facts.fileLength);
    auto read = Read(file);
    EXPECT_EQ(read.facts, facts);
    EXPECT_TRUE(read.image.indices == image.indices);
    image.palette.resize(facts.paletteEntries, 0);  // the file pads it with black
    EXPECT_EQ(read.image.palette, image.palette);
  }
}

TEST(PictureTable, ChosenFillRowsAreTheOnlyNonZeroBytesOutsideThePixels) {
  const auto& entry = *FindPicture("Image7");
  auto file = Write(MakeStandIn(entry, 7), entry);
  auto layout = LayoutFor(entry);
  ASSERT_EQ(layout.fill.size(), 28u);
  std::vector<bool> filled(entry.facts.height);
  for (const auto& fill : layout.fill)
    filled[fill.row] = true;
  for (std::uint32_t y = 0; y < entry.facts.height; ++y) {
    // Rows are stored bottom first: picture row 0 is the last one in the file.
    auto stored = entry.facts.height - 1 - y;
    // A row of this picture takes 540 bytes, and its single fill byte is the last of them, at
    // position 539.
    auto fillByte = file[entry.facts.pixelOffset + stored * 540 + 539];
    EXPECT_EQ(fillByte != 0, filled[y]) << "row " << y;
  }
  EXPECT_EQ(file[file.size() - 1], 0);
  EXPECT_EQ(file[file.size() - 2], 0);
  // Starts after the first 200 palette entries, at 54 + 800 = 854, and runs up to the first pixel
  // row.
  for (std::size_t at = 54 + 4 * 200; at < entry.facts.pixelOffset; ++at)
    ASSERT_EQ(file[at], 0) << "unused palette entries are black, at " << at;
}

TEST(PictureTable, CommittedStandInsHoldTheirRowsFacts) {
  for (const auto& entry : PictureTable()) {
    SCOPED_TRACE(entry.name);
    std::ifstream in(std::string(FORMS_PICTURES_DIR "/") + std::string(entry.name) + ".bmp",
                     std::ios::binary);
    // A file that cannot be opened ends the whole test, so the rows after it are not checked.
    ASSERT_TRUE(in);
    Bytes file((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(Read(file).facts, entry.facts);
  }
}

// A small stand-in row for converting: 4 x 2 pixels, four usable colours.
PictureEntry Tiny() {
  bitmap::BitmapFacts facts{};
  // A highest index of 3 is what limits a fitted picture to four colours, 0 to 3.
  facts.width = 4, facts.height = 2, facts.highestIndex = 3;
  return {"Tiny", facts};
}

TEST(FitToPicture, KeepsEveryPixelsColourAndEndsAtTheHighestIndex) {
  constexpr std::uint32_t kA = 0x111111, kB = 0x222222, kUnused = 0x999999;
  // A full palette as image tools write it, the same colour twice, one entry unused.
  bitmap::IndexedImage image{4, 2, {kA, kUnused, kB, kA}, {0, 2, 3, 0, 2, 2, 0, 3}};
  auto fitted = FitToPicture(image, Tiny());
  ASSERT_TRUE(std::holds_alternative<bitmap::IndexedImage>(fitted));
  const auto& out = std::get<bitmap::IndexedImage>(fitted);
  // The palette must still have four entries, and some pixel must use index 3, because the row
  // states that as its highest index.
  ASSERT_EQ(out.palette.size(), 4u);
  EXPECT_EQ(*std::max_element(out.indices.begin(), out.indices.end()), 3);
  // Pixels are compared by colour and not by index, since fitting may renumber the palette.
  for (std::size_t i = 0; i < image.indices.size(); ++i)
    EXPECT_EQ(out.palette[out.indices[i]], image.palette[image.indices[i]]) << "pixel " << i;
}

TEST(FitToPicture, RefusesAnotherSizeOrTooManyColours) {
  // One colour is well within the limit, so only the width of 5 is wrong here.
  bitmap::IndexedImage wide{5, 2, {0}, std::vector<std::uint8_t>(10, 0)};
  EXPECT_TRUE(std::holds_alternative<std::string>(FitToPicture(wide, Tiny())));
  // The size is right, but the pixels use five colours where the row has room for four.
  bitmap::IndexedImage many{4, 2, {1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 0, 0, 0}};
  EXPECT_TRUE(std::holds_alternative<std::string>(FitToPicture(many, Tiny())));
}

}  // namespace
}  // namespace forms::picturetool
