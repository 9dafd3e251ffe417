#include "ImageFix.h"

#include <gtest/gtest.h>

#include "SyntheticImage.h"

namespace forms::pe {
namespace {

using test::SyntheticImage;

TEST(FixImage, SetsEveryResourceCodePageAndWritesTheChecksumLast) {
  SyntheticImage synthetic;
  synthetic.Put32(SyntheticImage::kResources + 0x88, 1251);
  auto fixed = synthetic.bytes;
  ASSERT_FALSE(FixImage(fixed));

  auto read = ReadPeImage(fixed);
  ASSERT_TRUE(read.image);
  for (const Resource& resource : read.image->resources)
    EXPECT_EQ(resource.codePage, 1200u);
  EXPECT_NE(read.image->optional.checksum, 0u);
  EXPECT_EQ(read.image->optional.checksum, ImageChecksum(fixed, SyntheticImage::kChecksum));

  // Nothing else moved: only the two code pages and the checksum differ.
  std::size_t changed = 0;
  for (std::size_t i = 0; i < fixed.size(); ++i)
    changed += fixed[i] != synthetic.bytes[i];
  EXPECT_LE(changed, 2u * 2 + 4);
}

TEST(FixImage, FixingTwiceChangesNothing) {
  auto once = SyntheticImage().bytes;
  ASSERT_FALSE(FixImage(once));
  auto twice = once;
  ASSERT_FALSE(FixImage(twice));
  EXPECT_EQ(once, twice);
}

TEST(FixImage, RefusesBytesBehindTheLastSectionAndChangesNothing) {
  auto bytes = SyntheticImage().bytes;
  bytes.resize(bytes.size() + 3, 0xEE);
  auto before = bytes;
  auto error = FixImage(bytes);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->rule, PeRule::kBytesAfterLastSection);
  EXPECT_EQ(error->offset, SyntheticImage::kSize);
  EXPECT_EQ(bytes, before);
}

TEST(FixImage, RefusesAnImageItCannotReadAndChangesNothing) {
  SyntheticImage synthetic;
  synthetic.Put32(SyntheticImage::kResources + 0x94, 0x1000);
  auto bytes = synthetic.bytes;
  auto error = FixImage(bytes);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->rule, PeRule::kResourceData);
  EXPECT_EQ(bytes, synthetic.bytes);
}

}  // namespace
}  // namespace forms::pe
