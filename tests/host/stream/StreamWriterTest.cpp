/*
 * Tests the stream writer by altering SmallTree, the tree whose written form is SmallStream.
 * Table-driven cases break one rule apiece and expect an error that names the offending record.
 * The remaining tests reorder records or entries and expect the reference bytes back, or write a
 * changed tree and read it again.
 */
#include <gtest/gtest.h>

#include <functional>

#include "SmallStream.h"
#include "stream/StreamReader.h"
#include "stream/StreamWriter.h"

namespace forms::stream::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A refused tree is reported as a non-fatal failure and yields empty bytes, so the caller goes on
// and its own comparison fails too.
Bytes Written(const FormTree& tree) {
  auto result = WriteStream(tree);
  if (auto* error = std::get_if<WriteError>(&result)) ADD_FAILURE() << error->message;
  return std::holds_alternative<Bytes>(result) ? std::get<Bytes>(result) : Bytes{};
}

// `record` is the index that WriteError has to carry, which is not necessarily the place that
// `apply` changes.
struct Refusal {
  const char* name;
  std::function<void(FormTree&)> apply;
  std::size_t record;
};

// A picture borrows its file bytes, so these need static storage: the lambda that installs them
// has returned before the writer reads them.
const Bytes kNotBitmap = {'B', 'M', 9, 0, 0, 0, 0, 0, 0, 0};  // states 9, holds 10

const Refusal kRefusals[] = {
    {"opcode outside the class's table",
     [](FormTree& t) {
       t.records[3].properties.push_back({0x05, Rect16{}});
     },
     3},
    {"value of the wrong kind for its opcode",
     [](FormTree& t) { t.records[0].properties[0].value = Int16{1}; }, 0},
    {"colour where a picture's rectangle stands",
     [](FormTree& t) { t.records[3].properties[1].value = Colour{0}; }, 3},
    {"opcode twice",
     [](FormTree& t) {
       t.records[2].properties.push_back({0x03, Colour{1}});
     },
     2},
    {"text longer than 65535",
     [](FormTree& t) { t.records[0].properties[0].value = Text{std::string(65536, 'a')}; }, 0},
    {"text holding a NUL",
     [](FormTree& t) { t.records[1].properties[0].value = Text{std::string("a\0b", 3)}; }, 1},
    {"name holding a NUL", [](FormTree& t) { t.records[2].name = std::string("R\0", 2); }, 2},
    {"parent after its child",
     [](FormTree& t) {
       // Both links change so that no cycle arises: record 2 hangs on 3 and record 3 on the form,
       // which leaves the order as the one broken rule.
       t.records[2].parent = 3;
       t.records[3].parent = 0;
     },
     2},
    {"parent is the record itself", [](FormTree& t) { t.records[1].parent = 1; }, 1},
    {"a record other than the form without parent",
     [](FormTree& t) { t.records[4].parent.reset(); }, 4},
    {"the form with a parent", [](FormTree& t) { t.records[0].parent = 0; }, 0},
    {"first record not a form", [](FormTree& t) { t.records[0].classCode = ClassCode::kFrame; }, 0},
    {"a form inside the form", [](FormTree& t) { t.records[2].classCode = ClassCode::kForm; }, 2},
    {"unknown class code",
     [](FormTree& t) { t.records[2].classCode = static_cast<ClassCode>(0x07); }, 2},
    {"form as array element", [](FormTree& t) { t.records[0].arrayIndex = 0; }, 0},
    {"form with control id 1", [](FormTree& t) { t.records[0].controlId = 1; }, 0},
    {"control with control id 0", [](FormTree& t) { t.records[2].controlId = 0; }, 2},
    {"control id above the highest", [](FormTree& t) { t.header.highestControlId = 2; }, 3},
    {"Index differs from the array index",
     [](FormTree& t) { t.records[4].properties[0].value = Int16{5}; }, 4},
    {"array element of another name", [](FormTree& t) { t.records[4].name = "Q"; }, 4},
    {"picture file stating another length",
     [](FormTree& t) {
       t.records[3].properties[0].value = Picture{0, kNotBitmap};
     },
     3},
};

class WriterRefusal : public ::testing::TestWithParam<Refusal> {};

