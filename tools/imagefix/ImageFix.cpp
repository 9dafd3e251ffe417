/*
 * Patches a linked image in memory once the reader has accepted it: resource code pages first,
 * then the checksum that covers them.
 */
#include "ImageFix.h"

#include <string>

namespace forms::pe {
namespace {

// Stores the low byte first on any host and does not resize the vector, so the spans borrowed by
// PeImage stay valid.
void Put32(std::vector<std::uint8_t>& file, std::size_t offset, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i)
    file[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

std::optional<ReadError<PeRule>> FixImage(std::vector<std::uint8_t>& file) {
  PeReadResult read = ReadPeImage(file);
  if (read.error) return read.error;
  const PeImage& image = *read.image;
  if (image.endOfSections != file.size())
    return ReadError<PeRule>{image.endOfSections, PeRule::kBytesAfterLastSection,
                             std::to_string(file.size() - image.endOfSections) + " bytes"};
  for (const Resource& resource : image.resources)
    Put32(file, resource.entryOffset + 8, kResourceCodePage);
  Put32(file, image.checksumOffset, ImageChecksum(file, image.checksumOffset));
  return std::nullopt;
}

}  // namespace forms::pe
