/*
 * Turns a FormTree into the bytes of a window definition stream, or refuses it with an error that
 * names the record at fault. StreamWriter first builds the lists of children from the parent
 * indices, then writes the header and the records depth first into one buffer. The total size and
 * each record's own size come before the data they count, so zeros hold their places until the
 * data is out. Checks that mirror the reader's run along the way, and a step that refuses returns
 * false, which ends the run and drops the partial output.
 */
#include "StreamWriter.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>

#include "ControlArrays.h"
#include "PropertyTable.h"
#include "StreamLayout.h"
#include "bytes/Hex.h"

namespace forms::stream {
namespace {

constexpr std::size_t kMaxCount = std::numeric_limits<std::uint16_t>::max();

bool HoldsNul(const std::string& text) {
  return text.find('\0') != std::string::npos;
}

bool IsBitmapFile(std::span<const std::uint8_t> file) {
  if (file.size() < layout::kBitmapSizeAt + 4) return false;
  if (!std::equal(file.begin(), file.begin() + 2, layout::kBitmapType)) return false;
  return layout::Le32(file, layout::kBitmapSizeAt) == file.size();
}

// `value` must already be known to have the entry's encoding: std::get throws if a property with a
// default holds anything but a BoolByte. WriteProperties checks the kind first.
bool IsDefault(const PropertyInfo& info, const Value& value) {
  return info.defaultValue && std::get<BoolByte>(value).value == *info.defaultValue;
}

class StreamWriter {
 public:
  explicit StreamWriter(const FormTree& tree) : tree_(tree) {}

  WriteResult Run() {
    // The order is fixed: WriteRecords walks the lists that LinkChildren makes, and the total is
    // known only at the end. A step returns false only by way of Refuse, so error_ is set whenever
    // this condition fails.
    if (LinkChildren() && WriteHeader() && WriteRecords() && PatchTotalSize())
      return std::move(out_);
    return std::move(*error_);
  }

 private:
  bool LinkChildren();
  bool WriteHeader();
  bool WriteRecords();
  bool WriteRecord(std::size_t index);
  bool WriteHead(std::size_t index, const ClassInfo& info);
  bool WriteProperties(std::size_t index, const ClassInfo& info);
  bool WriteValue(std::size_t index, const PropertyInfo& info, const Value& value);
  bool WriteText(std::size_t index, const PropertyInfo& info, const Text& text);
  bool WritePicture(std::size_t index, const Picture& picture);
  bool CheckArray(std::size_t index, const ClassInfo& info);
  bool PatchTotalSize();
  bool Refuse(std::size_t index, std::string message);

  void Put8(std::uint8_t value) { out_.push_back(value); }
  void Put16(std::uint16_t value) { PutLittle(value, 2); }
  void Put32(std::uint32_t value) { PutLittle(value, 4); }
  // Low byte first: 911 goes out as 8F 03 in two bytes.
  void PutLittle(std::uint32_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i)
      out_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  void PutBytes(std::span<const std::uint8_t> bytes) {
    out_.insert(out_.end(), bytes.begin(), bytes.end());
  }
  void PutFixed(const Colour& v) { Put32(v.bgr); }
  void PutFixed(const Value32& v) { Put32(v.value); }
  // The cast keeps the bit pattern: -120 becomes 0xFF88 and is stored as 88 FF.
  void PutFixed(const Int16& v) { Put16(static_cast<std::uint16_t>(v.value)); }
  void PutFixed(const Byte& v) { Put8(v.value); }
  void PutFixed(const BoolByte& v) { Put8(v.value ? 0xFF : 0x00); }
  void PutFixed(const Rect16& v) {
    for (std::int16_t part : {v.left, v.top, v.width, v.height})
      Put16(static_cast<std::uint16_t>(part));
  }
  void PutFixed(const ClientRect& v) {
    for (std::int32_t part : {v.left, v.top, v.width, v.height})
      Put32(static_cast<std::uint32_t>(part));
  }
  // std::visit needs an overload for every alternative of Value, so these two exist although
  // WriteValue turns texts and pictures aside before it gets there.
  void PutFixed(const Text&) {}     // counted: WriteText
  void PutFixed(const Picture&) {}  // counted: WritePicture
  void PutText(const std::string& text) {
    Put16(static_cast<std::uint16_t>(text.size()));
    out_.insert(out_.end(), text.begin(), text.end());
    Put8(0);
  }
  // The four bytes at `at` must already be in the buffer; Put32(0) reserves them.
  void Patch32(std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i)
      out_[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  }

