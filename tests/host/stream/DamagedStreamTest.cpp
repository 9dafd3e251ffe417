/*
 * Spoils a hand-built stream in one way per table row and checks that ReadStream refuses it for
 * the expected reason and at the expected byte. A row of kDamages pairs an edit with the rule,
 * offset and consistency number that must come back; the parameterized test applies the edit to a
 * fresh SmallStream() and compares all three. The offsets depend on the byte layout of
 * SmallStream(), so a change to that layout means going through the table again. Separate tests
 * pass a length that disagrees with the buffer and check that the table reaches ten rule numbers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "SmallStream.h"
#include "stream/StreamReader.h"

namespace forms::stream::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using enum StreamRule;
using namespace small;

// The field counts from its own first byte to the end of the stream, not from byte 0: the intact
// stream has 258 bytes and holds 258 - 89 = 169 here.
constexpr std::size_t kTotalSizeAt = 89;

struct Damage {
  const char* name;
  std::function<void(Bytes&)> apply;
  StreamRule rule;
  // Where the reader must report the fault, which need not be the byte changed: the picture tag
  // row alters byte 207 but expects 206, where the tag starts.
  std::size_t offset;
  // What ConsistencyRule() must give for `rule`. Several rules can share a number, as kSignature
  // and kHeaderLength share 1.
  int consistencyRule;
};

// Indexing is unchecked, so `at` must lie inside the stream's 258 bytes.
auto Set(std::size_t at, std::uint8_t value) {
  return [=](Bytes& s) { s[at] = value; };
}

// Ends the stream after `length` bytes, with a total size that agrees.
auto CutAt(std::size_t length) {
  return [=](Bytes& s) {
    s.resize(length);
    // A cut that leaves the four size bytes whole gets a matching total size, so that the reader
    // gets past the length check to the fault behind it: a cut at 240 stores 151. With fewer than
    // 93 bytes Put32 would write past the end, so a cut at 91 leaves the field as it is.
    if (length >= kTotalSizeAt + 4) Put32(s, kTotalSizeAt, static_cast<std::uint32_t>(length - 89));
  };
}

// Gives the record at `start` an own size that ends it at `end`, keeping its array flag.
auto OwnSizeEndsAt(std::size_t start, std::size_t end) {
  return [=](Bytes& s) {
    // The top bit of the size word marks an array element, whose head also holds an array index.
    // Dropping the bit would change how the head is read, so ending O(1) at 146 stores 6 with the
    // top bit still set.
    std::uint32_t flag = s[start + 3] & 0x80u;
    // Only the size word changes; the bytes behind it stay put. Ending the form at 138 turns its
    // size from 46 into 45, which leaves the terminator at 138 just outside the record.
    Put32(s, start, static_cast<std::uint32_t>(end - start) | flag << 24);
  };
}

// Rows run in order of rule number, 1 to 10. A record that ends inside a fixed-size value is
// reported at the value's first byte: with the form ending at 112, the colour starting at 110
// gives 110. A text or picture is reported at its leading length field instead, 104 or 202. The
// lambdas that raise the total size touch only its low byte, which goes from 169 to 170 without a
// carry.
const Damage kDamages[] = {
    {"signature", Set(1, 0xCD), kSignature, 0, 1},
    {"header length 48", Set(2, 48), kHeaderLength, 2, 1},
    {"stream of one byte", CutAt(1), kSignature, 0, 1},
    {"cut in the header length", CutAt(3), kHeaderLength, 2, 1},
    {"cut before the highest id", CutAt(4), kHeaderLength, 4, 1},
    {"cut in the form identifier", CutAt(20), kHeaderLength, 5, 1},
    {"cut in the second identifier", CutAt(30), kHeaderLength, 21, 1},
    {"cut in the form class identifier", CutAt(52), kHeaderLength, 37, 1},
    {"cut in the reserved block", CutAt(60), kStreamLength, 53, 2},
    {"cut in the total size", CutAt(91), kStreamLength, 89, 2},
    {"total size one more than the stream", [](Bytes& s) { s[kTotalSizeAt] += 1; }, kStreamLength,
     89, 2},
    {"byte after the end-of-form marker", [](Bytes& s) { s.push_back(0x00), s[kTotalSizeAt] += 1; },
     kTotalSize, 89, 3},
    {"cut before the end-of-form marker", CutAt(kLength - 1), kRecordPastStream, kLength - 1, 3},
    {"cut before a record", CutAt(kLastOptionAt), kRecordPastStream, kLastOptionAt, 3},
    {"cut in a record's own size", CutAt(kLastOptionAt + 2), kRecordPastStream, kLastOptionAt, 3},
    {"cut inside the picture's file", CutAt(kPictureFileAt + 3), kRecordPastStream, kPictureAt, 3},
    {"own size 3", [](Bytes& s) { Put32(s, kFormAt, 3); }, kOwnSize, kFormAt, 4},
    {"own size one past the terminator", OwnSizeEndsAt(kFormAt, 140), kOwnSize, 138, 4},
    {"own size without the terminator", OwnSizeEndsAt(kFormAt, 138), kOwnSize, 138, 4},
    {"own size ends before the control id", OwnSizeEndsAt(kFormAt, 97), kHeadPastRecord, 97, 4},
    {"own size ends in the name length", OwnSizeEndsAt(kFormAt, 99), kHeadPastRecord, 98, 4},
    {"own size ends in the name", OwnSizeEndsAt(kFormAt, 100), kHeadPastRecord, 98, 4},
    {"own size ends before the name's NUL", OwnSizeEndsAt(kFormAt, 101), kHeadPastRecord, 98, 4},
    {"own size ends before the class code", OwnSizeEndsAt(kFormAt, 102), kHeadPastRecord, 102, 4},
    {"own size ends before an opcode", OwnSizeEndsAt(kFormAt, 103), kOwnSize, 103, 4},
    {"own size ends in a text count", OwnSizeEndsAt(kFormAt, 105), kTextPastRecord, 104, 4},
    {"own size ends in a text", OwnSizeEndsAt(kFormAt, 107), kTextPastRecord, 104, 4},
    {"own size ends before a text's NUL", OwnSizeEndsAt(kFormAt, 108), kTextPastRecord, 104, 4},
    {"own size ends in a colour", OwnSizeEndsAt(kFormAt, 112), kValuePastRecord, 110, 4},
    {"own size ends in a 32-bit value", OwnSizeEndsAt(kFormAt, 118), kValuePastRecord, 115, 4},
    {"own size ends in the client rectangle", OwnSizeEndsAt(kFormAt, 135), kValuePastRecord, 120,
     4},
    {"own size ends before a byte", OwnSizeEndsAt(kFormAt, 137), kValuePastRecord, 137, 4},
    {"own size ends in an array index", OwnSizeEndsAt(kOptionAt, 146), kHeadPastRecord, 145, 4},
    {"own size ends in a 16-bit value", OwnSizeEndsAt(kOptionAt, 159), kValuePastRecord, 158, 4},
    {"own size ends in a rectangle", OwnSizeEndsAt(kOptionAt, 167), kValuePastRecord, 161, 4},
    {"own size ends in a picture's length", OwnSizeEndsAt(kPictureAt, 204), kPicturePastRecord, 202,
     4},
    {"own size ends in a picture's file", OwnSizeEndsAt(kPictureAt, 220), kPicturePastRecord, 202,
     4},
    {"own size ends before a Boolean", OwnSizeEndsAt(kPictureAt, 234), kValuePastRecord, 234, 4},
    {"unknown class code", Set(kFrameAt + 9, 0x07), kClassCode, kFrameAt + 9, 5},
    {"opcode outside the frame's table", Set(kFrameAt + 10, 0x04), kUnknownOpcode, kFrameAt + 10,
     5},
    {"0x0A in an option button", Set(169, 0x0A), kUnknownOpcode, 169, 5},
    {"opcode below the one before", Set(114, 0x03), kOpcodeOrder, 114, 5},
    {"opcode twice", Set(119, 0x19), kOpcodeOrder, 119, 5},
    {"NUL inside a name", Set(kFormNameAt, 0x00), kNameNul, kFormNameAt, 6},
    {"name without its NUL", Set(kFormNameAt + 1, 'x'), kNameNul, kFormNameAt + 1, 6},
    {"NUL inside a text", Set(kFormTextAt + 2, 0x00), kTextNul, kFormTextAt + 2, 6},
    {"text without its NUL", Set(kFormTextAt + 4, 'x'), kTextNul, kFormTextAt + 4, 6},
    {"picture L is not B + 8", Set(202, 19), kPictureLength, 202, 7},
    {"picture tag", Set(207, 0x75), kPictureTag, 206, 7},
    {"file without BM", Set(kPictureFileAt + 1, 'N'), kBitmapSignature, kPictureFileAt, 7},
    {"file stating another size", Set(kPictureFileAt + 2, 11), kBitmapSize, kPictureFileAt + 2, 7},
    {"Index differs from the array index", Set(158, 2), kIndexMismatch, 157, 8},
    {"array element of another name", Set(kLastOptionAt + 9, 'Q'), kArrayMismatch, kLastOptionAt,
     8},
    {"array element of another control id", Set(kLastOptionAt + 4, 2), kArrayMismatch,
     kLastOptionAt, 8},
    {"form with control id 1", Set(kFormAt + 4, 1), kControlId, kFormAt + 4, 9},
    {"control with control id 0", Set(kOptionAt + 4, 0), kControlId, kOptionAt + 4, 9},
    {"control id above the highest", Set(kPictureAt + 4, 4), kControlId, kPictureAt + 4, 9},
    {"highest control id too low", Set(4, 2), kControlId, kPictureAt + 4, 9},
    {"first record a frame", Set(kFormAt + 9, 0x03), kFormRecord, kFormAt + 9, 9},
    {"form inside the form", Set(kFrameAt + 9, 0x0D), kFormRecord, kFrameAt + 9, 9},
    {"form with the array flag", Set(kFormAt + 3, 0x80), kFormRecord, kFormAt, 9},
    {"marker 05", Set(139, 0x05), kMarker, 139, 10},
    {"marker 00", Set(173, 0x00), kMarker, 173, 10},
    {"end of form among the frame's children", Set(238, 0x04), kEndOfForm, 238, 10},
    {"end of form with the form's children open", Set(256, 0x04), kEndOfForm, 256, 10},
    {"02 after the form", Set(257, 0x02), kUnmatchedMarker, 257, 10},
    {"03 after the form", Set(257, 0x03), kUnmatchedMarker, 257, 10},
};

class DamagedStream : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedStream, IsRefusedWithItsRuleAndOffset) {
  const Damage& damage = GetParam();
  Bytes bytes = SmallStream();
  damage.apply(bytes);
  // The length passed is that of the damaged buffer, so a refusal comes from the damage and not
  // from a wrong length argument.
  auto result = ReadStream(bytes, bytes.size());
  ASSERT_TRUE(std::holds_alternative<StreamError>(result)) << "read without complaint";
  const auto& error = std::get<StreamError>(result);
  EXPECT_EQ(error.rule, damage.rule) << FormatStreamError(error);
  EXPECT_EQ(error.offset, damage.offset) << FormatStreamError(error);
  // Ties the table's number to the reader's own mapping, which CoversAllTenRules relies on when it
  // counts the table alone.
  EXPECT_EQ(ConsistencyRule(error.rule), damage.consistencyRule);
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedStream, ::testing::ValuesIn(kDamages), [](const auto& info) {
  std::string name = info.param.name;
  // GoogleTest takes only letters, digits and underscores in these names and needs them unique, so
  // two rows must not differ in punctuation alone.
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

TEST(DamagedStreamTable, CoversAllTenRules) {
  std::set<int> rules;
  for (const auto& damage : kDamages)
    rules.insert(damage.consistencyRule);
  EXPECT_EQ(rules.size(), 10u);
}

TEST(DamagedStreamLength, LongerThanTheBytesGivenIsRefusedBeforeAnyRead) {
  Bytes bytes = SmallStream();
  // Claims one byte more than the buffer holds. Only the rule is checked, not the offset.
  auto result = ReadStream(bytes, bytes.size() + 1);
  ASSERT_TRUE(std::holds_alternative<StreamError>(result));
  EXPECT_EQ(std::get<StreamError>(result).rule, kStreamLength);
}

TEST(DamagedStreamLength, ShorterThanTheBytesGivenReadsOnlyThatMany) {
  Bytes bytes = SmallStream();
  // The total size still says 169 while this length allows 257 - 89 = 168, so the size field is
  // reported and not the end marker.
  auto result = ReadStream(bytes, bytes.size() - 1);  // the final 04 lies outside
  ASSERT_TRUE(std::holds_alternative<StreamError>(result));
  EXPECT_EQ(std::get<StreamError>(result).rule, kStreamLength);
  EXPECT_EQ(std::get<StreamError>(result).offset, kTotalSizeAt);
}

}  // namespace
}  // namespace forms::stream::testing
