/*
 * Checks an 8-bit uncompressed bitmap file in one forward pass and turns it into palette indices
 * with facts about the file, or straight into 32-bit pixels. ReadBitmapFile and Decode each make a
 * Parser and give it to Parse, which fixes the order: headers, palette, seek to the rows,
 * allocation of the result, then the rows. The steps share one ByteReader, and the error it holds
 * decides the outcome, so a result is returned only when the whole pass left no error.
 */
#include "bitmap/BitmapReader.h"

#include <algorithm>
#include <optional>
#include <string>

#include "bitmap/BitmapFormat.h"
#include "bytes/ByteReader.h"

namespace forms::bitmap {
namespace {

using Rule = BitmapRule;

// Takes 64 bits so that signed and unsigned fields both print as stored: a height of -402 reads
// "field says -402", not a large positive number.
std::string Says(std::int64_t value) {
  return "field says " + std::to_string(value);
}

// One pass over the file: headers, palette, the gap up to the pixels, the rows, the tail.
// Rows go to a sink as spans of palette indices, bottom row first, each checked.
class Parser {
 public:
  // Both members only view the caller's bytes, which must outlive the parser. The reader moves
  // forward; file_ stays whole for comparisons with the total size.
  explicit Parser(std::span<const std::uint8_t> file) : file_(file), in_(file) {}

  std::optional<BitmapFacts> ReadHeaders() {
    ReadFileHeader();
    ReadInfoHeader();
    if (!in_.Ok()) return std::nullopt;
    // Reached only with a colour count of at most 256, so paletteEntries lies in 1 to 256 and the
    // palette takes at most 1024 bytes.
    header_.paletteEntries = header_.coloursUsed ? header_.coloursUsed : kMaxPaletteEntries;
    return header_;
  }

  // A palette that runs past the end is not reported here; SeekRows tests the reader first and
  // stops the pass.
  std::span<const std::uint8_t> ReadPalette() {
    return in_.Span(std::size_t{kPaletteEntrySize} * header_.paletteEntries, Rule::kPalettePastEnd);
  }

  // The order matters: the room for the rows is measured from the reader's position, which is
  // right only after the seek.
  bool SeekRows() { return in_.Ok() && SeekPixels() && CheckRowsFit(); }

  // `sink(y, indices)` takes the row `y` counted from the top.
  template <class Sink>
  bool ReadRows(Sink&& sink) {
    // Call only after SeekRows gave true. The rows are then known to fit in the file, so this cast
    // loses nothing and each span below has its full length.
    auto rowLength = static_cast<std::size_t>(RowLength(header_.width));
    // Counts an unsigned value down to 0 without wrapping: a height of 3 gives y = 2, 1, 0.
    for (std::uint32_t y = header_.height; y-- > 0;) {
      // Taken before Span moves the reader, so that a bad index can be reported at its own offset.
      auto start = in_.Offset();
      auto row = in_.Span(rowLength, Rule::kPixelsPastEnd);
      auto indices = row.first(header_.width);
      if (!CheckIndices(indices, start)) return false;
      // Non-zero fill bytes are counted by row, not refused.
      if (std::any_of(row.begin() + header_.width, row.end(), [](auto b) { return b != 0; }))
        ++nonZeroFillRows_;
      sink(y, indices);
    }
    return true;
  }

  const std::optional<BitmapError>& Error() const { return in_.Error(); }

  // The header's facts with what only the whole pass finds out.
  BitmapFacts Facts(std::uint8_t highestIndex) const {
    // Needs the reader to stand just after the last row, as what remains there is the trailing
    // byte count. For the fill, a width of 5 gives 8 - 5 = 3 bytes a row.
    auto facts = header_;
    facts.fillBytesPerRow = static_cast<std::uint32_t>(RowLength(header_.width) - header_.width);
    facts.trailingBytes = static_cast<std::uint32_t>(in_.Remaining());
    facts.highestIndex = highestIndex;
    facts.nonZeroFillRows = nonZeroFillRows_;
    return facts;
  }

 private:
  void ReadFileHeader() {
    if (in_.U16LE(Rule::kFileHeaderShort) != kMagic) in_.FailAt(0, Rule::kMagic, "");
    header_.fileLength = in_.U32LE(Rule::kFileHeaderShort);
    // The lengths must be equal, so bytes after the last row are accepted only if this field
    // counts them too.
    if (in_.Ok() && header_.fileLength != file_.size())
      in_.FailAt(2, Rule::kFileLength,
                 Says(header_.fileLength) + ", file holds " + std::to_string(file_.size()));
    in_.Skip(4, Rule::kFileHeaderShort);  // reserved words, not relied on
    header_.pixelOffset = in_.U32LE(Rule::kFileHeaderShort);
  }

