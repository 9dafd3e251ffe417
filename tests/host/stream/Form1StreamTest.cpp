// The real window definition stream of Form1, written from src/Form1.json, against the figures
// that the stream must have.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "FormSource.h"
#include "stream/StreamReader.h"
#include "stream/StreamWriter.h"

namespace forms::stream::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// File sizes of Image1 to Image7 in that order; the records run the other way, from Image7 to
// Image1.
constexpr std::size_t kPictureLengths[] = {170870, 224558, 137078, 215174, 130340, 143656, 210600};

class Form1Stream : public ::testing::Test {
 protected:
  // Loads the source and writes the stream once for the suite; the tests then share both results
  // through the static pointers and must not change them.
  static void SetUpTestSuite() {
    auto loaded = formtool::LoadFormSource(fs::path(FORMS_SOURCE_DIR) / "src/Form1.json");
    // The streamed std::get runs only when the assertion fails, so it does not throw on success.
    ASSERT_TRUE(std::holds_alternative<formtool::FormSource>(loaded))
        << std::get<std::string>(loaded);
    source_ = new formtool::FormSource(std::move(std::get<formtool::FormSource>(loaded)));
    auto written = WriteStream(source_->tree);
    ASSERT_TRUE(std::holds_alternative<Bytes>(written)) << std::get<WriteError>(written).message;
    bytes_ = new Bytes(std::move(std::get<Bytes>(written)));
  }
  static void TearDownTestSuite() {
    delete bytes_;
    delete source_;
  }

  static std::uint32_t Le32(std::size_t at) {
    const Bytes& s = *bytes_;
    // The bytes promote to int, so the top one is widened first: 0x80 shifted by 24 would
    // otherwise land in the sign bit, which is where the array flag sits.
    return s[at] | s[at + 1] << 8 | s[at + 2] << 16 | std::uint32_t{s[at + 3]} << 24;
  }
  // Copies the bytes. `at + n` must not pass the end of the stream, as the iterators are not
  // checked.
  static Bytes Slice(std::size_t at, std::size_t n) {
    return Bytes(bytes_->begin() + static_cast<std::ptrdiff_t>(at),
                 bytes_->begin() + static_cast<std::ptrdiff_t>(at + n));
  }
  // Reads the stream on the first call and keeps the tree for later ones. If the stream is
  // refused, std::get throws here; ReadsBackAsItsSource is the test that prints the reason.
  // Pictures in the tree point into bytes_.
  static const FormTree& Tree() {
    static const FormTree tree = std::get<FormTree>(ReadStream(*bytes_, bytes_->size()));
    return tree;
  }

  static inline formtool::FormSource* source_ = nullptr;
  static inline Bytes* bytes_ = nullptr;
};

TEST_F(Form1Stream, HeaderAndLengths) {
  // Stops the test on a wrong length, since the slices below index without checks.
  ASSERT_EQ(bytes_->size(), 1'233'295u);
  EXPECT_EQ(Slice(0, 5), (Bytes{0xFF, 0xCC, 49, 0, 9}));
  EXPECT_EQ(Slice(37, 16), (Bytes{0x3A, 0x4F, 0xAD, 0x33, 0x99, 0x66, 0xCF, 0x11, 0xB7, 0x0C, 0x00,
                                  0xAA, 0x00, 0x60, 0xD3, 0x93}));
  EXPECT_EQ(Slice(53, 36), Bytes(36, 0));
  // The total size leaves out the 89 bytes before it: 1,233,295 - 89.
  EXPECT_EQ(Le32(89), 1'233'206u);
  const auto& header = source_->tree.header;
  EXPECT_EQ(Slice(5, 16), Bytes(header.formId.bytes.begin(), header.formId.bytes.end()));
  EXPECT_EQ(Slice(21, 16), Bytes(header.secondId.bytes.begin(), header.secondId.bytes.end()));
  EXPECT_NE(header.formId, header.secondId);
}

