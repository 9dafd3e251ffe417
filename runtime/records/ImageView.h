#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "RecordRule.h"

namespace forms::records {

// The loaded image as the records see it: its bytes from the image base on. The bytes are a
// span of the mapped image, or of an image built from a file by mapping its sections.
class ImageView {
 public:
  ImageView(std::span<const std::uint8_t> bytes, std::uint32_t base) : bytes_(bytes), base_(base) {}

  // Where `size` bytes at `address` lie in the image, or which rule they break.
  struct Place {
    bool ok = false;
    RecordRule failure = RecordRule::kAddressOutsideImage;
    std::size_t offset = 0;     // image offset of `address` when it is inside the image
    std::size_t remaining = 0;  // bytes from `address` to the image's end
    std::span<const std::uint8_t> bytes;
  };

  // The one way from a 32-bit address to bytes: every address of every record goes through it,
  // so nothing is read that does not lie wholly inside the image. Zero bytes lie anywhere.
  Place Resolve(std::uint32_t address, std::uint64_t size) const;

  std::uint32_t Base() const { return base_; }
  std::size_t Size() const { return bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::uint32_t base_;
};

}  // namespace forms::records
