/*
 * Turns a drawing made of text characters into the bytes of a Windows icon image, and builds the
 * group directory that lists such images. ReadPixelMap checks the text and yields pixels as
 * palette indices; BuildIconImage then writes header, palette, colour rows and transparency mask.
 * Multi-byte numbers go through Put16 and Put32, which store the low byte first.
 */
#include "IconImage.h"

#include <array>
#include <string>

namespace forms::icon {
namespace {

// Values are 0xRRGGBB, and the constants below are indices into this table.
constexpr std::array<std::uint32_t, 16> kPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
    0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};
constexpr std::uint8_t kBlack = 0, kGrey = 7, kSilver = 8, kCyan = 14, kWhite = 15;
constexpr std::uint32_t kMaxSide = 256;

std::optional<Pixel> PixelOf(char c) {
  switch (c) {
    case '.':
      return Pixel{};
    case 'K':
      return Pixel{false, kBlack};
    case 'G':
      return Pixel{false, kGrey};
    case 'S':
      return Pixel{false, kSilver};
    case 'C':
      return Pixel{false, kCyan};
    case 'W':
      return Pixel{false, kWhite};
    default:
      return std::nullopt;
  }
}

// The two-colour image's palette is black and white; its pixels are indices into that.
std::uint8_t StoredIndex(const Pixel& pixel, std::uint16_t bitsPerPixel) {
  // A transparent pixel is stored as black, index 0. With its mask bit set, Windows then leaves
  // the background unchanged.
  if (pixel.transparent) return 0;
  return bitsPerPixel == 1 ? (pixel.colour == kWhite ? 1 : 0) : pixel.colour;
}

std::size_t RowBytes(std::uint32_t width, std::uint32_t bits) {
  // Rounds up to whole 32-bit units: 33 pixels at 1 bit need 64 / 32 * 4 = 8 bytes, and 16 pixels
  // at 4 bits also need 8.
  return (width * bits + 31) / 32 * 4;
}

void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// Packs rows bottom-up, most significant bits first, each row padded to 32 bits.
template <class Value>
void PutRows(std::vector<std::uint8_t>& out, const PixelMap& map, std::uint32_t bits, Value value) {
  std::size_t rowBytes = RowBytes(map.width, bits);
  // Testing before the decrement lets an unsigned counter reach row 0 and stop, and handles height
  // 0.
  for (std::uint32_t y = map.height; y-- > 0;) {
    std::vector<std::uint8_t> row(rowBytes, 0);
    for (std::uint32_t x = 0; x < map.width; ++x) {
      std::size_t bit = std::size_t{x} * bits;
      // Works for depths that divide 8, so that no pixel straddles two bytes. At 4 bits, x = 2
      // starts at bit 8 and shifts by 4 into the high half of byte 1; x = 3 shifts by 0 into the
      // low half.
      row[bit / 8] |= static_cast<std::uint8_t>(value(map.At(x, y)) << (8 - bits - bit % 8));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
}

}  // namespace

RuleText Describe(PixelMapRule rule) {
  switch (rule) {
    case PixelMapRule::kEmpty:
      return {"empty", "The pixel map has no rows."};
    case PixelMapRule::kRowLength:
      return {"row-length", "A row is not as long as the first."};
    case PixelMapRule::kTooLarge:
      return {"too-large", "An icon image is at most 256 pixels a side."};
    case PixelMapRule::kPixel:
      return {"pixel", "A character names no pixel colour."};
    case PixelMapRule::kColour:
      return {"colour", "A two-colour image holds only black, white and transparent pixels."};
  }
  return {"unknown", "An unknown rule was broken."};
}

PixelMapResult ReadPixelMap(std::string_view text, std::uint16_t bitsPerPixel) {
  PixelMap map;
  auto fail = [](std::size_t offset, PixelMapRule rule, std::string detail) {
    return PixelMapResult{std::nullopt, ReadError<PixelMapRule>{offset, rule, std::move(detail)}};
  };
  for (std::size_t start = 0; start < text.size();) {
    // Without a further newline, find returns npos and min makes the row end with the text, so the
    // final newline is optional.
    std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view row = text.substr(start, end - start);
    // The first row sets the width that later rows must match.
    if (map.height == 0) map.width = static_cast<std::uint32_t>(row.size());
    if (row.size() != map.width)
      return fail(start, PixelMapRule::kRowLength, std::to_string(row.size()) + " pixels");
    for (std::size_t x = 0; x < row.size(); ++x) {
      auto pixel = PixelOf(row[x]);
      if (!pixel) return fail(start + x, PixelMapRule::kPixel, std::string(1, row[x]));
      if (bitsPerPixel == 1 && !pixel->transparent && pixel->colour != kBlack &&
          pixel->colour != kWhite)
        return fail(start + x, PixelMapRule::kColour, std::string(1, row[x]));
      map.pixels.push_back(*pixel);
    }
    ++map.height;
    // May step past the end of the text, which simply ends the loop.
    start = end + 1;
  }
  // Also catches text made up of empty lines, where height grows but width stays 0.
  if (map.height == 0 || map.width == 0) return fail(0, PixelMapRule::kEmpty, "");
  if (map.width > kMaxSide || map.height > kMaxSide)
    return fail(0, PixelMapRule::kTooLarge,
                std::to_string(map.width) + " x " + std::to_string(map.height));
  return {std::move(map), std::nullopt};
}

std::span<const std::uint32_t> StandardPalette() {
  return kPalette;
}

std::vector<std::uint8_t> BuildIconImage(const PixelMap& map, std::uint16_t bitsPerPixel) {
  std::uint32_t colourBytes =
      static_cast<std::uint32_t>(RowBytes(map.width, bitsPerPixel) * map.height);
  std::uint32_t maskBytes = static_cast<std::uint32_t>(RowBytes(map.width, 1) * map.height);
  std::vector<std::uint8_t> out;
  // The height is doubled because the icon format counts the colour rows and the mask rows
  // together.
  for (std::uint32_t field : {40u, map.width, 2 * map.height})
    Put32(out, field);
  Put16(out, 1);
  Put16(out, bitsPerPixel);
  // The size covers both pixel blocks: 32 x 32 at 4 bits has 512 colour bytes and 128 mask bytes,
  // so 640. The colour count stays 0, which stands for a full palette: 2 entries at 1 bit, 16 at 4
  // bits.
  for (std::uint32_t field : {0u, colourBytes + maskBytes, 0u, 0u, 0u, 0u})
    Put32(out, field);
  // The order must agree with StoredIndex, which gives 1 for white and 0 for black.
  std::array<std::uint32_t, 2> blackWhite = {kPalette[kBlack], kPalette[kWhite]};
  std::span<const std::uint32_t> palette =
      bitsPerPixel == 1 ? std::span(blackWhite) : StandardPalette();
  for (std::uint32_t colour : palette)
    Put32(out, colour);  // stored blue, green, red, 0
  PutRows(out, map, bitsPerPixel, [&](const Pixel& p) { return StoredIndex(p, bitsPerPixel); });
  PutRows(out, map, 1, [](const Pixel& p) { return p.transparent ? 1 : 0; });
  return out;
}

std::vector<std::uint8_t> BuildGroupDirectory(std::span<const GroupEntry> entries) {
  std::vector<std::uint8_t> out;
  Put16(out, 0);
  Put16(out, 1);
  Put16(out, static_cast<std::uint32_t>(entries.size()));
  for (const GroupEntry& entry : entries) {
    // At 4 bits this is 16. From 8 bits on the count no longer fits a byte, and 0 is stored.
    std::uint32_t colours = entry.bitsPerPixel >= 8 ? 0 : 1u << entry.bitsPerPixel;
    // A side of 256 becomes 0, which the icon format reads as 256.
    for (std::uint32_t byte : {entry.width % 256, entry.height % 256, colours, 0u})
      out.push_back(static_cast<std::uint8_t>(byte));
    Put16(out, 1);
    Put16(out, entry.bitsPerPixel);
    Put32(out, entry.bytes);
    // The id ends a 14-byte entry, so two entries after the 6-byte head make 34 bytes.
    Put16(out, entry.id);
  }
  return out;
}

}  // namespace forms::icon