  const FormTree& tree_;
  std::vector<std::vector<std::size_t>> children_;
  std::vector<std::uint8_t> out_;
  std::optional<WriteError> error_;
  ControlArrays arrays_;
};

// For element 2 of an array named A, standing as record 3, the message starts with "record 3
// (A(2)): ". With kNoRecord the error concerns the tree or stream as a whole, and the message
// stays as given. The result is false so that a caller can return it directly.
bool StreamWriter::Refuse(std::size_t index, std::string message) {
  if (index != WriteError::kNoRecord) {
    const Record& record = tree_.records[index];
    std::string where = "record " + std::to_string(index) + " (" + record.name;
    if (record.arrayIndex) {  // appended piecewise: the cross compiler's -O3 misjudges a + chain
      where += '(';
      where += std::to_string(*record.arrayIndex);
      where += ')';
    }
    message = where + "): " + message;
  }
  error_ = WriteError{index, std::move(message)};
  return false;
}

// Every record but the form names a parent that comes before it; the form names none.
bool StreamWriter::LinkChildren() {
  const auto& records = tree_.records;
  if (records.empty()) return Refuse(WriteError::kNoRecord, "the tree holds no record");
  children_.resize(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    auto parent = records[i].parent;
    if (i == 0 && parent) return Refuse(i, "the form's record has a parent");
    if (i == 0) continue;
    if (!parent) return Refuse(i, "only the form's record may lack a parent");
    // A parent that comes first rules out cycles and gives every record a path up to the form, so
    // the walk in WriteRecords reaches each one exactly once.
    if (*parent >= i)
      return Refuse(i,
                    "its parent, record " + std::to_string(*parent) + ", does not come before it");
    children_[*parent].push_back(i);
  }
  return true;
}

bool StreamWriter::WriteHeader() {
  const auto& header = tree_.header;
  PutBytes(layout::kSignature);
  Put16(layout::kCountedHeaderLength);
  Put8(header.highestControlId);
  for (const Guid* id : {&header.formId, &header.secondId, &header.formClassId})
    PutBytes(id->bytes);
  out_.resize(out_.size() + layout::kReservedBlock, 0);
  Put32(0);  // the total size, known once the records are out
  return true;
}

// Depth first: each record, then 01 and its children with 03 between them and 02 after the
// last; 04 after the form.
bool StreamWriter::WriteRecords() {
  // One record on the path from the form to the record last written, with the place in its list of
  // children to go on from. Keeping the path in a vector means that deep nesting costs no call
  // depth.
  struct Level {
    std::size_t record;
    std::size_t nextChild;
  };
  if (!WriteRecord(0)) return false;
  std::vector<Level> open = {{0, 0}};
  // Records come out depth first, not by index. With A and B in the form as records 1 and 2, and C
  // in A as record 3, the output is form, 01, A, 01, C, 02, 03, B, 02, 04, and reading it back
  // makes C record 2.
  while (!open.empty()) {
    Level& level = open.back();
    const auto& kids = children_[level.record];
    if (level.nextChild == kids.size()) {
      if (!kids.empty()) Put8(layout::kLastChild);
      open.pop_back();
      continue;
    }
    Put8(level.nextChild == 0 ? layout::kHasChildren : layout::kNextSibling);
    // The step to the next child is taken before the push_back below, which may move the stack and
    // leave `level` dangling.
    std::size_t child = kids[level.nextChild++];
    if (!WriteRecord(child)) return false;
    open.push_back({child, 0});
  }
  Put8(layout::kEndOfForm);
  return true;
}

bool StreamWriter::WriteRecord(std::size_t index) {
  const Record& record = tree_.records[index];
  const ClassInfo* info = FindClass(static_cast<std::uint8_t>(record.classCode));
  if (!info)
    return Refuse(index, "class code " + Hex(static_cast<unsigned>(record.classCode), 2) +
                             " names no known class");
  std::size_t start = out_.size();
  Put32(0);  // the own size, known once the record is out
  if (!WriteHead(index, *info) || !WriteProperties(index, *info) || !CheckArray(index, *info))
    return false;
  Put8(layout::kTerminator);
  // Counts from the size field through the terminator, as the reader expects. An array element of
  // 32 bytes gets the word 0x80000020; the top bit is the array flag, so the size has to stay
  // below it.
  std::size_t ownSize = out_.size() - start;
  if (ownSize > layout::kOwnSizeMask) return Refuse(index, "the record exceeds 2^31 - 1 bytes");
  Patch32(start,
          static_cast<std::uint32_t>(ownSize) | (record.arrayIndex ? layout::kArrayFlag : 0));
  return true;
}

bool StreamWriter::WriteHead(std::size_t index, const ClassInfo& info) {
  const Record& record = tree_.records[index];
  bool isForm = index == 0;
  if ((info.code == ClassCode::kForm) != isForm)
    return Refuse(index, isForm ? "the first record is not a form" : "a form inside the form");
  if (isForm && record.arrayIndex) return Refuse(index, "the form cannot be an array element");
  std::uint8_t highest = tree_.header.highestControlId;
  if (isForm ? record.controlId != 0 : record.controlId == 0 || record.controlId > highest)
    return Refuse(index, "control id " + std::to_string(record.controlId) +
                             (isForm ? " on the form, which has 0"
                                     : " outside 1 to the highest, " + std::to_string(highest)));
  // The count has 16 bits, and a longer length would wrap in PutText: 65536 would be stored as 0.
  // A NUL inside the name would be refused by the reader.
  if (record.name.size() > kMaxCount || HoldsNul(record.name))
    return Refuse(index, "the name is longer than 65535 bytes or holds a NUL");
  Put8(record.controlId);
  if (record.arrayIndex) Put16(static_cast<std::uint16_t>(*record.arrayIndex));
  PutText(record.name);
  Put8(static_cast<std::uint8_t>(info.code));
  return true;
}

bool StreamWriter::WriteProperties(std::size_t index, const ClassInfo& info) {
  // Pointers are sorted, so the tree stays as it is while the stream gets its rising opcodes.
  // Sorting also puts repeated opcodes side by side, where one comparison with the neighbour finds
  // them.
  std::vector<const Property*> sorted;
  for (const auto& property : tree_.records[index].properties)
    sorted.push_back(&property);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Property* a, const Property* b) { return a->opcode < b->opcode; });
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const Property& property = *sorted[i];
    if (i > 0 && sorted[i - 1]->opcode == property.opcode)
      return Refuse(index, "opcode " + Hex(property.opcode, 2) + " stands twice");
    const PropertyInfo* entry = FindProperty(info, property.opcode);
    if (!entry)
      return Refuse(index, "opcode " + Hex(property.opcode, 2) + " is not a property of a " +
                               std::string(info.name));
    // Encoding values are indices into Value, so this comparison settles the type. IsDefault and
    // CheckArray rely on it when they call std::get.
    if (property.value.index() != static_cast<std::size_t>(entry->encoding))
      return Refuse(index, std::string(entry->name) + " (" + Hex(property.opcode, 2) +
                               ") holds a value of the wrong kind");
    // A picture control's Visible = true or Stretch = false leaves no bytes, so after a round trip
    // the property is absent from the record.
    if (IsDefault(*entry, property.value)) continue;
    Put8(property.opcode);
    if (!WriteValue(index, *entry, property.value)) return false;
  }
  return true;
}

