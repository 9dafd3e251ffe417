/*
 * Pins the 80-byte form descriptor down byte by byte, then checks that it reads back and that a
 * wrong size is refused. The tests share the one sample kForm1.
 */
#include <gtest/gtest.h>

#include "stream/FormDescriptor.h"

namespace forms::stream {
namespace {

using Bytes = std::vector<std::uint8_t>;

const FormDescriptor kForm1 = {*Guid::Parse("638F56F0-5E70-4A8C-BAC3-0E921E163B8C"), 1'233'295,
                               0x00401234};

TEST(FormDescriptor, WritesEachFieldAtItsOffsetAndZeroElsewhere) {
  auto bytes = WriteFormDescriptor(kForm1);
  // Starting from zeros means a stray write to any byte not set below also fails the test.
  Bytes expected(80, 0);
  expected[0] = 80;
  std::copy(kForm1.formId.bytes.begin(), kForm1.formId.bytes.end(), expected.begin() + 4);
  expected[40] = 0x90, expected[41] = 0x04;                       // 0x490
  // 1,233,295 is 0x12D18F, stored low byte first.
  expected[64] = 0x8F, expected[65] = 0xD1, expected[66] = 0x12;  // 1,233,295
  expected[72] = 0x34, expected[73] = 0x12, expected[74] = 0x40;  // stream start
  expected[76] = 0x4C;
  EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), expected);
}

TEST(FormDescriptor, ReadsBackWhatWasWrittenFromALongerSpan) {
  auto bytes = WriteFormDescriptor(kForm1);
  Bytes longer(bytes.begin(), bytes.end());
  // The reader must take the first 80 bytes and ignore the 0xEE filler behind them.
  longer.resize(100, 0xEE);
  auto result = ReadFormDescriptor(longer);
  ASSERT_TRUE(std::holds_alternative<FormDescriptor>(result));
  EXPECT_EQ(std::get<FormDescriptor>(result), kForm1);
}

TEST(FormDescriptor, RefusesAWrongSizeFieldOrTooFewBytesAtItsOrigin) {
  auto written = WriteFormDescriptor(kForm1);
  Bytes sized81(written.begin(), written.end());
  sized81[0] = 81;
  Bytes short79(written.begin(), written.end() - 1);
  for (const Bytes& bytes : {sized81, short79}) {
    // The second argument is the descriptor's own position, so a fault in its first field is
    // reported at 0x2000 and not at 0.
    auto result = ReadFormDescriptor(bytes, 0x2000);
    ASSERT_TRUE(std::holds_alternative<StreamError>(result));
    EXPECT_EQ(std::get<StreamError>(result).rule, StreamRule::kDescriptorSize);
    EXPECT_EQ(std::get<StreamError>(result).offset, 0x2000u);
    EXPECT_EQ(ConsistencyRule(StreamRule::kDescriptorSize), 1);
  }
}

}  // namespace
}  // namespace forms::stream
