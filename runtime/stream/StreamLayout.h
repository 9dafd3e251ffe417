#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The fixed figures of the stream's layout that its reader and writer share.
namespace forms::stream::layout {

inline constexpr std::uint8_t kSignature[2] = {0xFF, 0xCC};
inline constexpr std::uint16_t kCountedHeaderLength = 49;  // highest id and three identifiers
inline constexpr std::size_t kReservedBlock = 36;
inline constexpr std::size_t kTotalSizeAt = 4 + kCountedHeaderLength + kReservedBlock;  // 89
inline constexpr std::size_t kFirstRecordAt = kTotalSizeAt + 4;

inline constexpr std::uint32_t kArrayFlag = 0x80000000u;
inline constexpr std::uint32_t kOwnSizeMask = 0x7FFFFFFFu;
inline constexpr std::uint8_t kTerminator = 0xFF;

inline constexpr std::uint8_t kHasChildren = 0x01;
inline constexpr std::uint8_t kLastChild = 0x02;
inline constexpr std::uint8_t kNextSibling = 0x03;
inline constexpr std::uint8_t kEndOfForm = 0x04;

inline constexpr std::uint8_t kPictureTag[4] = {0x6C, 0x74, 0x00, 0x00};
inline constexpr std::uint32_t kPictureTagValue = 0x0000746Cu;
inline constexpr std::uint32_t kPictureTagAndLength = 8;  // L = B + 8

inline constexpr std::uint8_t kBitmapType[2] = {0x42, 0x4D};  // "BM"
inline constexpr std::size_t kBitmapSizeAt = 2;

// The 32-bit little-endian number at `at`; the caller has checked that its bytes are there.
inline std::uint32_t Le32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 |
         std::uint32_t{bytes[at + 2]} << 16 | std::uint32_t{bytes[at + 3]} << 24;
}

}  // namespace forms::stream::layout