bool StreamWriter::WriteValue(std::size_t index, const PropertyInfo& info, const Value& value) {
  if (const auto* text = std::get_if<Text>(&value)) return WriteText(index, info, *text);
  if (const auto* picture = std::get_if<Picture>(&value)) return WritePicture(index, *picture);
  std::visit([this](const auto& fixed) { PutFixed(fixed); }, value);
  return true;
}

bool StreamWriter::WriteText(std::size_t index, const PropertyInfo& info, const Text& text) {
  if (text.bytes.size() > kMaxCount || HoldsNul(text.bytes))
    return Refuse(index, std::string(info.name) + " is longer than 65535 bytes or holds a NUL");
  PutText(text.bytes);
  return true;
}

bool StreamWriter::WritePicture(std::size_t index, const Picture& picture) {
  if (!IsBitmapFile(picture.file))
    return Refuse(index, "Picture is not a bitmap file that begins with BM and states its length");
  // Up to this limit the addition of 8 below stays within 32 bits. The record as a whole is
  // measured again in WriteRecord.
  if (picture.file.size() > layout::kOwnSizeMask)
    return Refuse(index, "Picture exceeds 2^31 - 1 bytes");
  auto length = static_cast<std::uint32_t>(picture.file.size());
  Put32(length + layout::kPictureTagAndLength);
  PutBytes(layout::kPictureTag);
  Put32(length);
  PutBytes(picture.file);
  return true;
}

bool StreamWriter::CheckArray(std::size_t index, const ClassInfo& info) {
  const Record& record = tree_.records[index];
  if (!record.arrayIndex) return true;
  if (const Property* entry = IndexEntry(record, info);
      entry && std::get<Int16>(entry->value).value != *record.arrayIndex)
    return Refuse(index, "Index " + std::to_string(std::get<Int16>(entry->value).value) +
                             " differs from the array index");
  if (!arrays_.Admit(record))
    return Refuse(index, "differs in name, control id or class from an element of its array");
  return true;
}

bool StreamWriter::PatchTotalSize() {
  // The total counts from its own field on: a buffer of 1000 bytes gets 911. The limit leaves room
  // for the 89 bytes before that field, so the whole stream's length also fits in 32 bits, the
  // width of FormDescriptor::streamLength.
  std::size_t total = out_.size() - layout::kTotalSizeAt;
  if (total > std::numeric_limits<std::uint32_t>::max() - layout::kTotalSizeAt)
    return Refuse(WriteError::kNoRecord, "the stream exceeds 2^32 - 1 bytes");
  Patch32(layout::kTotalSizeAt, static_cast<std::uint32_t>(total));
  return true;
}

}  // namespace

WriteResult WriteStream(const FormTree& tree) {
  return StreamWriter(tree).Run();
}

}  // namespace forms::stream
