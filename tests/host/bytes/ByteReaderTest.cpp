/*
 * Checks the byte reader with a rule enum of its own: little-endian and signed fields, offsets
 * counted from a given base, and a first failure that sticks and stops later reads.
 */
#include "bytes/ByteReader.h"

#include <gtest/gtest.h>

#include <array>

namespace forms {

enum class TestRule { kShort, kOther };
// Supplies the rule name that FormatError prints, such as "short" in the expected text below.
RuleText Describe(TestRule rule) {
  return rule == TestRule::kShort ? RuleText{"short", "too few bytes"}
                                  : RuleText{"other", "something else"};
}

namespace {

constexpr std::array<std::uint8_t, 7> kBytes = {0x01, 0x34, 0x12, 0x78, 0x56, 0x34, 0x88};

TEST(ByteReader, ReadsLittleEndianFieldsAtAbsoluteOffsets) {
  ByteReader<TestRule> reader(kBytes, 0x100);
  EXPECT_EQ(reader.U8(TestRule::kShort), 0x01);
  EXPECT_EQ(reader.U16LE(TestRule::kShort), 0x1234);
  // The base 0x100 plus one byte and two bytes read.
  EXPECT_EQ(reader.Offset(), 0x103u);
  EXPECT_EQ(reader.U32LE(TestRule::kShort), 0x88345678u);
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_TRUE(reader.Ok());
}

TEST(ByteReader, SignedFieldsKeepTheirSign) {
  constexpr std::array<std::uint8_t, 2> kMinus120 = {0x88, 0xFF};
  // Little-endian 0xFF88 is 65416, and 65416 - 65536 = -120.
  ByteReader<TestRule> reader(kMinus120);
  EXPECT_EQ(reader.I16LE(TestRule::kShort), -120);
}

TEST(ByteReader, ShortfallIsKeptWithItsPlaceAndLaterReadsMoveNothing) {
  ByteReader<TestRule> reader(kBytes, 0x10);
  // Leaves two of the seven bytes, so a four-byte read fails at 0x10 + 5 = 0x15.
  reader.Skip(5, TestRule::kOther);
  EXPECT_EQ(reader.U32LE(TestRule::kShort), 0u);
  EXPECT_EQ(reader.U8(TestRule::kOther), 0u);  // would fit, but the reader has failed
  EXPECT_EQ(reader.Offset(), 0x15u);
  ASSERT_FALSE(reader.Ok());
  EXPECT_EQ(reader.Error()->offset, 0x15u);
  EXPECT_EQ(reader.Error()->rule, TestRule::kShort);
  EXPECT_EQ(FormatError("stream", *reader.Error()), "stream+0x0015: short (needs 4 bytes, 2 remain)");
}

TEST(ByteReader, FirstFailureWins) {
  ByteReader<TestRule> reader(kBytes);
  reader.FailAt(3, TestRule::kOther, "first");
  reader.Fail(TestRule::kShort, "second");
  EXPECT_EQ(reader.Error()->detail, "first");
  // The bytes are there, but a failed reader hands out an empty span.
  EXPECT_TRUE(reader.Span(1, TestRule::kShort).empty());
}

}  // namespace
}  // namespace forms
