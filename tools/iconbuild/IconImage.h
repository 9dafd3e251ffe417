#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "bytes/ReadError.h"

namespace forms::icon {

// The rules of a pixel map: one text row per pixel row, top row first, one character per
// pixel. '.' is transparent; K black, G grey, S silver, C cyan, W white.
enum class PixelMapRule {
  kEmpty,
  kRowLength,
  kTooLarge,
  kPixel,
  kColour,
};

RuleText Describe(PixelMapRule rule);

// A pixel: an index into the standard 16-colour palette, or transparent.
struct Pixel {
  bool transparent = true;
  std::uint8_t colour = 0;
  friend bool operator==(const Pixel&, const Pixel&) = default;
};

struct PixelMap {
  std::uint32_t width = 0, height = 0;
  std::vector<Pixel> pixels;  // rows top-down
  const Pixel& At(std::uint32_t x, std::uint32_t y) const { return pixels[y * width + x]; }
};

struct PixelMapResult {
  std::optional<PixelMap> map;
  std::optional<ReadError<PixelMapRule>> error;
};

// Reads a pixel map for an image of `bitsPerPixel` (1: black and white only, or 4).
PixelMapResult ReadPixelMap(std::string_view text, std::uint16_t bitsPerPixel);

// The standard 16-colour palette as 0x00RRGGBB, in its usual order.
std::span<const std::uint32_t> StandardPalette();

// An icon image as an icon file holds it: the 40-byte bitmap information header, the palette,
// the colour rows and the mask rows, both bottom-up and padded to 32 bits. Transparent pixels
// are colour 0 with the mask bit set.
std::vector<std::uint8_t> BuildIconImage(const PixelMap& map, std::uint16_t bitsPerPixel);

struct GroupEntry {
  std::uint16_t id = 0;
  std::uint32_t width = 0, height = 0;
  std::uint16_t bitsPerPixel = 0;
  std::uint32_t bytes = 0;
};

// The icon group directory: the 6-byte header (type 1) and one 14-byte entry per image.
std::vector<std::uint8_t> BuildGroupDirectory(std::span<const GroupEntry> entries);

}  // namespace forms::icon
