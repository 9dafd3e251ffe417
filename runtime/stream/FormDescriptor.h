#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>

#include "StreamRule.h"
#include "bytes/Guid.h"

namespace forms::stream {

// One entry of the project header's list of form descriptors: where a form's window definition
// stream lies and which form it is.
struct FormDescriptor {
  static constexpr std::uint32_t kSize = 80;
  // Fields of open meaning: stored with these values, read back as they stand.
  static constexpr std::uint32_t kOpenField40 = 0x490;
  static constexpr std::uint32_t kOpenField76 = 0x4C;

  Guid formId;
  std::uint32_t streamLength = 0;
  std::uint32_t streamStart = 0;  // address of the stream's first byte in the loaded image
  std::uint32_t openField40 = kOpenField40;
  std::uint32_t openField76 = kOpenField76;

  friend bool operator==(const FormDescriptor&, const FormDescriptor&) = default;
};

using DescriptorResult = std::variant<FormDescriptor, StreamError>;

// Reads the 80 bytes at the front of `bytes`; error offsets are `origin` plus the field's.
// Needs 80 bytes and a size field of 80; the reserved fields are passed over.
DescriptorResult ReadFormDescriptor(std::span<const std::uint8_t> bytes, std::size_t origin = 0);

// The descriptor's bytes, reserved fields zero.
std::array<std::uint8_t, FormDescriptor::kSize> WriteFormDescriptor(
    const FormDescriptor& descriptor);

}  // namespace forms::stream
