/*
 * Holds one reference stream and its tree against each other: reading the bytes has to give the
 * tree, writing the tree has to give the bytes. The seed file on disk has to equal the same bytes,
 * so a change to SmallStream must be matched in SmallTree and in the seed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "SmallStream.h"
#include "stream/StreamReader.h"
#include "stream/StreamWriter.h"

namespace forms::stream::testing {
namespace {

TEST(SmallStream, ReadsEveryEncodingAndPassesOverFfAndMarkerBytesByLength) {
  auto bytes = SmallStream();
  ASSERT_EQ(bytes.size(), small::kLength);
  auto result = ReadStream(bytes, bytes.size());
  ASSERT_TRUE(std::holds_alternative<FormTree>(result))
      << FormatStreamError(std::get<StreamError>(result));
  const auto& tree = std::get<FormTree>(result);
  EXPECT_EQ(tree, SmallTree());
  // The picture's file points into `bytes`, which therefore has to outlive the tree and must not
  // be resized.
  const auto& picture = std::get<Picture>(tree.records[3].properties[0].value);
  EXPECT_EQ(picture.offset, small::kPictureFileAt);
  EXPECT_EQ(picture.file.data(), bytes.data() + small::kPictureFileAt);  // borrowed, not copied
}

TEST(SmallStream, WriterGivesTheSameBytes) {
  auto written = WriteStream(SmallTree());
  ASSERT_TRUE(std::holds_alternative<std::vector<std::uint8_t>>(written))
      << std::get<WriteError>(written).message;
  EXPECT_EQ(std::get<std::vector<std::uint8_t>>(written), SmallStream());
}

TEST(SmallStream, BytesPastTheLengthAreNeitherReadNorRequired) {
  auto bytes = SmallStream();
  bytes.push_back(0x00);  // the zero byte that follows the stream in the executable
  bytes.push_back(0x01);
  EXPECT_TRUE(std::holds_alternative<FormTree>(ReadStream(bytes, small::kLength)));
}

TEST(SmallStream, IsTheCommittedFuzzSeed) {
  std::ifstream in(FORMS_SOURCE_DIR "/tests/fuzz/stream/seed/small.bin", std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration. A file that does not open gives an empty vector, which fails the comparison.
  std::vector<std::uint8_t> seed((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
  EXPECT_EQ(seed, SmallStream());
}

}  // namespace
}  // namespace forms::stream::testing