// A fresh SmallTree is taken for each row, so no alteration carries over into the next case.
TEST_P(WriterRefusal, NamesTheRecordAndWritesNothing) {
  FormTree tree = SmallTree();
  GetParam().apply(tree);
  auto result = WriteStream(tree);
  ASSERT_TRUE(std::holds_alternative<WriteError>(result)) << "written without complaint";
  EXPECT_EQ(std::get<WriteError>(result).record, GetParam().record)
      << std::get<WriteError>(result).message;
  EXPECT_FALSE(std::get<WriteError>(result).message.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, WriterRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           // Test names may hold letters, digits and underscores, so "opcode
                           // twice" becomes "opcode_twice". Two row names that turn out equal
                           // after this would clash.
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// With no record to blame, the error carries kNoRecord in place of an index.
TEST(StreamWriter, RefusesAnEmptyTree) {
  auto result = WriteStream(FormTree{});
  ASSERT_TRUE(std::holds_alternative<WriteError>(result));
  EXPECT_EQ(std::get<WriteError>(result).record, WriteError::kNoRecord);
}

TEST(StreamWriter, LaysOutDepthFirstFromParentLinks) {
  FormTree tree = SmallTree();
  // Parents are indexes, so records may be swapped without renumbering as long as none of them is
  // a parent and both still follow their own.
  std::swap(tree.records[3], tree.records[4]);  // the picture last, still after its frame
  EXPECT_EQ(Written(tree), SmallStream());
}

TEST(StreamWriter, SortsEntriesByOpcode) {
  FormTree tree = SmallTree();
  for (auto& record : tree.records)
    std::reverse(record.properties.begin(), record.properties.end());
  EXPECT_EQ(Written(tree), SmallStream());
}

// Both entries take an opcode byte and a value byte, so dropping the two saves 2 * 2 = 4 bytes.
TEST(StreamWriter, LeavesOutVisibleAndStretchAtTheirDefaults) {
  FormTree tree = SmallTree();
  auto& picture = tree.records[3].properties;
  picture[2].value = BoolByte{true};   // Visible
  picture[3].value = BoolByte{false};  // Stretch
  Bytes bytes = Written(tree);
  EXPECT_EQ(bytes.size(), SmallStream().size() - 4);
  auto read = std::get<FormTree>(ReadStream(bytes, bytes.size()));
  EXPECT_EQ(read.records[3].properties.size(), 2u);  // Picture and rectangle
}

TEST(StreamWriter, ChildlessFormEndsWithItsOwnMarker) {
  FormTree tree = SmallTree();
  // The header keeps its highest control id although no control is left. The round trip below
  // shows that the id is an upper limit and need not be in use.
  tree.records.resize(1);
  Bytes bytes = Written(tree);
  EXPECT_EQ(bytes.back(), 0x04);
  EXPECT_EQ(bytes.size(), 93u + 46u + 1u);
  auto read = ReadStream(bytes, bytes.size());
  ASSERT_TRUE(std::holds_alternative<FormTree>(read));
  EXPECT_EQ(std::get<FormTree>(read), tree);
}

TEST(StreamWriter, RoundTripsADeeperTree) {
  FormTree tree = SmallTree();
  // A frame S inside R after P, holding a picture: R 01 P 03 S 01 P 02 02 03 O(0).
  tree.records.insert(tree.records.begin() + 4,
                      Record{2, "S", 3, std::nullopt, ClassCode::kFrame, {}});
  // The vector has to cope with inserting a copy of its own element. The copy repeats the control
  // id and name of the first picture, which writer and reader both accept.
  tree.records.insert(tree.records.begin() + 5, tree.records[3]);
  // Two records now stand in front of the old record 4, so it has moved to 6. The copied picture
  // at 5 goes under S at 4, and the moved one stays directly under the form.
  tree.records[5].parent = 4;
  tree.records[6].parent = 0;
  Bytes bytes = Written(tree);
  auto read = ReadStream(bytes, bytes.size());
  ASSERT_TRUE(std::holds_alternative<FormTree>(read))
      << FormatStreamError(std::get<StreamError>(read));
  EXPECT_EQ(std::get<FormTree>(read), tree);
}

}  // namespace
}  // namespace forms::stream::testing
