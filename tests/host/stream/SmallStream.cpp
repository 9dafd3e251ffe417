/*
 * Builds one small form twice by hand, as raw stream bytes and as the record tree those bytes
 * stand for. The two must be changed together, along with the offsets in SmallStream.h and the
 * sizes inside the bytes, because nothing here computes one from another. Put16 and Put32 then let
 * tests overwrite fields of such a stream.
 */
#include "SmallStream.h"

#include "bytes/Guid.h"

namespace forms::stream::testing {
namespace {

// These identifiers and kSmallBitmap are set up at run time, so SmallStream() and SmallTree() must
// not be called from another file's global initializers.
const Guid kFormId = *Guid::Parse("00112233-4455-6677-8899-AABBCCDDEEFF");
const Guid kSecondId = *Guid::Parse("FFEEDDCC-BBAA-9988-7766-554433221100");
const Guid kFormClassId = *Guid::Parse("33AD4F3A-6699-11CF-B70C-00AA0060D393");

void Append(std::vector<std::uint8_t>& bytes, std::initializer_list<std::uint8_t> more) {
  bytes.insert(bytes.end(), more);
}

void AppendGuid(std::vector<std::uint8_t>& bytes, const Guid& id) {
  bytes.insert(bytes.end(), id.bytes.begin(), id.bytes.end());
}

}  // namespace

// Just enough of a bitmap for the reader's checks: the letters BM and a stated size of 10, its
// real length. The rest holds terminator and marker values on purpose to tempt a reader that scans
// for them.
const std::vector<std::uint8_t> kSmallBitmap = {0x42, 0x4D, 0x0A, 0x00, 0x00,
                                                0x00, 0xFF, 0x01, 0x02, 0x04};

std::vector<std::uint8_t> SmallStream() {
  std::vector<std::uint8_t> s;
  Append(s, {0xFF, 0xCC, 0x31, 0x00, 0x03});
  AppendGuid(s, kFormId);
  AppendGuid(s, kSecondId);
  AppendGuid(s, kFormClassId);
  // The header fields end at 53, so this adds the 36 zero bytes of the reserved block.
  s.resize(89, 0);
  Append(s, {169, 0, 0, 0});                                      // 89: total size
  // 46 covers 93 to 138, its own four bytes and the terminator included; the marker at 139 lies
  // outside.
  Append(s, {46, 0, 0, 0, 0x00, 1, 0, 'F', 0, 0x0D});             // 93: form F
  Append(s, {0x01, 2, 0, 'a', 0xFF, 0});                          // 103: Caption "a\xFF"
  Append(s, {0x03, 0x00, 0xC0, 0xC0, 0x00});                      // 109: BackColor
  Append(s, {0x19, 0x01, 0x00, 0x42, 0x00});                      // 114: property 0x19
  Append(s, {0x35, 48, 0, 0, 0, 0x50, 1, 0, 0,                    // 119: client rectangle
             0x48, 0x1E, 0, 0, 0xD8, 0x12, 0, 0});                //
  Append(s, {0x46, 3, 0xFF, 0x01});                               // 136: StartUpPosition, end, 01
  // 0x80 is the array flag in the top byte of the size, so an array index follows the control id.
  Append(s, {33, 0, 0, 0x80, 0x01, 1, 0, 1, 0, 'O', 0, 6});       // 140: O(1)
  Append(s, {0x01, 1, 0, 'o', 0, 0x02, 1, 0});                    // 152: Caption, Index
  Append(s, {0x05, 0, 0, 0xF4, 0xFF, 24, 0, 36, 0});              // 160: rectangle 0 -12 24 36
  Append(s, {0x12, 0, 0, 0xFF, 0x03});                            // 169: TabIndex, end, 03
  Append(s, {16, 0, 0, 0, 0x02, 1, 0, 'R', 0, 0x03});             // 174: frame R
  Append(s, {0x03, 0xE0, 0xE0, 0xE0, 0x00, 0xFF, 0x01});          // 184: BackColor, end, 01
  Append(s, {47, 0, 0, 0, 0x03, 1, 0, 'P', 0, 0x18});             // 191: picture P
  // L is 18: four bytes of tag, four of B and the ten of the file.
  Append(s, {0x02, 18, 0, 0, 0, 0x6C, 0x74, 0, 0, 10, 0, 0, 0});  // 201: Picture, L, tag, B
  s.insert(s.end(), kSmallBitmap.begin(), kSmallBitmap.end());    // 214: the file
  Append(s, {0x03, 12, 0, 24, 0, 0x30, 0, 0x3C, 0});              // 224: rectangle 12 24 48 60
  // The first FF is the value True of Stretch, the second ends the record. 02 closes the frame's
  // children and 03 leads to the next sibling.
  Append(s, {0x08, 0x00, 0x0A, 0xFF, 0xFF, 0x02, 0x03});          // 233: Visible, Stretch, end
  // Shares its name and control id 1 with O(1), as elements of one array must; only the index
  // differs.
  Append(s, {16, 0, 0, 0x80, 0x01, 0, 0, 1, 0, 'O', 0, 6});       // 240: O(0)
  Append(s, {0x02, 0, 0, 0xFF, 0x02, 0x04});                      // 252: Index, end, 02 04
  return s;
}

FormTree SmallTree() {
  FormTree tree;
  tree.header = {3, kFormId, kSecondId, kFormClassId};
  // Records stand in stream order. The first field is the parent: none for F, 0 for the records
  // directly inside it and 2 for P inside the frame. The fourth is the array index, absent outside
  // arrays.
  tree.records = {
      {std::nullopt,
       "F",
       0,
       std::nullopt,
       ClassCode::kForm,
       {{0x01, Text{"a\xFF"}},
        {0x03, Colour{0x00C0C000}},
        {0x19, Value32{0x00420001}},
        {0x35, ClientRect{48, 336, 7752, 4824}},
        {0x46, Byte{3}}}},
      {0,
       "O",
       1,
       1,
       ClassCode::kOptionButton,
       {{0x01, Text{"o"}}, {0x02, Int16{1}}, {0x05, Rect16{0, -12, 24, 36}}, {0x12, Int16{0}}}},
      {0, "R", 2, std::nullopt, ClassCode::kFrame, {{0x03, Colour{0x00E0E0E0}}}},
      {2,
       "P",
       3,
       std::nullopt,
       ClassCode::kPicture,
       {{0x02, Picture{small::kPictureFileAt, kSmallBitmap}},
        {0x03, Rect16{12, 24, 48, 60}},
        {0x08, BoolByte{false}},
        {0x0A, BoolByte{true}}}},
      {0, "O", 1, 0, ClassCode::kOptionButton, {{0x02, Int16{0}}}},
  };
  return tree;
}

// Overwrites in place and never grows the buffer, so both bytes must already exist.
void Put16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<std::uint8_t>(value);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  // The low half goes first, and each cast keeps 16 bits: 0x80000006 is stored as 06 00 00 80.
  Put16(bytes, at, static_cast<std::uint16_t>(value));
  Put16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace forms::stream::testing
