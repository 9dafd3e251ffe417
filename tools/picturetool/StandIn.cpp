/*
 * Draws a numbered placeholder picture as palette indices. The palette is black at index 0, then a
 * colour ramp, then white at the highest index, and the drawing relies on that order. Each pixel
 * first gets a ramp index from its position, which the border or plate may replace with black and
 * the digit with white.
 */
#include "StandIn.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace forms::picturetool {
namespace {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
constexpr std::uint32_t kBorder = 2;

// Digits 0 to 9, five columns by seven rows, the top row first, bit 4 the left column.
constexpr std::array<std::array<std::uint8_t, kGlyphHeight>, 10> kDigits = {{
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E},
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
}};

// Column 0 tests bit 4 and column 4 tests bit 0. Row 1 of digit 1 is 0x0C, so columns 1 and 2 are
// set. The caller must keep all three arguments in range.
bool GlyphCell(int digit, int column, int row) {
  return kDigits[digit][row] >> (kGlyphWidth - 1 - column) & 1;
}

// The result is 0xRRGGBB. Channels must lie between 0 and 1, or a value would spill into its
// neighbour's bits.
std::uint32_t Rgb(double r, double g, double b) {
  auto channel = [](double v) { return static_cast<std::uint32_t>(std::lround(v * 255.0)); };
  return channel(r) << 16 | channel(g) << 8 | channel(b);
}

// Hue in turns, saturation and value from 0 to 1.
std::uint32_t Hsv(double hue, double saturation, double value) {
  // Each channel is the same curve shifted by n. For hue 0, k is 5 for red, which clamps to 0 and
  // leaves the full value, while green and blue clamp to 1 and drop to value * (1 - saturation).
  // The fmod wraps hues above one turn, which picture 7 reaches.
  auto channel = [&](double n) {
    double k = std::fmod(n + hue * 6.0, 6.0);
    return value - value * saturation * std::clamp(std::min(k, 4.0 - k), 0.0, 1.0);
  };
  return Rgb(channel(5), channel(3), channel(1));
}

// Black, a ramp of colours of the picture's own hue range, white last.
std::vector<std::uint32_t> RampPalette(std::uint32_t colours, int number) {
  std::vector<std::uint32_t> palette{0x000000};
  // Black and white take two entries, so the count must be at least 2 or this unsigned subtraction
  // wraps.
  auto steps = colours - 2;
  for (std::uint32_t i = 0; i < steps; ++i) {
    double t = steps > 1 ? double(i) / (steps - 1) : 0.0;
    // Each picture starts a seventh of a turn further on and covers a third of a turn, while the
    // value rises from 0.35 to 0.95.
    palette.push_back(Hsv(number / 7.0 + t / 3.0, 0.75, 0.35 + 0.6 * t));
  }
  palette.push_back(0xFFFFFF);
  return palette;
}

struct Label {
  int digit;
  std::uint32_t scale, left, top;  // the glyph's cell size and its top-left pixel
  std::uint32_t plate;             // margin of the dark plate around the glyph

  bool OnPlate(std::uint32_t x, std::uint32_t y) const {
    // The margin is added to x and y rather than taken from left and top, because an unsigned
    // subtraction could wrap below zero.
    return x + plate >= left && x < left + kGlyphWidth * scale + plate && y + plate >= top &&
           y < top + kGlyphHeight * scale + plate;
  }
  bool OnGlyph(std::uint32_t x, std::uint32_t y) const {
    // Pixels left of or above the glyph must go first, since the subtractions below would wrap.
    if (x < left || y < top) return false;
    auto column = (x - left) / scale, row = (y - top) / scale;
    return column < kGlyphWidth && row < kGlyphHeight &&
           GlyphCell(digit, static_cast<int>(column), static_cast<int>(row));
  }
};

Label CentredLabel(std::uint32_t width, std::uint32_t height, int number) {
  // The glyph takes about 55 percent of the height. For 550 x 308 the scale is 169 / 7 = 24, which
  // gives a glyph of 120 x 168 pixels with its top-left pixel at 215, 70.
  std::uint32_t scale = std::max<std::uint32_t>(1, height * 11 / 20 / kGlyphHeight);
  return {number % 10, scale, (width - kGlyphWidth * scale) / 2,
          (height - kGlyphHeight * scale) / 2, scale};
}

}  // namespace

bitmap::IndexedImage MakeStandIn(const PictureEntry& entry, int number) {
  const auto& facts = entry.facts;
  bitmap::IndexedImage image{facts.width, facts.height, RampPalette(entry.UsableColours(), number),
                             std::vector<std::uint8_t>(std::size_t{facts.width} * facts.height)};
  auto white = static_cast<std::uint8_t>(image.palette.size() - 1);
  auto ramp = image.palette.size() - 2;
  auto label = CentredLabel(facts.width, facts.height, number);
  for (std::uint32_t y = 0; y < facts.height; ++y) {
    for (std::uint32_t x = 0; x < facts.width; ++x) {
      bool border = std::min({x, y, facts.width - 1 - x, facts.height - 1 - y}) < kBorder;
      double t = 0.75 * x / (facts.width - 1) + 0.25 * y / (facts.height - 1);
      // t runs from 0 at the top left to 1 at the bottom right, so with 200 colours the index runs
      // from 1 to 198 and never meets black or white.
      auto index = static_cast<std::uint8_t>(1 + std::lround(t * (ramp - 1)));
      if (border || label.OnPlate(x, y)) index = 0;
      // The glyph lies within the plate, so this test must come after the one that paints the
      // plate.
      if (label.OnGlyph(x, y)) index = white;
      image.indices[std::size_t{y} * facts.width + x] = index;
    }
  }
  return image;
}

}  // namespace forms::picturetool
