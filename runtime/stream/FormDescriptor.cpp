/*
 * Converts a form descriptor between its fixed-size byte form and a struct. Reader and writer
 * share the offsets below, so a moved field stays consistent in both. Only the named fields are
 * carried across; the writer leaves the remaining bytes zero.
 */
#include "FormDescriptor.h"

#include <algorithm>
#include <string>

#include "StreamLayout.h"
#include "bytes/ByteReader.h"

namespace forms::stream {
namespace {

constexpr std::size_t kFormIdAt = 4;
constexpr std::size_t kOpenField40At = 40;
constexpr std::size_t kStreamLengthAt = 64;
constexpr std::size_t kStreamStartAt = 72;
constexpr std::size_t kOpenField76At = 76;

// Stores the lowest byte first: 0x12345678 becomes 78 56 34 12. The caller must leave four bytes
// from `at`, as nothing here checks the span.
void PutLe32(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i)
    bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

DescriptorResult ReadFormDescriptor(std::span<const std::uint8_t> bytes, std::size_t origin) {
  ByteReader<StreamRule> reader(bytes, origin);
  auto whole = reader.Span(FormDescriptor::kSize, StreamRule::kDescriptorSize);
  // This must come before any field access, because the fixed offsets below rely on a full-size
  // span.
  if (!reader.Ok()) return *reader.Error();
  // The size field is the first word, so its position in the error is `origin` itself.
  if (std::uint32_t size = layout::Le32(whole, 0); size != FormDescriptor::kSize)
    return StreamError{origin, StreamRule::kDescriptorSize, "size field " + std::to_string(size)};
  FormDescriptor descriptor;
  // The id fills bytes 4 to 19, directly behind the size word.
  std::copy_n(whole.begin() + kFormIdAt, 16, descriptor.formId.bytes.begin());
  descriptor.openField40 = layout::Le32(whole, kOpenField40At);
  descriptor.streamLength = layout::Le32(whole, kStreamLengthAt);
  descriptor.streamStart = layout::Le32(whole, kStreamStartAt);
  descriptor.openField76 = layout::Le32(whole, kOpenField76At);
  return descriptor;
}

std::array<std::uint8_t, FormDescriptor::kSize> WriteFormDescriptor(
    const FormDescriptor& descriptor) {
  // The braces zero the array, so bytes that no field covers have a defined value.
  std::array<std::uint8_t, FormDescriptor::kSize> bytes{};
  PutLe32(bytes, 0, FormDescriptor::kSize);
  std::copy(descriptor.formId.bytes.begin(), descriptor.formId.bytes.end(),
            bytes.begin() + kFormIdAt);
  PutLe32(bytes, kOpenField40At, descriptor.openField40);
  PutLe32(bytes, kStreamLengthAt, descriptor.streamLength);
  PutLe32(bytes, kStreamStartAt, descriptor.streamStart);
  PutLe32(bytes, kOpenField76At, descriptor.openField76);
  return bytes;
}

}  // namespace forms::stream
