/*
 * Checks how a JSON form source becomes a record tree, and how its text turns into Windows-1251.
 * The form tests build a one-button source with SourceWithCaption and look either at the stored
 * caption or at the error string that ParseFormSource returns instead of a source. The Cp1251
 * tests call the converters directly, with malformed UTF-8 and with the code page's bytes.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include "Cp1251.h"
#include "FormSource.h"

namespace forms::formtool {
namespace {

// A form holding one option button whose caption (already quoted JSON) is `caption`.
std::string SourceWithCaption(const std::string& caption, const std::string& extra = "") {
  // `caption` goes in as raw JSON, so callers bring their own quotes, and a bare 7 gives a number.
  // `extra` lands in the same properties object and must start with a comma. The button has array
  // index 2, which is why errors name it Option1(2).
  return R"({"formId": "00112233-4455-6677-8899-AABBCCDDEEFF",
    "secondId": "FFEEDDCC-BBAA-9988-7766-554433221100",
    "formClassId": "33AD4F3A-6699-11CF-B70C-00AA0060D393",
    "form": {"name": "Form1", "controlId": 0, "class": "form", "properties": {},
      "children": [{"name": "Option1", "controlId": 1, "class": "option button",
        "arrayIndex": 2, "properties": {"Caption": )" +
         caption + extra + "}}]}}";
}

TEST(FormSource, CaptionsBecomeWindows1251) {
  auto result = ParseFormSource(SourceWithCaption(R"("Парадная лестница «№ 1» €")"), ".");
  ASSERT_TRUE(std::holds_alternative<FormSource>(result)) << std::get<std::string>(result);
  const auto& tree = std::get<FormSource>(result).tree;
  // The source states no highest id; it has to come from the records, here the button's 1.
  EXPECT_EQ(tree.header.highestControlId, 1);
  EXPECT_EQ(
      std::get<stream::Text>(tree.records[1].properties[0].value).bytes,
      "\xCF\xE0\xF0\xE0\xE4\xED\xE0\xFF \xEB\xE5\xF1\xF2\xED\xE8\xF6\xE0 \xAB\xB9 1\xBB \x88");
}

TEST(FormSource, CharacterOutsideTheCodePageIsRefusedByRecordPropertyAndCharacter) {
  struct Row {
    const char* caption;
    const char* character;
    const char* codePoint;
  };
  // The code point is written with at least four hex digits, as in U+03A9, and with five for the
  // emoji, which lies beyond U+FFFF.
  for (Row row : {Row{R"("Зал ẞ")", "ẞ", "U+1E9E"}, Row{R"("Ω")", "Ω", "U+03A9"},
                  Row{R"("я😀")", "😀", "U+1F600"}}) {
    SCOPED_TRACE(row.caption);
    auto result = ParseFormSource(SourceWithCaption(row.caption), ".");
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    const auto& message = std::get<std::string>(result);
    EXPECT_NE(message.find("Option1(2)"), std::string::npos) << message;
    EXPECT_NE(message.find("Caption"), std::string::npos) << message;
    EXPECT_NE(message.find(row.character), std::string::npos) << message;
    EXPECT_NE(message.find(row.codePoint), std::string::npos) << message;
  }
}

TEST(FormSource, MistakesNameTheRecordAndProperty) {
  struct Row {
    std::string source;
    const char* names;
  };
  // In turn: a property refused for an option button, a number above the 16-bit limit of 32767, a
  // bare number as a colour, a rectangle with one side only, and a number as caption.
  const Row kRows[] = {
      {SourceWithCaption(R"("a")", R"(, "Visible": false)"), "Visible"},
      {SourceWithCaption(R"("a")", R"(, "Index": 40000)"), "Index"},
      {SourceWithCaption(R"("a")", R"(, "BackColor": 12)"), "BackColor"},
      {SourceWithCaption(R"("a")", R"(, "Rectangle": {"Left": 0})"), "Rectangle"},
      {SourceWithCaption("7"), "Caption"},
  };
  for (const auto& row : kRows) {
    auto result = ParseFormSource(row.source, ".");
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << row.names;
    const auto& message = std::get<std::string>(result);
    EXPECT_NE(message.find("Option1(2)"), std::string::npos) << message;
    EXPECT_NE(message.find(row.names), std::string::npos) << message;
  }
}

TEST(Cp1251, BrokenUtf8IsRefusedAtItsByte) {
  // In turn: a sequence cut short, an overlong form of a slash, an encoded surrogate, a five-byte
  // lead and a lone continuation byte. Each follows a valid 'a', so the fault is at byte 1.
  for (std::string text :
       {"a\xC3", "a\xC0\xAF", "a\xED\xA0\x80", "a\xF8\x88\x80\x80\x80", "a\x80"}) {
    auto result = Utf8ToCp1251(text);
    ASSERT_TRUE(std::holds_alternative<Unmappable>(result));
    EXPECT_EQ(std::get<Unmappable>(result).at, 1u);
    // Zero tells malformed input apart from a real character that the code page lacks.
    EXPECT_EQ(std::get<Unmappable>(result).codePoint, 0u);
  }
}

// Every byte of the code page against the C library's own conversion, both ways.
TEST(Cp1251, AgreesWithTheCLibraryOnEveryByte) {
  iconv_t decode = iconv_open("UTF-8", "CP1251");
  ASSERT_NE(decode, reinterpret_cast<iconv_t>(-1));
  for (int byte = 1; byte < 256; ++byte) {
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    // iconv moves the pointers it is given, so it gets copies; outPtr then marks the end of the
    // result.
    char* inPtr = in;
    char* outPtr = out;
    std::size_t inLeft = 1, outLeft = sizeof out;
    bool known = iconv(decode, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
    std::string expected(out, outPtr);
    std::string mine = Cp1251ToUtf8(std::string(1, in[0]));
    SCOPED_TRACE(byte);
    if (!known) {
      EXPECT_EQ(mine, "\xEF\xBF\xBD");  // U+FFFD for the unassigned 0x98
      // 0x98 stands for no character, so there is nothing to convert back.
      continue;
    }
    EXPECT_EQ(mine, expected);
    auto back = Utf8ToCp1251(expected);
    ASSERT_TRUE(std::holds_alternative<std::string>(back));
    EXPECT_EQ(std::get<std::string>(back), std::string(1, in[0]));
  }
  iconv_close(decode);
}

}  // namespace
}  // namespace forms::formtool
