/*
 * Checks the path from the text of Version.txt to the bytes of a version resource:
 * ReadVersionSource parses the settings and WriteVersionBlock lays them out. ProgramBlock runs
 * both steps, and ReadNode parses the bytes back into a tree of Node objects that the tests
 * compare with the expected keys, values and order. The VersionSource tests feed the parser text
 * directly and check the rule and offset of each refusal, and how UTF-8 is decoded.
 */
#include "VersionBlock.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace forms::version {
namespace {

// A block of the version resource as the standard lays it out, read back independently of the
// writer: length, value length, type, key, value and children, each on a 4-byte boundary.
struct Node {
  std::size_t offset = 0, length = 0;
  // The unit of valueLength depends on type: 16-bit code units for type 1, which is text, and
  // bytes otherwise.
  std::uint16_t valueLength = 0, type = 0;
  std::u16string key;
  std::vector<std::uint8_t> value;
  std::vector<Node> children;
};

std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8;
}
std::size_t Aligned(std::size_t at) {
  // Rounds up to a multiple of four: 38 becomes 40, and 40 stays.
  return (at + 3) & ~std::size_t{3};
}

// `valueBytes` gives a block's value size from its value length and type.
Node ReadNode(const std::vector<std::uint8_t>& b, std::size_t at) {
  Node node;
  node.offset = at;
  node.length = U16(b, at);
  node.valueLength = U16(b, at + 2);
  node.type = U16(b, at + 4);
  // Skips the three 16-bit fields; the key follows and runs up to a zero code unit.
  std::size_t p = at + 6;
  for (; U16(b, p) != 0; p += 2)
    node.key += static_cast<char16_t>(U16(b, p));
  // Steps over the zero unit and then the padding. The root's key takes 32 bytes with its zero, so
  // it ends at 38 and the value starts at 40.
  p = Aligned(p + 2);
  std::size_t valueBytes = node.type == 1 ? 2u * node.valueLength : node.valueLength;
  node.value.assign(b.begin() + p, b.begin() + p + valueBytes);
  // The position is aligned again after each child, since a child's length may leave out the
  // padding that follows it. The children end where the length of this block does.
  for (p = Aligned(p + valueBytes); p < at + node.length; p = Aligned(p)) {
    node.children.push_back(ReadNode(b, p));
    p += node.children.back().length;
  }
  return node;
}

std::vector<std::uint8_t> ProgramBlock() {
  std::ifstream in(std::string(FORMS_RESOURCE_DIR) + "/Version.txt", std::ios::binary);
  std::string text(std::istreambuf_iterator<char>(in), {});
  auto read = ReadVersionSource(text);
  if (read.error) ADD_FAILURE() << FormatError("Version.txt", *read.error);
  // A source that cannot be read gives an empty block, after the failure has been recorded.
  return read.info ? WriteVersionBlock(*read.info) : std::vector<std::uint8_t>{};
}

std::u16string Text(const std::vector<std::uint8_t>& value) {
  std::u16string text;
  for (std::size_t i = 0; i + 1 < value.size(); i += 2)
    text += static_cast<char16_t>(U16(value, i));
  return text;
}

TEST(VersionBlock, ProgramBlockIs544BytesInTheStandardLayout) {
  auto block = ProgramBlock();
  // The root's header, key and value take 92 bytes, the translation branch 68 and the string
  // branch 384, padding included.
  ASSERT_EQ(block.size(), 544u);
  Node root = ReadNode(block, 0);
  EXPECT_EQ(root.length, 544u);
  EXPECT_EQ(root.key, u"VS_VERSION_INFO");
  EXPECT_EQ(root.type, 0);
  ASSERT_EQ(root.valueLength, 52);
  ASSERT_EQ(root.children.size(), 2u);
  EXPECT_EQ(root.children[0].key, u"VarFileInfo");
  EXPECT_EQ(root.children[1].key, u"StringFileInfo");
}

TEST(VersionBlock, FixedInformationHoldsTheVersionsAndKinds) {
  auto block = ProgramBlock();
  Node root = ReadNode(block, 0);
  ASSERT_EQ(root.value.size(), 52u);
  const std::uint32_t kFixed[13] = {0xFEEF04BD, 0x00010000, 0x00010000, 0, 0x00010000, 0, 0,
                                    0,          4,          1,          0, 0,          0};
  for (std::size_t i = 0; i < 13; ++i)
    EXPECT_EQ(U16(root.value, 4 * i) | std::uint32_t{U16(root.value, 4 * i + 2)} << 16, kFixed[i])
        << "field " << i;
}

