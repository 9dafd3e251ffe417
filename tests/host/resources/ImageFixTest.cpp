/*
 * Checks that FixImage sets the code page of the resources to 1200 and then renews the header
 * checksum, working in place on the bytes of a PE image. It returns an error when it refuses the
 * image, and the bytes must then be unchanged. The ImageFixCommand tests run the built command on
 * a temporary file and expect the same results from it, with its exit status telling success from
 * refusal.
 */
#include "ImageFix.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "SyntheticImage.h"

namespace forms::pe {
namespace {

using test::SyntheticImage;

TEST(FixImage, SetsEveryResourceCodePageAndWritesTheChecksumLast) {
  SyntheticImage synthetic;
  // The code page field of the first data entry. It starts at 1251 and the second at 0, so both a
  // wrong and an unset value are replaced.
  synthetic.Put32(SyntheticImage::kResources + 0x88, 1251);
  auto fixed = synthetic.bytes;
  ASSERT_FALSE(FixImage(fixed));

  auto read = ReadPeImage(fixed);
  ASSERT_TRUE(read.image);
  for (const Resource& resource : read.image->resources)
    EXPECT_EQ(resource.codePage, 1200u);
  EXPECT_NE(read.image->optional.checksum, 0u);
  // Computed over the finished bytes, so a checksum taken before the code pages were set would not
  // match.
  EXPECT_EQ(read.image->optional.checksum, ImageChecksum(fixed, SyntheticImage::kChecksum));

  // Nothing else moved: only the two code pages and the checksum differ.
  std::size_t changed = 0;
  for (std::size_t i = 0; i < fixed.size(); ++i)
    changed += fixed[i] != synthetic.bytes[i];
  // 1200 fits in the low two bytes of each code page, and the checksum has four. This is an upper
  // limit because some new bytes equal the old ones: 1251 is 0x04E3 and 1200 is 0x04B0, which
  // share the high byte.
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
  // Raises the size of the second resource from 8 to 0x1000, so its data runs past the end of its
  // section.
  synthetic.Put32(SyntheticImage::kResources + 0x94, 0x1000);
  auto bytes = synthetic.bytes;
  auto error = FixImage(bytes);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->rule, PeRule::kResourceData);
  EXPECT_EQ(bytes, synthetic.bytes);
}

// The command as the build runs it: a fixed file replaces the old one; a refused one stays as
// it was and the command fails, so the build stops.
class ImageFixCommand : public ::testing::Test {
 protected:
  // The tests share this file name, and the one for an unreadable file relies on TearDown having
  // removed it.
  std::filesystem::path path_ = std::filesystem::path(::testing::TempDir()) / "imagefix-test.exe";

  void Write(const std::vector<std::uint8_t>& bytes) {
    // The stream closes when the method returns, so the file is complete before Run starts the
    // command.
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<std::uint8_t> Read() {
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  int Run() {
    // The quotes keep a path with spaces as one argument. The result is a status whose coding
    // depends on the system, so the tests only compare it with zero.
    return std::system(
        (std::string(FORMS_IMAGEFIX) + " '" + path_.string() + "' 2>/dev/null").c_str());
  }
  void TearDown() override { std::filesystem::remove(path_); }
};

TEST_F(ImageFixCommand, ReplacesAFixedFile) {
  auto expected = SyntheticImage().bytes;
  ASSERT_FALSE(FixImage(expected));
  Write(SyntheticImage().bytes);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Read(), expected);
}

TEST_F(ImageFixCommand, FailsAndLeavesARefusedFileAsItWas) {
  auto bytes = SyntheticImage().bytes;
  bytes.push_back(0);
  Write(bytes);
  EXPECT_NE(Run(), 0);
  EXPECT_EQ(Read(), bytes);
}

TEST_F(ImageFixCommand, FailsOnAFileItCannotRead) {
  EXPECT_NE(Run(), 0);
  EXPECT_FALSE(std::filesystem::exists(path_));
}

}  // namespace
}  // namespace forms::pe
