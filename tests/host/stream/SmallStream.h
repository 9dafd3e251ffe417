#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "stream/FormTree.h"

namespace forms::stream::testing {

// A small stream with every encoding: form F holding Option O(1), frame R (holding picture P,
// whose 10-byte file holds FF 01 02 04) and Option O(0). The offsets name its fields.
namespace small {
inline constexpr std::size_t kFormAt = 93, kFormNameAt = 100, kFormTextAt = 104;
inline constexpr std::size_t kOptionAt = 140, kFrameAt = 174, kPictureAt = 191;
inline constexpr std::size_t kPictureFileAt = 214, kLastOptionAt = 240, kLength = 258;
}  // namespace small

std::vector<std::uint8_t> SmallStream();
FormTree SmallTree();  // the tree of SmallStream(); its picture borrows kSmallBitmap

extern const std::vector<std::uint8_t> kSmallBitmap;

// Little-endian stores into a byte buffer, for damaging streams.
void Put16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value);
void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value);

}  // namespace forms::stream::testing
