/*
 * Builds the application's icon images from their text pixel maps and checks the resulting bytes
 * against the icon format and the drawing. ReadMap turns a map file into a PixelMap, Build passes
 * that to BuildIconImage, and Stored decodes single pixels from the result without using the
 * writer's code. The remaining tests cover the group directory that lists the images and the
 * refusal of malformed maps.
 */
#include "IconImage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace forms::icon {
namespace {

struct Image {
  const char* map;
  std::uint16_t bits;
  std::uint32_t side;
  std::size_t bytes;
  std::uint32_t colourAndMaskBytes;
};

// The total is a 40-byte header, four bytes for each palette colour, then colour and mask rows.
// Mono: 40 + 8 + 32 * 4 + 32 * 4 = 304. Large colour: 40 + 64 + 32 * 16 + 32 * 4 = 744. Small
// colour: 40 + 64 + 16 * 8 + 16 * 4 = 296.
const Image kMono32 = {"Icon32Mono.txt", 1, 32, 304, 256};
const Image kColour32 = {"Icon32.txt", 4, 32, 744, 640};
const Image kColour16 = {"Icon16.txt", 4, 16, 296, 192};

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  // The bytes promote to int, so the top one is cast first; shifted by 24 as an int it could run
  // into the sign bit.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

PixelMap ReadMap(const Image& image) {
  std::ifstream in(std::string(FORMS_RESOURCE_DIR) + "/icon/" + image.map, std::ios::binary);
  std::string text(std::istreambuf_iterator<char>(in), {});
  auto read = ReadPixelMap(text, image.bits);
  // The failure is recorded but the test goes on with an empty map. A file that cannot be opened
  // gives empty text, which is refused as kEmpty.
  if (read.error) ADD_FAILURE() << FormatError(image.map, *read.error);
  return read.map.value_or(PixelMap{});
}

std::vector<std::uint8_t> Build(const Image& image) {
  return BuildIconImage(ReadMap(image), image.bits);
}

// The stored colour index and mask bit of pixel (x, y), counted from the top-left.
std::pair<unsigned, unsigned> Stored(const std::vector<std::uint8_t>& icon, const Image& image,
                                     std::uint32_t x, std::uint32_t y) {
  std::size_t palette = 4u << image.bits;
  // Rows are padded to whole 32-bit units: a 16-pixel mask row needs 2 bytes but takes 4.
  std::size_t colourRow = (image.side * image.bits + 31) / 32 * 4,
              maskRow = (image.side + 31) / 32 * 4;
  // Rows are stored bottom-up, so y = 0 is the last one.
  std::size_t row = image.side - 1 - y;
  std::size_t bit = x * image.bits;
  std::uint8_t colourByte = icon[40 + palette + row * colourRow + bit / 8];
  // The leftmost pixel sits in the highest bits. For x = 5 at 4 bits, bit is 20, so the pixel is
  // in byte 2 of the row and the shift is 8 - 4 - 4 = 0, the low half.
  unsigned colour = (colourByte >> (8 - image.bits - bit % 8)) & ((1u << image.bits) - 1);
  // The mask follows all the colour rows and has one bit for each pixel, whatever the colour
  // depth.
  std::size_t maskAt = 40 + palette + colourRow * image.side + row * maskRow + x / 8;
  return {colour, (icon[maskAt] >> (7 - x % 8)) & 1u};
}

class IconImages : public ::testing::TestWithParam<Image> {};

TEST_P(IconImages, HaveTheIconFormAndSize) {
  const Image& image = GetParam();
  auto icon = Build(image);
  ASSERT_EQ(icon.size(), image.bytes);
  EXPECT_EQ(U32(icon, 0), 40u);
  EXPECT_EQ(U32(icon, 4), image.side);
  // The icon format counts the colour rows and the mask rows together, so the height is doubled.
  EXPECT_EQ(U32(icon, 8), 2 * image.side);
  EXPECT_EQ(icon[12] | icon[13] << 8, 1);
  EXPECT_EQ(icon[14] | icon[15] << 8, image.bits);
  EXPECT_EQ(U32(icon, 16), 0u);  // no compression
  EXPECT_EQ(U32(icon, 20), image.colourAndMaskBytes);
  // Resolution and colour counts; a zero count of used colours means the full palette for the bit
  // depth.
  for (std::size_t at = 24; at < 40; at += 4)
    EXPECT_EQ(U32(icon, at), 0u) << "field at " << at;
}

TEST_P(IconImages, DrawingFillsItsBoxAndIsTransparentAround) {
  const Image& image = GetParam();
  auto icon = Build(image);
  bool large = image.side == 32;
  // The bounds are inclusive: the large drawing spans columns 5 to 28 and rows 6 to 26.
  std::uint32_t left = large ? 5 : 2, right = large ? 28 : 14, top = large ? 6 : 3,
                bottom = large ? 26 : 13;
  // 99 is above every coordinate, so if no pixel is opaque the minimums stay there and the checks
  // fail.
  std::uint32_t minX = 99, maxX = 0, minY = 99, maxY = 0;
  for (std::uint32_t y = 0; y < image.side; ++y) {
    for (std::uint32_t x = 0; x < image.side; ++x) {
      auto [colour, transparent] = Stored(icon, image, x, y);
      if (transparent) {
        EXPECT_EQ(colour, 0u) << x << ", " << y;  // so the screen shows through unchanged
        continue;
      }
      minX = std::min(minX, x), maxX = std::max(maxX, x);
      minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
  }
  EXPECT_EQ(minX, left);
  EXPECT_EQ(maxX, right);
  EXPECT_EQ(minY, top);
  EXPECT_EQ(maxY, bottom);
}

INSTANTIATE_TEST_SUITE_P(Application, IconImages, ::testing::Values(kMono32, kColour32, kColour16));

TEST(IconImage, PalettesAreBlackWhiteAndTheStandardSixteen) {
  auto mono = Build(kMono32);
  EXPECT_EQ(U32(mono, 40), 0x000000u);
  EXPECT_EQ(U32(mono, 44), 0xFFFFFFu);
  // Palette entries are stored blue, green, red, zero, so U32 reads them as 0xRRGGBB. The order
  // matters because pixels hold indexes: 7 has to be 0x808080 and 8 has to be 0xC0C0C0.
  const std::uint32_t kStandard[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                       0x008080, 0x808080, 0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00,
                                       0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  for (const Image* image : {&kColour32, &kColour16}) {
    auto icon = Build(*image);
    for (std::size_t i = 0; i < 16; ++i)
      EXPECT_EQ(U32(icon, 40 + 4 * i), kStandard[i]) << i;
  }
}

TEST(IconImage, SixteenColourImagesDrawWithExactlyTheFiveColours) {
  for (const Image* image : {&kColour32, &kColour16}) {
    auto icon = Build(*image);
    std::set<unsigned> used;
    for (std::uint32_t y = 0; y < image->side; ++y)
      for (std::uint32_t x = 0; x < image->side; ++x)
        if (auto [colour, transparent] = Stored(icon, *image, x, y); !transparent)
          used.insert(colour);
    EXPECT_EQ(used, (std::set<unsigned>{0, 7, 8, 14, 15})) << image->map;  // K G S C W
  }
}

TEST(IconImage, DescribedPixelsStandWhereTheDrawingPutsThem) {
  constexpr unsigned kBlack = 0, kGrey = 7, kSilver = 8, kCyan = 14, kWhite = 15;
  struct Place {
    const Image* image;
    std::uint32_t x, y;
    unsigned colour;
  };
  // The mono rows repeat four places of the large colour image: cyan and silver become 1 (white),
  // grey and black become 0.
  const Place kPlaces[] = {
      {&kColour32, 5, 6, kBlack},  {&kColour32, 6, 7, kCyan},    {&kColour32, 6, 8, kBlack},
      {&kColour32, 6, 9, kSilver}, {&kColour32, 22, 11, kCyan},  {&kColour32, 12, 16, kWhite},
      {&kColour32, 26, 20, kGrey}, {&kColour32, 24, 26, kBlack}, {&kColour16, 3, 4, kCyan},
      {&kColour16, 3, 6, kSilver}, {&kColour16, 5, 9, kWhite},   {&kColour16, 13, 10, kGrey},
      {&kMono32, 6, 7, 1},         {&kMono32, 6, 9, 1},          {&kMono32, 26, 20, 0},
      {&kMono32, 5, 6, 0},
  };
  for (const Place& place : kPlaces) {
    auto [colour, transparent] = Stored(Build(*place.image), *place.image, place.x, place.y);
    // The mask is checked as well because a transparent pixel stores 0 too and would pass for
    // black.
    EXPECT_EQ(transparent, 0u) << place.image->map << " " << place.x << ", " << place.y;
    EXPECT_EQ(colour, place.colour) << place.image->map << " " << place.x << ", " << place.y;
  }
}

TEST(GroupDirectory, ListsTheImagesInOrderWithTheirEntryFields) {
  const GroupEntry kEntries[] = {
      {30001, 32, 32, 1, 304}, {30002, 32, 32, 4, 744}, {30003, 16, 16, 4, 296}};
  // Each entry holds width, height, colour count, a zero byte, planes, bits, a 4-byte size and a
  // 2-byte id, low byte first. The colour count comes from the bits: 1 gives 2, 4 gives 16. Size
  // 304 is 0x130 and id 30001 is 0x7531.
  const std::vector<std::uint8_t> kExpected = {
      0,  0,  1,  0, 3, 0,                                      // icon group of three
      32, 32, 2,  0, 1, 0, 1, 0, 0x30, 0x01, 0, 0, 0x31, 0x75,  // 30001
      32, 32, 16, 0, 1, 0, 4, 0, 0xE8, 0x02, 0, 0, 0x32, 0x75,  // 30002
      16, 16, 16, 0, 1, 0, 4, 0, 0x28, 0x01, 0, 0, 0x33, 0x75,  // 30003
  };
  EXPECT_EQ(BuildGroupDirectory(kEntries), kExpected);
}

TEST(PixelMap, BadMapsAreRefusedWithTheRuleAndPlace) {
  struct Case {
    std::string text;
    std::uint16_t bits;
    PixelMapRule rule;
    std::size_t offset;
  };
  // A row of the wrong length is reported at its start, a bad pixel at its own position. A
  // carriage return counts as a bad pixel, so maps need plain newlines, and C is refused at 1 bit
  // though it is valid at 4.
  const Case kCases[] = {
      {"", 4, PixelMapRule::kEmpty, 0},
      {"\n", 4, PixelMapRule::kEmpty, 0},
      {"KW\nK\n", 4, PixelMapRule::kRowLength, 3},
      {"KW\r\nKW\r\n", 4, PixelMapRule::kPixel, 2},
      {"KW\nKx\n", 4, PixelMapRule::kPixel, 4},
      {"KW\nKC\n", 1, PixelMapRule::kColour, 4},
      {std::string(257, 'K') + "\n", 4, PixelMapRule::kTooLarge, 0},
  };
  for (const Case& c : kCases) {
    auto read = ReadPixelMap(c.text, c.bits);
    ASSERT_TRUE(read.error) << c.text;
    EXPECT_EQ(read.error->rule, c.rule) << c.text;
    EXPECT_EQ(read.error->offset, c.offset) << c.text;
  }
}

}  // namespace
}  // namespace forms::icon
