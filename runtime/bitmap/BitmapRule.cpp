/*
 * Turns each reason for refusing a bitmap file into the short id and the sentence that reports
 * use. FormatError takes the id from here and sets the offset before it and the detail after it,
 * as in "bitmap+0x001C: bit-depth (...)". The texts are string literals, so the views handed back
 * stay valid for the whole run.
 */
#include "bitmap/BitmapRule.h"

namespace forms::bitmap {

// FormatError finds this overload through the namespace of its argument, so it has to stay in the
// enum's namespace. With no default in the switch, a compiler can warn when a new rule has no
// text.
RuleText Describe(BitmapRule rule) {
  switch (rule) {
    case BitmapRule::kFileHeaderShort:
      return {"file-header-short", "The file is shorter than its 14-byte file header."};
    case BitmapRule::kMagic:
      return {"magic", "The file does not begin with \"BM\"."};
    case BitmapRule::kFileLength:
      return {"file-length", "The file-length field differs from the length of the file."};
    case BitmapRule::kInfoHeaderShort:
      return {"info-header-short", "The file ends inside its 40-byte information header."};
    case BitmapRule::kHeaderSize:
      return {"header-size", "The information header's size is not 40."};
    case BitmapRule::kPlanes:
      return {"planes", "The plane count is not 1."};
    case BitmapRule::kBitDepth:
      return {"bit-depth", "The pixels are not 8 bits each."};
    case BitmapRule::kCompression:
      return {"compression", "The pixels are compressed."};
    case BitmapRule::kWidth:
      return {"width", "The width is not positive."};
    case BitmapRule::kHeight:
      return {"height", "The height is not positive: bottom-up rows are required."};
    case BitmapRule::kTooLarge:
      return {"too-large", "The decoded picture would not fit in memory's address range."};
    case BitmapRule::kColourCount:
      return {"colour-count", "The colour count exceeds the 256 entries of an 8-bit palette."};
    case BitmapRule::kPalettePastEnd:
      return {"palette-past-end", "The palette reaches past the end of the file."};
    case BitmapRule::kPixelOffset:
      return {"pixel-offset", "The pixel data does not start after the palette, inside the file."};
    case BitmapRule::kPixelsPastEnd:
      return {"pixels-past-end", "The pixel rows reach past the end of the file."};
    case BitmapRule::kPixelIndex:
      return {"pixel-index", "A pixel's palette index lies at or above the palette's count."};
  }
  // Reached only by a value that matches no case, such as an integer cast to the enum.
  return {"unknown", "An unknown rule."};
}

}  // namespace forms::bitmap
