/*
 * Turns a palettized picture and a layout into the bytes of a bitmap file, or into a sentence
 * saying why it cannot. The picture, palette and fill are checked first, then the sizes are worked
 * out, and only then do headers, palette, rows and trailing zeros go into one sink in file order.
 * The writing functions check nothing themselves: their casts, subtractions and indexing rely on
 * those checks having passed.
 */
#include "bitmap/BitmapWriter.h"

#include <algorithm>
#include <optional>

#include "bitmap/BitmapFormat.h"

namespace forms::bitmap {
namespace {

// Bytes are only appended and none is patched later, so every size in the header must be known
// before the first write.
class LittleEndianSink {
 public:
  explicit LittleEndianSink(std::size_t size) { bytes_.reserve(size); }

  void U8(std::uint8_t value) { bytes_.push_back(value); }
  void U16(std::uint16_t value) { Put(value, 2); }
  void U32(std::uint32_t value) { Put(value, 4); }
  void I32(std::int32_t value) { Put(static_cast<std::uint32_t>(value), 4); }
  void Bytes(const std::uint8_t* data, std::size_t n) {
    bytes_.insert(bytes_.end(), data, data + n);
  }
  void Zeros(std::size_t n) { bytes_.insert(bytes_.end(), n, 0); }
  // Moves the buffer out, so this is the last call on a sink.
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  // Shifts the low byte out first whatever the host's byte order: U16(0x1234) appends 34 12.
  void Put(std::uint32_t value, int n) {
    for (int i = 0; i < n; ++i)
      bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  std::vector<std::uint8_t> bytes_;
};

struct Sizes {
  std::uint32_t rowLength;
  std::uint32_t pixelOffset;
  std::uint32_t imageSize;
  std::uint32_t fileLength;
};

std::optional<std::string> PictureProblem(const IndexedImage& image) {
  if (image.width == 0 || image.height == 0) return "the picture has no pixels";
  // The header stores both as signed 32-bit numbers, and a negative height would mean top-down
  // rows.
  if (image.width > INT32_MAX || image.height > INT32_MAX) return "the picture is too large";
  if (image.indices.size() != std::uint64_t{image.width} * image.height)
    return "the picture holds " + std::to_string(image.indices.size()) + " indices for " +
           std::to_string(image.width) + " x " + std::to_string(image.height) + " pixels";
  // The range is not empty here: neither side is zero and the index count equals width x height.
  auto highest = *std::max_element(image.indices.begin(), image.indices.end());
  // Indices count from 0, so 3 colours allow 0 to 2, and an empty palette fails for any picture.
  if (highest >= image.palette.size())
    return "pixel index " + std::to_string(highest) + " lies past the picture's " +
           std::to_string(image.palette.size()) + " colours";
  return std::nullopt;
}

std::optional<std::string> PaletteProblem(const IndexedImage& image, const BitmapLayout& layout) {
  if (layout.paletteEntries == 0 || layout.paletteEntries > kMaxPaletteEntries)
    return "a palette of " + std::to_string(layout.paletteEntries) + " entries";
  if (image.palette.size() > layout.paletteEntries)
    return std::to_string(image.palette.size()) + " colours do not fit a palette of " +
           std::to_string(layout.paletteEntries);
  // A stored count of 0 stands for the full palette, so 0 passes with 256 entries but not with 16.
  bool countMatches = layout.coloursUsed == layout.paletteEntries ||
                      (layout.coloursUsed == 0 && layout.paletteEntries == kMaxPaletteEntries);
  if (!countMatches)
    return "colour count " + std::to_string(layout.coloursUsed) + " for a palette of " +
           std::to_string(layout.paletteEntries);
  return std::nullopt;
}

std::optional<std::string> FillProblem(const IndexedImage& image, const BitmapLayout& layout) {
  // Rows are padded to a multiple of 4 bytes: width 6 gives 8 - 6 = 2 fill bytes. The third byte
  // of an entry must then be zero, since it would have no place in the file.
  auto fillBytes = RowLength(image.width) - image.width;
  for (const auto& fill : layout.fill) {
    if (fill.row >= image.height) return "fill for row " + std::to_string(fill.row);
    bool beyond = std::any_of(fill.bytes.begin() + fillBytes, fill.bytes.end(),
                              [](std::uint8_t b) { return b != 0; });
    if (beyond)
      return "row " + std::to_string(fill.row) + " has only " + std::to_string(fillBytes) +
             " fill bytes";
  }
  return std::nullopt;
}

// Works in 64 bits so that the limit test does not see a sum wrapped at 32. No part exceeds the
// total, so one test covers all four casts. A 5 x 2 picture with 256 entries has rows of 8 bytes,
// pixels at 54 + 4 x 256 = 1078 and, with no trailing bytes, a length of 1078 + 16 = 1094.
std::optional<Sizes> SizesOf(const IndexedImage& image, const BitmapLayout& layout) {
  std::uint64_t rowLength = RowLength(image.width);
  std::uint64_t imageSize = rowLength * image.height;
  std::uint64_t pixelOffset =
      kHeadersSize + std::uint64_t{kPaletteEntrySize} * layout.paletteEntries;
  std::uint64_t fileLength = pixelOffset + imageSize + layout.trailingBytes;
  if (fileLength > UINT32_MAX) return std::nullopt;
  return Sizes{static_cast<std::uint32_t>(rowLength), static_cast<std::uint32_t>(pixelOffset),
               static_cast<std::uint32_t>(imageSize), static_cast<std::uint32_t>(fileLength)};
}

void WriteHeaders(LittleEndianSink& out, const IndexedImage& image, const BitmapLayout& layout,
                  const Sizes& sizes) {
  out.U16(kMagic);
  out.U32(sizes.fileLength);
  out.U32(0);  // both reserved words
  out.U32(sizes.pixelOffset);
  out.U32(kInfoHeaderSize);
  out.I32(static_cast<std::int32_t>(image.width));
  out.I32(static_cast<std::int32_t>(image.height));
  out.U16(1);  // planes
  out.U16(8);  // bits a pixel
  out.U32(0);  // uncompressed
  out.U32(layout.storeImageSize ? sizes.imageSize : 0);
  out.I32(layout.pixelsPerMetre);
  out.I32(layout.pixelsPerMetre);
  out.U32(layout.coloursUsed);
  out.U32(layout.coloursImportant);
}

void WritePalette(LittleEndianSink& out, const IndexedImage& image, const BitmapLayout& layout) {
  for (std::uint32_t colour : image.palette) {
    out.U8(static_cast<std::uint8_t>(colour));        // blue
    out.U8(static_cast<std::uint8_t>(colour >> 8));   // green
    out.U8(static_cast<std::uint8_t>(colour >> 16));  // red
    out.U8(0);
  }
  // PaletteProblem has ruled out a negative difference; 3 colours in 16 entries leave 13 x 4 = 52
  // zero bytes.
  out.Zeros(kPaletteEntrySize * (layout.paletteEntries - image.palette.size()));
}

void WriteRows(LittleEndianSink& out, const IndexedImage& image, const BitmapLayout& layout) {
  // One entry for each picture row, counted from the top and zero unless the layout names the row;
  // if it is named twice, the later fill wins.
  std::vector<std::array<std::uint8_t, 3>> fills(image.height);
  for (const auto& fill : layout.fill)
    fills[fill.row] = fill.bytes;
  auto fillBytes = static_cast<std::size_t>(RowLength(image.width) - image.width);
  // The bottom row goes first. The test looks at y before the decrement, so the unsigned counter
  // runs from height - 1 down to 0 and then stops.
  for (std::uint32_t y = image.height; y-- > 0;) {
    out.Bytes(image.indices.data() + std::size_t{y} * image.width, image.width);
    out.Bytes(fills[y].data(), fillBytes);
  }
}

}  // namespace

WriteResult WriteBitmap(const IndexedImage& image, const BitmapLayout& layout) {
  // All three checks run before the loop looks at the first result, so none may count on an
  // earlier one having passed. The first problem in this order is the one reported.
  for (auto problem :
       {PictureProblem(image), PaletteProblem(image, layout), FillProblem(image, layout)})
    if (problem) return *problem;
  auto sizes = SizesOf(image, layout);
  if (!sizes) return std::string("the file would exceed 4 GiB");
  LittleEndianSink out(sizes->fileLength);
  WriteHeaders(out, image, layout, *sizes);
  WritePalette(out, image, layout);
  WriteRows(out, image, layout);
  out.Zeros(layout.trailingBytes);
  return out.Take();
}

}  // namespace forms::bitmap