TEST_F(Form1Stream, OwnSizesAndMarkersRecordByRecord) {
  struct Row {
    std::uint32_t ownSize;
    bool array;
    Bytes markers;
  };
  // A picture record is its file plus 42 bytes: Image7 has 210600 + 42 = 210642. The last two
  // picture rows, Image2 and Image1, add only 40, because each leaves out one Boolean at its
  // default, an opcode and a value byte. Two markers in a row mean that a level of children closes
  // before the next sibling or the end of the form.
  const Row kRows[] = {
      {74, false, {0x01}},
      {71, true, {0x03}},
      {71, true, {0x03}},
      {44, false, {0x01}},
      {210642, false, {0x03}},
      {143698, false, {0x03}},
      {130382, false, {0x03}},
      {215216, false, {0x03}},
      {137120, false, {0x03}},
      {224598, false, {0x03}},
      {170910, false, {0x02, 0x03}},
      {62, true, {0x03}},
      {97, true, {0x03}},
      {66, true, {0x03}},
      {70, true, {0x03}},
      {63, true, {0x02, 0x04}},
  };
  std::size_t at = 93;
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    SCOPED_TRACE("record " + std::to_string(i + 1));
    // Keeps Le32 inside the buffer if an earlier size was wrong and the walk went astray.
    ASSERT_LT(at + 4, bytes_->size());
    EXPECT_EQ(Le32(at) & 0x7FFFFFFF, kRows[i].ownSize);
    EXPECT_EQ((Le32(at) >> 31) != 0, kRows[i].array);
    // An own size counts its four size bytes but not the markers. The first record fills 93 to
    // 166, its marker is at 167 and the next record starts at 168.
    at += kRows[i].ownSize;
    EXPECT_EQ(Slice(at, kRows[i].markers.size()), kRows[i].markers);
    at += kRows[i].markers.size();
  }
  // The sizes and markers must use up the stream exactly, with nothing after the final 04.
  EXPECT_EQ(at, bytes_->size());
}

TEST_F(Form1Stream, Frame1RecordByteForByte) {
  // Skips the form and two option buttons, each with its one marker, and gives 312.
  const std::size_t frameAt = 93 + 74 + 1 + 71 + 1 + 71 + 1;
  // The size 0x2C is 44 and runs through the FF terminator; the closing 01 is the marker that
  // opens the frame's children.
  const Bytes kFrame1 = {
      0x2C, 0x00, 0x00, 0x00, 0x02, 0x06, 0x00, 0x46, 0x72, 0x61, 0x6D, 0x65, 0x31, 0x00,
      0x03, 0x01, 0x07, 0x00, 0xCA, 0xE0, 0xF0, 0xF2, 0xE8, 0xED, 0xFB, 0x00,  // Caption "Картины"
      0x03, 0xE0, 0xE0, 0xE0, 0x00,                                            // BackColor
      0x05, 0xD8, 0x09, 0x78, 0x00, 0x34, 0x14, 0x54, 0x12,                    // 2520 120 5172 4692
      0x12, 0x05, 0x00, 0xFF,                                                  // TabIndex 5, end
      0x01};
  EXPECT_EQ(Slice(frameAt, kFrame1.size()), kFrame1);
}

TEST_F(Form1Stream, HeadsOfOption1Element6AndOfImage7sPicture) {
  const std::size_t optionAt = 93 + 74 + 1;
  // Size 71 with the array flag in the top byte, control id 1, array index 6, then the name with
  // its length and NUL.
  EXPECT_EQ(Slice(optionAt, 17), (Bytes{0x47, 0x00, 0x00, 0x80, 0x01, 0x06, 0x00, 0x07, 0x00, 'O',
                                        'p', 't', 'i', 'o', 'n', '1', 0x00}));
  EXPECT_EQ((*bytes_)[optionAt + 17], 0x06);
  const std::size_t image7At = optionAt + 71 + 1 + 71 + 1 + 44 + 1;
  // Steps over the picture's head: own size, control id, name length, the six letters of the name,
  // its NUL and the class code.
  const std::size_t entryAt = image7At + 4 + 1 + 2 + 6 + 1 + 1;
  // The outer length 0x336B0 is 210608, the file's 210600 plus 8 for the tag and the inner length
  // 0x336A8. The file follows at once with BM.
  EXPECT_EQ(Slice(entryAt, 15), (Bytes{0x02, 0xB0, 0x36, 0x03, 0x00, 0x6C, 0x74, 0x00, 0x00, 0xA8,
                                       0x36, 0x03, 0x00, 0x42, 0x4D}));
}

