#include "bitmap/Scale.h"

#include <gtest/gtest.h>

#include <random>

namespace forms::bitmap {
namespace {

Bitmap Flat(std::uint32_t width, std::uint32_t height, std::uint32_t colour) {
  return {width, height, std::vector<std::uint32_t>(std::size_t{width} * height, colour)};
}

// `width` x 1 pixels: black up to `edge`, white from there.
Bitmap Edge(std::uint32_t width, std::uint32_t edge) {
  auto bitmap = Flat(width, 1, 0xFFFFFF);
  std::fill(bitmap.pixels.begin(), bitmap.pixels.begin() + edge, 0);
  return bitmap;
}

Bitmap Transposed(const Bitmap& b) {
  Bitmap t{b.height, b.width, std::vector<std::uint32_t>(b.pixels.size())};
  for (std::uint32_t y = 0; y < b.height; ++y)
    for (std::uint32_t x = 0; x < b.width; ++x)
      t.pixels[x * b.height + y] = b.At(x, y);
  return t;
}

struct Size {
  std::uint32_t width, height;
};

// The window's own scalings and a few extreme ones.
const Size kFrom[] = {{550, 308}, {324, 420}, {310, 415}, {539, 388}, {1, 1}, {7, 3}};
const Size kTo[] = {{411, 361}, {431, 371}, {1, 1}, {1000, 2}, {3, 7}};

TEST(Scale, GivesTheAskedSizeAndKeepsAFlatColourFlat) {
  for (auto from : kFrom) {
    for (auto to : kTo) {
      SCOPED_TRACE(testing::Message()
                   << from.width << "x" << from.height << " to " << to.width << "x" << to.height);
      auto scaled = Scale(Flat(from.width, from.height, 0x7F3A01), to.width, to.height);
      ASSERT_EQ(scaled.width, to.width);
      ASSERT_EQ(scaled.height, to.height);
      EXPECT_EQ(scaled.pixels, Flat(to.width, to.height, 0x7F3A01).pixels);
    }
  }
}

TEST(Scale, SameSizeIsAnExactCopy) {
  std::mt19937 random(7);
  Bitmap noise = Flat(37, 23, 0);
  for (auto& pixel : noise.pixels)
    pixel = random() & 0xFFFFFF;
  EXPECT_EQ(Scale(noise, 37, 23).pixels, noise.pixels);
}

// Each row: a black-to-white edge and the expected grey of each result pixel (equal channels).
TEST(Scale, AnEdgeLandsWhereTheFactorPutsIt) {
  struct Case {
    std::uint32_t width, edge, to;
    std::vector<std::uint32_t> greys;
  };
  const Case kCases[] = {
      {4, 2, 6, {0, 0, 0, 255, 255, 255}},  // 1.5: the edge stays between whole pixels
      {4, 2, 3, {0, 128, 255}},             // 0.75: the middle pixel covers both halves
      {4, 1, 3, {64, 255, 255}},            // the first pixel is a quarter white
      {4, 1, 8, {0, 0, 255, 255, 255, 255, 255, 255}},
      {3, 1, 4, {0, 170, 255, 255}},  // 4/3: the second pixel is a third black
      {6, 3, 2, {0, 255}},
      {2, 1, 1, {128}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.width << " edge " << c.edge << " to " << c.to);
    auto edge = Edge(c.width, c.edge);
    for (const auto& [source, across] :
         {std::pair{edge, true}, std::pair{Transposed(edge), false}}) {
      auto scaled = Scale(source, across ? c.to : 1, across ? 1 : c.to);
      if (!across) scaled = Transposed(scaled);
      std::vector<std::uint32_t> greys;
      for (auto pixel : scaled.pixels)
        greys.push_back(pixel & 0xFF);
      EXPECT_EQ(greys, c.greys) << (across ? "across" : "down");
      for (auto pixel : scaled.pixels)
        EXPECT_EQ(pixel, (pixel & 0xFF) * 0x010101);
    }
  }
}

TEST(Scale, ChannelsAreAveragedApart) {
  Bitmap pair{2, 1, {0xFF0000, 0x0000FF}};
  EXPECT_EQ(Scale(pair, 1, 1).pixels, (std::vector<std::uint32_t>{0x800080}));
}

// Past 2^24 pixels a 32-bit sum of white would overflow: such a source must still average exactly.
TEST(Scale, LargeSourcesStayExact) {
  constexpr std::uint32_t kWidth = (1u << 24) + 2;
  EXPECT_EQ(Scale(Edge(kWidth, kWidth / 2), 2, 1).pixels,
            (std::vector<std::uint32_t>{0, 0xFFFFFF}));
}

TEST(Scale, NoSourcePixelsGivesBlack) {
  EXPECT_EQ(Scale(Bitmap{}, 2, 2).pixels, Flat(2, 2, 0).pixels);
  EXPECT_TRUE(Scale(Flat(3, 3, 0xFFFFFF), 0, 5).pixels.empty());
}

}  // namespace
}  // namespace forms::bitmap
