/*
 * Checks the bitmap reader against files spelled out field by field from one 3 x 2 picture. The
 * tests change a field or a byte of it, serialize it, and compare the decoded pixels, the reported
 * facts, or the rule and offset of the refusal. Changes made through the builder come before the
 * offset and length are fitted, so those two stay consistent; a separate test damages the finished
 * bytes. The last test reads a stored file from the test data directory instead.
 */
#include "bitmap/BitmapReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "RawBitmap.h"

namespace forms::bitmap {
namespace {

using test::RawBitmap;

// Decoded colours are 0xRRGGBB, while the file stores the blue byte first.
constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

// 3 x 2 pixels, three colours, one fill byte a row. Top row red green blue; bottom row blue
// blue green. Rows are stored bottom first.
RawBitmap Small() {
  RawBitmap raw;
  raw.width = 3;
  raw.height = 2;
  raw.coloursUsed = 3;
  raw.imageSize = 8;
  // In stored order 0, 0, 0xFF, 0 is red at index 0; green is index 1 and blue is index 2.
  raw.palette = {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0};
  // Three pixels round up to four stored bytes, so rows[3] and rows[7] are the fill bytes that
  // tests below overwrite.
  raw.rows = {2, 2, 1, 0, 0, 1, 2, 0};
  return raw;
}

// Top row first, the reverse of the order in which Small() stores its rows.
const std::vector<std::uint32_t> kSmallPixels = {kRed, kGreen, kBlue, kBlue, kBlue, kGreen};

// The change runs before Fit(), so a resized palette, gap or tail still gets a matching pixel
// offset and file length. A change to pixelOffset or fileLength would be overwritten here, so
// damage to them has to be done on the serialized bytes.
std::vector<std::uint8_t> Bytes(std::function<void(RawBitmap&)> change) {
  auto raw = Small();
  change(raw);
  return raw.Fit().Serialize();
}

// A change to Small() that must leave the decoded size and pixels as they were.
struct Variant {
  const char* name;
  std::function<void(RawBitmap&)> change;
};

TEST(BitmapReader, AcceptedVariantsDecodeToTheSamePixels) {
  // With a colour count of 0 the palette grows to 256 * 4 = 1024 bytes. The added entries are 0x55
  // throughout, but no index goes above 2, so they never reach a pixel.
  const Variant kVariants[] = {
      {"plain", [](RawBitmap&) {}},
      {"colour count 0 means 256 entries",
       [](RawBitmap& r) { r.coloursUsed = 0, r.palette.resize(1024, 0x55); }},
      {"image size 0", [](RawBitmap& r) { r.imageSize = 0; }},
      {"image size not relied on", [](RawBitmap& r) { r.imageSize = 99; }},
      {"bytes after the last row",
       [](RawBitmap& r) {
         r.tail = {0, 0};
       }},
      {"fill bytes not zero", [](RawBitmap& r) { r.rows[3] = 0xAB, r.rows[7] = 0xCD; }},
      {"any resolution and important count",
       [](RawBitmap& r) {
         r.xPixelsPerMetre = 39, r.yPixelsPerMetre = 19011, r.coloursImportant = 201;
       }},
      {"palette's unused byte set", [](RawBitmap& r) { r.palette[3] = 0x7F; }},
      {"reserved words set", [](RawBitmap& r) { r.reserved = 0x12345678; }},
      {"gap between palette and rows",
       [](RawBitmap& r) {
         // The gap moves the pixel offset from 66 to 70. A reader that took the rows to start
         // right after the palette would read 0xEE as a pixel index.
         r.gap = {0xEE, 0xEE, 0xEE, 0xEE};
       }},
  };
  for (const auto& variant : kVariants) {
    SCOPED_TRACE(variant.name);
    auto decoded = Decode(Bytes(variant.change));
    // The message is evaluated only when the check fails, and then the variant holds the error, so
    // std::get does not throw.
    ASSERT_TRUE(std::holds_alternative<Bitmap>(decoded))
        << FormatError(kWhere, std::get<BitmapError>(decoded));
    const auto& bitmap = std::get<Bitmap>(decoded);
    EXPECT_EQ(bitmap.width, 3u);
    EXPECT_EQ(bitmap.height, 2u);
    EXPECT_EQ(bitmap.pixels, kSmallPixels);
  }
}

TEST(BitmapReader, IndexedReadKeepsIndicesTopDownAndThePaletteAsStored) {
  auto read = ReadIndexed(Bytes([](RawBitmap&) {}));
  ASSERT_TRUE(std::holds_alternative<IndexedImage>(read));
  const auto& image = std::get<IndexedImage>(read);
  // The stored rows 2 2 1 and 0 1 2 swap places and lose their fill bytes.
  EXPECT_EQ(image.indices, (std::vector<std::uint8_t>{0, 1, 2, 2, 2, 1}));
  EXPECT_EQ(image.palette, (std::vector<std::uint32_t>{kRed, kGreen, kBlue}));
}

TEST(BitmapReader, FactsReportWhatTheFileStatesAndHolds) {
  auto read = ReadBitmapFile(Bytes([](RawBitmap& r) {
    r.rows[3] = 0x01;
    r.tail = {0, 0};
    r.xPixelsPerMetre = 39;
    r.yPixelsPerMetre = 40;
  }));
  ASSERT_TRUE(std::holds_alternative<BitmapFile>(read));
  // The pixel offset 66 is 54 header bytes plus 3 palette entries of 4 bytes; the length 76 adds 8
  // row bytes and 2 tail bytes.
  BitmapFacts expected{3, 2, 76, 66, 8, 39, 40, 3, 0, 3, 1, 2, 2, 1};
  EXPECT_EQ(std::get<BitmapFile>(read).facts, expected);
}

// The offset is the place the reader must blame: the header field for a bad value, the start of
// the palette or of the rows when they run past the end, and the byte itself for a bad pixel
// index.
struct Damage {
  const char* name;
  std::function<void(RawBitmap&)> change;
  BitmapRule rule;
  std::size_t offset;
};

TEST(BitmapReader, DamagedFilesAreRefusedWithRuleAndOffset) {
  // In the case with 256 colours and 3 stored, clearing the rows leaves a 66-byte file, while the
  // palette would have to reach 54 + 1024 = 1078. With three palette entries the valid indices are
  // 0 to 2, so 3 is the lowest bad one; at rows[6] it lies 6 bytes after the rows' start at 66.
  const Damage kDamages[] = {
      {"wrong magic", [](RawBitmap& r) { r.magic = 0x4142; }, BitmapRule::kMagic, 0},
      {"header size 12", [](RawBitmap& r) { r.headerSize = 12; }, BitmapRule::kHeaderSize, 14},
      {"header size 108", [](RawBitmap& r) { r.headerSize = 108; }, BitmapRule::kHeaderSize, 14},
      {"width 0", [](RawBitmap& r) { r.width = 0; }, BitmapRule::kWidth, 18},
      {"width negative", [](RawBitmap& r) { r.width = -3; }, BitmapRule::kWidth, 18},
      {"height 0", [](RawBitmap& r) { r.height = 0; }, BitmapRule::kHeight, 22},
      {"top-down rows", [](RawBitmap& r) { r.height = -2; }, BitmapRule::kHeight, 22},
      {"two planes", [](RawBitmap& r) { r.planes = 2; }, BitmapRule::kPlanes, 26},
      {"4 bits a pixel", [](RawBitmap& r) { r.bitCount = 4; }, BitmapRule::kBitDepth, 28},
      {"24 bits a pixel", [](RawBitmap& r) { r.bitCount = 24; }, BitmapRule::kBitDepth, 28},
      {"run-length coded", [](RawBitmap& r) { r.compression = 1; }, BitmapRule::kCompression, 30},
      {"257 colours", [](RawBitmap& r) { r.coloursUsed = 257; }, BitmapRule::kColourCount, 46},
      {"256 colours, 3 stored", [](RawBitmap& r) { r.coloursUsed = 0, r.rows.clear(); },
       BitmapRule::kPalettePastEnd, 54},
      {"pixel index at the palette count", [](RawBitmap& r) { r.rows[6] = 3; },
       BitmapRule::kPixelIndex, 66 + 6},
      {"pixel index 255", [](RawBitmap& r) { r.rows[0] = 255; }, BitmapRule::kPixelIndex, 66},
      {"last row cut short", [](RawBitmap& r) { r.rows.resize(7); }, BitmapRule::kPixelsPastEnd,
       66},
      {"rows that no file could hold", [](RawBitmap& r) { r.width = 100'000, r.height = 100'000; },
       BitmapRule::kPixelsPastEnd, 66},
      // A 64-bit host can address the pixels, so only the missing rows are at fault there.
      {"picture too large for memory",
       [](RawBitmap& r) { r.width = INT32_MAX, r.height = INT32_MAX; },
       sizeof(std::size_t) == 4 ? BitmapRule::kTooLarge : BitmapRule::kPixelsPastEnd,
       sizeof(std::size_t) == 4 ? 18u : 66u},
  };
  for (const auto& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    auto read = ReadIndexed(Bytes(damage.change));
    ASSERT_TRUE(std::holds_alternative<BitmapError>(read));
    const auto& error = std::get<BitmapError>(read);
    EXPECT_EQ(error.rule, damage.rule) << FormatError(kWhere, error);
    EXPECT_EQ(error.offset, damage.offset) << FormatError(kWhere, error);
    // Both entry points must agree on what is refused.
    EXPECT_TRUE(std::holds_alternative<BitmapError>(Decode(Bytes(damage.change))));
  }
}

// Damage the fitted offsets and lengths themselves, after Fit().
TEST(BitmapReader, OffsetsAndLengthsThatDisagreeWithTheFileAreRefused) {
  struct Case {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> change;
    BitmapRule rule;
    std::size_t offset;
  };
  // f[2] and f[10] are the low bytes of the file length and the pixel offset. The undamaged file
  // has 54 + 12 + 8 = 74 bytes, so 77 lies past its end and 54 is where the palette starts. The
  // cases that shorten the headers also store the new length, so that the length agrees and only
  // the header is at fault. Twelve bytes end inside the four-byte pixel offset, which is reported
  // at its start, 10.
  const Case kCases[] = {
      {"empty file", [](auto& f) { f.clear(); }, BitmapRule::kFileHeaderShort, 0},
      {"file length one more", [](auto& f) { f[2] += 1; }, BitmapRule::kFileLength, 2},
      {"a byte cut off", [](auto& f) { f.pop_back(); }, BitmapRule::kFileLength, 2},
      {"pixels inside the palette", [](auto& f) { f[10] = 54; }, BitmapRule::kPixelOffset, 10},
      {"pixels past the end", [](auto& f) { f[10] = 77; }, BitmapRule::kPixelOffset, 10},
      {"ends inside the information header", [](auto& f) { f.resize(30), f[2] = 30; },
       BitmapRule::kInfoHeaderShort, 30},
      {"ends inside the file header", [](auto& f) { f.resize(12), f[2] = 12; },
       BitmapRule::kFileHeaderShort, 10},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    auto file = Bytes([](RawBitmap&) {});
    c.change(file);
    auto read = ReadIndexed(file);
    ASSERT_TRUE(std::holds_alternative<BitmapError>(read));
    const auto& error = std::get<BitmapError>(read);
    EXPECT_EQ(error.rule, c.rule) << FormatError(kWhere, error);
    EXPECT_EQ(error.offset, c.offset) << FormatError(kWhere, error);
  }
}

TEST(BitmapReader, ReportNamesTheFieldAndItsValue) {
  // The bits-a-pixel field is at offset 28, which the report prints as 0x001C.
  auto read = ReadIndexed(Bytes([](RawBitmap& r) { r.bitCount = 24; }));
  EXPECT_EQ(FormatError(kWhere, std::get<BitmapError>(read)),
            "bitmap+0x001C: bit-depth (field says 24)");
}

// What an image tool writes for an 8-bit palette picture: a full 256-entry palette of which
// only the first few are used, the colour count stated as 256, no resolution.
TEST(BitmapReader, ReadsAToolsFullPaletteOutput) {
  std::ifstream in(FORMS_BITMAP_TEST_DATA "/gradient-20x20-full-palette.bmp", std::ios::binary);
  std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), {});
  // 54 header bytes, 1024 palette bytes and 20 rows of 20 pixels, which need no fill. A file that
  // cannot be opened gives an empty vector and stops the test here.
  ASSERT_EQ(file.size(), 1478u);
  auto decoded = Decode(file);
  ASSERT_TRUE(std::holds_alternative<Bitmap>(decoded))
      << FormatError(kWhere, std::get<BitmapError>(decoded));
  const auto& bitmap = std::get<Bitmap>(decoded);
  EXPECT_EQ(bitmap.At(0, 0), kRed);  // the gradient runs from red at the top
  EXPECT_EQ(bitmap.At(19, 0), kRed);
  // The gradient takes 19 steps from top to bottom, each 255 / 19 or about 13, so one row down red
  // has dropped to 242 (0xF2) and blue has risen to 13 (0x0D).
  EXPECT_EQ(bitmap.At(0, 1), 0xF2000Du);
  EXPECT_EQ(bitmap.At(19, 19), kBlue);
}

}  // namespace
}  // namespace forms::bitmap