  // The literal offsets count from the start of the file, where this header begins at 14. They are
  // passed along because the reader has already moved past the field when its value is judged.
  void ReadInfoHeader() {
    Expect(in_.U32LE(Rule::kInfoHeaderShort), kInfoHeaderSize, 14, Rule::kHeaderSize);
    header_.width = Positive(in_.I32LE(Rule::kInfoHeaderShort), 18, Rule::kWidth);
    // A negative height, which marks a top-down bitmap, is refused here; ReadRows can therefore
    // take every file as bottom-up.
    header_.height = Positive(in_.I32LE(Rule::kInfoHeaderShort), 22, Rule::kHeight);
    Expect(in_.U16LE(Rule::kInfoHeaderShort), 1, 26, Rule::kPlanes);
    Expect(in_.U16LE(Rule::kInfoHeaderShort), 8, 28, Rule::kBitDepth);
    Expect(in_.U32LE(Rule::kInfoHeaderShort), 0, 30, Rule::kCompression);
    // Kept as a fact only; the room needed for the rows is computed from width and height instead.
    header_.imageSize = in_.U32LE(Rule::kInfoHeaderShort);
    header_.xPixelsPerMetre = in_.I32LE(Rule::kInfoHeaderShort);
    header_.yPixelsPerMetre = in_.I32LE(Rule::kInfoHeaderShort);
    header_.coloursUsed = in_.U32LE(Rule::kInfoHeaderShort);
    if (header_.coloursUsed > kMaxPaletteEntries)
      in_.FailAt(46, Rule::kColourCount, Says(header_.coloursUsed));
    header_.coloursImportant = in_.U32LE(Rule::kInfoHeaderShort);
    CheckDecodedSize();
  }

  void Expect(std::uint32_t value, std::uint32_t wanted, std::size_t offset, Rule rule) {
    if (in_.Ok() && value != wanted) in_.FailAt(offset, rule, Says(value));
  }

  std::uint32_t Positive(std::int32_t value, std::size_t offset, Rule rule) {
    if (in_.Ok() && value <= 0) in_.FailAt(offset, rule, Says(value));
    // Gives 0 for a refused value, so that a negative one does not wrap into a huge unsigned size.
    return value > 0 ? static_cast<std::uint32_t>(value) : 0;
  }

  // A 32-bit host cannot hold every picture that fits the fields: refuse before allocating.
  void CheckDecodedSize() {
    // Widened before multiplying: 65536 x 65536 would wrap to 0 in 32 bits. Passing this test also
    // means the later size_t products of width and height cannot overflow.
    std::uint64_t pixels = std::uint64_t{header_.width} * header_.height;
    if (in_.Ok() && pixels > SIZE_MAX / sizeof(std::uint32_t))
      in_.FailAt(18, Rule::kTooLarge, std::to_string(pixels) + " pixels");
  }

  bool SeekPixels() {
    // The reader stands just after the palette, so pixels may not overlap it: with 256 entries the
    // lowest offset is 54 + 1024 = 1078. An offset of 1080 leaves a gap of 2 bytes, skipped
    // unexamined.
    if (header_.pixelOffset < in_.Offset() || header_.pixelOffset > file_.size())
      in_.FailAt(10, Rule::kPixelOffset,
                 Says(header_.pixelOffset) + ", pixels may start from " +
                     std::to_string(in_.Offset()) + " to " + std::to_string(file_.size()));
    return in_.Skip(header_.pixelOffset - in_.Offset(), Rule::kPixelOffset);
  }

  bool CheckRowsFit() {
    // Both sizes are below 2^31, so the 64-bit product cannot overflow. Testing it here refuses a
    // short file that claims a huge picture before memory is allocated for it.
    std::uint64_t needed = RowLength(header_.width) * header_.height;
    if (needed <= in_.Remaining()) return true;
    in_.Fail(Rule::kPixelsPastEnd, "needs " + std::to_string(needed) + " bytes, " +
                                       std::to_string(in_.Remaining()) + " remain");
    return false;
  }

