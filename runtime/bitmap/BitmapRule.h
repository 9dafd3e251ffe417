#pragma once

#include "bytes/ReadError.h"

namespace forms::bitmap {

// Why a bitmap file is refused. Each rule names what a reader relies on to draw it as stated.
enum class BitmapRule {
  kFileHeaderShort,
  kMagic,
  kFileLength,
  kInfoHeaderShort,
  kHeaderSize,
  kPlanes,
  kBitDepth,
  kCompression,
  kWidth,
  kHeight,
  kTooLarge,
  kColourCount,
  kPalettePastEnd,
  kPixelOffset,
  kPixelsPastEnd,
  kPixelIndex,
};

RuleText Describe(BitmapRule rule);

}  // namespace forms::bitmap