TEST(VersionBlock, TranslationIsExactlyOnePair) {
  auto block = ProgramBlock();
  Node var = ReadNode(block, 0).children.at(0);
  ASSERT_EQ(var.children.size(), 1u);
  const Node& translation = var.children[0];
  EXPECT_EQ(translation.key, u"Translation");
  EXPECT_EQ(translation.type, 0);
  // Language 0x0409 and code page 1200 (0x04B0), each low byte first. The string table's key
  // spells the same pair in hex digits, so the two have to change together.
  EXPECT_EQ(translation.value, (std::vector<std::uint8_t>{0x09, 0x04, 0xB0, 0x04}));
}

TEST(VersionBlock, OneTableWithTheSixStringsInOrderAndTheirLengths) {
  auto block = ProgramBlock();
  Node strings = ReadNode(block, 0).children.at(1);
  ASSERT_EQ(strings.children.size(), 1u);
  const Node& table = strings.children[0];
  EXPECT_EQ(table.key, u"040904B0");
  const std::pair<std::u16string, std::u16string> kStrings[] = {
      {u"CompanyName", u"Зельвия"},      {u"ProductName", u"Сольвирант4"},
      {u"FileVersion", u"1.00"},         {u"ProductVersion", u"1.00"},
      {u"InternalName", u"Сольвирант4"}, {u"OriginalFilename", u"Сольвирант4.exe"},
  };
  ASSERT_EQ(table.children.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    const Node& string = table.children[i];
    SCOPED_TRACE(testing::Message() << "string " << i);
    EXPECT_EQ(string.key, kStrings[i].first);
    EXPECT_EQ(string.type, 1);
    EXPECT_EQ(string.valueLength, kStrings[i].second.size() + 1);  // code units with the NUL
    // Text keeps the terminating zero, so the expected string needs one too.
    EXPECT_EQ(Text(string.value), kStrings[i].second + u'\0');
    EXPECT_EQ(string.offset % 4, 0u);
  }
}

// Every setting but the strings.
const std::string kGood =
    "file-version 1.0.0.0\nproduct-version 1.0.0.0\nfile-flags-mask 0\nfile-flags 0\n"
    "file-os 4\nfile-type 1\nfile-subtype 0\ntranslation 0x0409 1200\n";

TEST(VersionSource, BadSourcesAreRefusedWithTheRuleAndPlace) {
  struct Case {
    std::string text;
    SourceRule rule;
    std::size_t offset;
  };
  // A bad value is reported where it starts: 8 is the length of "file-os ". An unknown or repeated
  // key is reported at the start of its line, and a missing setting at the end of the text. 70000
  // and 0x10409 do not fit in 16 bits. The three UTF-8 rows are a sequence cut short, an overlong
  // form of a slash, and an encoded surrogate.
  const Case kCases[] = {
      {kGood + "colour red\n", SourceRule::kUnknownKey, kGood.size()},
      {kGood + "file-os 5\n", SourceRule::kRepeated, kGood.size()},
      {"file-os four\n" + kGood, SourceRule::kNumber, 8},
      {"file-version 1.0.0\n", SourceRule::kVersion, 13},
      {"file-version 1.0.0.70000\n", SourceRule::kVersion, 13},
      {"translation 0x10409 1200\n", SourceRule::kNumber, 12},
      {kGood + "string Name \xD0\n", SourceRule::kUtf8, kGood.size() + 12},
      {kGood + "string Name \xC0\xAF\n", SourceRule::kUtf8, kGood.size() + 12},
      {kGood + "string Name \xED\xA0\x80\n", SourceRule::kUtf8, kGood.size() + 12},
      {"file-os 4\n", SourceRule::kMissing, 10},
  };
  for (const Case& c : kCases) {
    auto read = ReadVersionSource(c.text);
    ASSERT_TRUE(read.error) << c.text;
    EXPECT_EQ(read.error->rule, c.rule) << c.text;
    EXPECT_EQ(read.error->offset, c.offset) << c.text;
  }
}

TEST(VersionSource, DecodesUtf8BeyondTheBasicPlaneAsSurrogatePairs) {
  // The four bytes encode U+1F600, which takes two 16-bit units. The value is the rest of the
  // line, so the space before "ok" is kept.
  auto read = ReadVersionSource(kGood + "string Note \xF0\x9F\x98\x80 ok\n");
  ASSERT_TRUE(read.info);
  ASSERT_EQ(read.info->strings.size(), 1u);
  EXPECT_EQ(read.info->strings[0].second, u"\U0001F600 ok");
}

}  // namespace
}  // namespace forms::version