  // Decode looks colours up without a bounds check and depends on this test for short palettes.
  bool CheckIndices(std::span<const std::uint8_t> indices, std::size_t start) {
    if (header_.paletteEntries == kMaxPaletteEntries) return true;  // every byte is an entry
    auto bad = std::find_if(indices.begin(), indices.end(),
                            [this](std::uint8_t i) { return i >= header_.paletteEntries; });
    if (bad == indices.end()) return true;
    in_.FailAt(start + static_cast<std::size_t>(bad - indices.begin()), Rule::kPixelIndex,
               "index " + std::to_string(*bad) + ", palette holds " +
                   std::to_string(header_.paletteEntries));
    return false;
  }

  std::span<const std::uint8_t> file_;
  ByteReader<Rule> in_;
  BitmapFacts header_;
  std::uint32_t nonZeroFillRows_ = 0;
};

std::vector<std::uint32_t> Colours(std::span<const std::uint8_t> palette) {
  std::vector<std::uint32_t> colours(palette.size() / kPaletteEntrySize);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const auto* entry = palette.data() + i * kPaletteEntrySize;  // blue, green, red, unused
    // Stored bytes 10 20 30 00 (hex) become 0x00302010; the fourth byte is dropped.
    colours[i] = std::uint32_t{entry[2]} << 16 | std::uint32_t{entry[1]} << 8 | entry[0];
  }
  return colours;
}

// Runs the whole pass; `begin(header, colours)` prepares the result once the rows are known to
// lie inside the file, `row` takes each row.
template <class Begin, class Row>
std::optional<BitmapError> Parse(Parser& parser, Begin&& begin, Row&& row) {
  auto header = parser.ReadHeaders();
  if (!header) return parser.Error();
  auto palette = parser.ReadPalette();
  if (!parser.SeekRows()) return parser.Error();
  // `begin` can run even though a later row fails, so callers must look at the returned error
  // before using what it prepared.
  begin(*header, Colours(palette));
  // The returned flag is not needed, since a bad row leaves its error in the parser.
  parser.ReadRows(row);
  return parser.Error();
}

}  // namespace

BitmapResult<BitmapFile> ReadBitmapFile(std::span<const std::uint8_t> file) {
  Parser parser(file);
  BitmapFile result;
  auto& image = result.image;
  std::uint8_t highest = 0;
  auto error = Parse(
      parser,
      [&](const BitmapFacts& header, std::vector<std::uint32_t> colours) {
        image.width = header.width;
        image.height = header.height;
        image.palette = std::move(colours);
        image.indices.resize(std::size_t{header.width} * header.height);
      },
      [&](std::uint32_t y, std::span<const std::uint8_t> indices) {
        // Rows arrive bottom first but are placed by y, so the image is top-down: at width 5, row
        // 2 starts at index 10.
        std::copy(indices.begin(), indices.end(),
                  image.indices.begin() + std::size_t{y} * image.width);
        // max_element is dereferenced without a test because the width is at least 1 by now.
        highest = std::max(highest, *std::max_element(indices.begin(), indices.end()));
      });
  if (error) return *error;
  result.facts = parser.Facts(highest);
  return result;
}

// Runs the same full pass and drops the facts; the image is moved out, not copied.
BitmapResult<IndexedImage> ReadIndexed(std::span<const std::uint8_t> file) {
  auto result = ReadBitmapFile(file);
  if (auto* error = std::get_if<BitmapError>(&result)) return *error;
  return std::move(std::get<BitmapFile>(result).image);
}

BitmapResult<Bitmap> Decode(std::span<const std::uint8_t> file) {
  Parser parser(file);
  Bitmap bitmap;
  // Declared outside both callbacks because the first fills it and the second reads it for each
  // row.
  std::vector<std::uint32_t> palette;
  auto error = Parse(
      parser,
      [&](const BitmapFacts& header, std::vector<std::uint32_t> colours) {
        bitmap.width = header.width;
        bitmap.height = header.height;
        bitmap.pixels.resize(std::size_t{header.width} * header.height);
        palette = std::move(colours);
      },
      [&](std::uint32_t y, std::span<const std::uint8_t> indices) {
        auto* out = bitmap.pixels.data() + std::size_t{y} * bitmap.width;
        for (auto index : indices)
          *out++ = palette[index];
      });
  if (error) return *error;
  return bitmap;
}

}  // namespace forms::bitmap
