#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "peimage/PeImage.h"

namespace forms::pe {

// The resources' text is UTF-16, whatever code page the resource compiler recorded.
constexpr std::uint32_t kResourceCodePage = 1200;

// Finishes a linked image in place: every resource data entry's code page becomes 1200 and the
// header checksum is written last, over the changed bytes. Refuses, changing nothing, an image
// that does not read or that has bytes behind its last section (the checksum would cover
// bytes that no section accounts for).
std::optional<ReadError<PeRule>> FixImage(std::vector<std::uint8_t>& file);

}  // namespace forms::pe
