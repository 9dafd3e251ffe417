/*
 * Registry text parses to sixteen stored bytes and prints back the same, while malformed text
 * gives no value.
 */
#include "bytes/Guid.h"

#include <gtest/gtest.h>

namespace forms {
namespace {

TEST(Guid, RegistryNotationMapsToStoredByteOrder) {
  auto guid = Guid::Parse("33AD4F3A-6699-11CF-B70C-00AA0060D393");
  ASSERT_TRUE(guid);
  // The first three groups are stored low byte first, so 33AD4F3A becomes 3A 4F AD 33; the last
  // eight bytes keep text order.
  const std::array<std::uint8_t, 16> stored = {0x3A, 0x4F, 0xAD, 0x33, 0x99, 0x66, 0xCF, 0x11,
                                               0xB7, 0x0C, 0x00, 0xAA, 0x00, 0x60, 0xD3, 0x93};
  EXPECT_EQ(guid->bytes, stored);
  EXPECT_EQ(guid->ToString(), "33AD4F3A-6699-11CF-B70C-00AA0060D393");
}

TEST(Guid, MalformedTextIsRefused) {
  for (const char* text : {"", "33AD4F3A-6699-11CF-B70C-00AA0060D39", "33AD4F3A66699-11CF-B70C-00AA0060D393",
                           "33AD4F3G-6699-11CF-B70C-00AA0060D393"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(Guid::Parse(text));
  }
}

}  // namespace
}  // namespace forms