TEST_F(Form1Stream, ReadsBackAsItsSource) {
  auto result = ReadStream(*bytes_, bytes_->size());
  ASSERT_TRUE(std::holds_alternative<FormTree>(result))
      << FormatStreamError(std::get<StreamError>(result));
  EXPECT_EQ(std::get<FormTree>(result), source_->tree);
}

// Returns null when the record does not store the property, which is how a value left at its
// default shows up. The pointer goes into `record` and is valid only as long as that is.
const Property* Find(const Record& record, std::uint8_t opcode) {
  for (const auto& property : record.properties)
    if (property.opcode == opcode) return &property;
  return nullptr;
}

TEST_F(Form1Stream, CaptionsWithFfReadWhole) {
  struct Row {
    std::size_t record;
    std::size_t length;
  };
  // These captions hold 0xFF, the same byte that ends a property list, so the reader has to go by
  // the text's count and not look for the terminator.
  for (Row row : {Row{11, 19}, Row{12, 54}, Row{13, 23}}) {
    const auto& caption = std::get<Text>(Find(Tree().records[row.record], 0x01)->value).bytes;
    EXPECT_EQ(caption.size(), row.length);
    EXPECT_NE(caption.find('\xFF'), std::string::npos);
  }
}

TEST_F(Form1Stream, OpcodeThreeAndDefaultsFollowTheClass) {
  const auto& records = Tree().records;
  // Opcode 0x03 is a colour in a form, frame or option button but a rectangle in a picture, so an
  // opcode can only be decoded together with the class.
  EXPECT_TRUE(std::holds_alternative<Colour>(Find(records[0], 0x03)->value));
  EXPECT_TRUE(std::holds_alternative<Colour>(Find(records[3], 0x03)->value));
  EXPECT_TRUE(std::holds_alternative<Colour>(Find(records[15], 0x03)->value));
  const auto& image2 = records[9];
  EXPECT_EQ(std::get<Rect16>(Find(image2, 0x03)->value), (Rect16{-120, 240, 6600, 4860}));
  EXPECT_EQ(Find(image2, 0x0A), nullptr);       // Stretch left at its default, False
  EXPECT_EQ(Find(records[10], 0x08), nullptr);  // Image1: Visible left at its default, True
  EXPECT_EQ(std::get<BoolByte>(Find(records[10], 0x0A)->value), BoolByte{true});
  const auto& option0 = records[15];
  EXPECT_EQ(option0.arrayIndex, 0);
  // Index and TabIndex are stored even when they are 0, unlike the Booleans above.
  EXPECT_EQ(std::get<Int16>(Find(option0, 0x02)->value), Int16{0});
  EXPECT_EQ(std::get<Int16>(Find(option0, 0x12)->value), Int16{0});
}

TEST_F(Form1Stream, PicturesHoldingMarkerBytesAreBorrowedWhole) {
  const std::size_t kRecordOfImage[] = {10, 9, 8, 7, 6, 5, 4};  // Image1 .. Image7
  for (std::size_t i = 0; i < 7; ++i) {
    const auto& picture = std::get<Picture>(Find(Tree().records[kRecordOfImage[i]], 0x02)->value);
    EXPECT_EQ(picture.file.size(), kPictureLengths[i]);
    // The same address, not just equal bytes: the reader must point into the stream and not copy
    // the file.
    EXPECT_EQ(picture.file.data(), bytes_->data() + picture.offset);
    // Shows that the files really contain the terminator and all four marker values, so scanning
    // for them instead of using the lengths would break.
    for (std::uint8_t markerLike : {0xFF, 0x01, 0x02, 0x03, 0x04})
      EXPECT_NE(std::find(picture.file.begin(), picture.file.end(), markerLike),
                picture.file.end());
  }
}

}  // namespace
}  // namespace forms::stream::testing
