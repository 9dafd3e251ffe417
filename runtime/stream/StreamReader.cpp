/*
 * Parses a window definition stream into a FormTree, or stops at the first rule it breaks.
 * StreamParser reads the header, then the form's record, then one nesting marker after another
 * with the records they announce, until the end-of-form marker. Each record is read through a
 * reader of its own, limited to the record's stated size, whose failure is then carried over to
 * the main reader. Failures are kept in the readers rather than thrown, so a helper's empty result
 * means nothing until Ok has been asked.
 */
#include "StreamReader.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "ControlArrays.h"
#include "PropertyTable.h"
#include "StreamLayout.h"
#include "bytes/ByteReader.h"
#include "bytes/Hex.h"

namespace forms::stream {
namespace {

using Reader = ByteReader<StreamRule>;
using enum StreamRule;

std::string Needs(std::uint64_t n, std::size_t remain) {
  return "needs " + std::to_string(n) + " bytes, " + std::to_string(remain) + " remain";
}

// A length read from the field at `fieldAt` is held against what remains before it is used, and
// a shortfall is reported at that field.
bool Fits(Reader& in, std::size_t fieldAt, std::uint64_t n, StreamRule rule) {
  if (!in.Ok()) return false;
  if (n <= in.Remaining()) return true;
  in.FailAt(fieldAt, rule, Needs(n, in.Remaining()));
  return false;
}

// Takes over a part reader's failure into `whole`; true when the part has none.
bool Adopt(Reader& whole, const Reader& part) {
  // The part's offsets already count from the start of the stream, because ReadRecord gives it an
  // origin, so they go over unchanged.
  if (part.Ok()) return true;
  whole.FailAt(part.Error()->offset, part.Error()->rule, part.Error()->detail);
  return false;
}

// A 16-bit count, that many bytes with no NUL among them, then a NUL.
std::string ReadCounted(Reader& in, StreamRule pastRule, StreamRule nulRule) {
  // "Frame" is stored as 05 00 46 72 61 6D 65 00. An empty text still has its NUL, 00 00 00, which
  // is why one more than the count has to fit.
  std::size_t at = in.Offset();
  std::uint16_t count = in.U16LE(pastRule);
  if (!Fits(in, at, std::uint64_t{count} + 1, pastRule)) return {};
  auto bytes = in.Span(count, pastRule);
  auto nul = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
  if (nul != bytes.end()) {
    in.FailAt(at + 2 + (nul - bytes.begin()), nulRule,
              "NUL inside a text of " + std::to_string(count) + " bytes");
    return {};
  }
  if (std::size_t nulAt = in.Offset(); in.U8(pastRule) != 0) {
    in.FailAt(nulAt, nulRule, "no NUL after " + std::to_string(count) + " bytes");
    return {};
  }
  return std::string(bytes.begin(), bytes.end());
}

// The bitmap file of a picture value: it begins with BM and states its own length.
bool CheckBitmap(Reader& in, std::size_t fileAt, std::span<const std::uint8_t> file) {
  // The length tests come before the reads they guard: `equal` needs two bytes and Le32 needs six.
  // A file of five bytes that starts with BM therefore fails for want of a size field.
  if (file.size() < 2 || !std::equal(file.begin(), file.begin() + 2, layout::kBitmapType)) {
    in.FailAt(fileAt, kBitmapSignature, "file of " + std::to_string(file.size()) + " bytes");
    return false;
  }
  std::size_t sizeAt = layout::kBitmapSizeAt;
  if (file.size() < sizeAt + 4) {
    in.FailAt(fileAt + sizeAt, kBitmapSize,
              "file of " + std::to_string(file.size()) + " bytes has no size field");
    return false;
  }
  if (std::uint32_t stated = layout::Le32(file, sizeAt); stated != file.size()) {
    in.FailAt(fileAt + sizeAt, kBitmapSize,
              "states " + std::to_string(stated) + ", holds " + std::to_string(file.size()));
    return false;
  }
  return true;
}

// Reads a length L, the tag, the file's length B and the file. L counts all that follows it, so a
// file of 1000 bytes has B = 1000 and L = 1008 and takes 1012 bytes in the record. The returned
// span points into the stream's own bytes and so outlives the record's reader.
Picture ReadPicture(Reader& in) {
  std::size_t at = in.Offset();
  std::uint32_t rest = in.U32LE(kPicturePastRecord);
  if (!Fits(in, at, rest, kPicturePastRecord)) return {};
  std::size_t tagAt = in.Offset();
  if (in.U32LE(kPicturePastRecord) != layout::kPictureTagValue) {
    in.FailAt(tagAt, kPictureTag, "");
    return {};
  }
  std::uint32_t fileLength = in.U32LE(kPicturePastRecord);
  // Added in 64 bits, since a B near 2^32 would wrap in 32 and could match a small L. An L below 8
  // cannot get past this test, because B + 8 is at least 8.
  if (std::uint64_t{fileLength} + layout::kPictureTagAndLength != rest) {
    in.FailAt(at, kPictureLength,
              "L = " + std::to_string(rest) + ", B = " + std::to_string(fileLength));
    return {};
  }
  std::size_t fileAt = in.Offset();
  auto file = in.Span(fileLength, kPicturePastRecord);
  if (!in.Ok() || !CheckBitmap(in, fileAt, file)) return {};
  return Picture{fileAt, file};
}

// A value of fixed width; its bytes have been found to fit.
Value ReadFixed(Reader& in, Encoding encoding) {
  auto rule = kValuePastRecord;
  switch (encoding) {
    case Encoding::kColour:
      return Colour{in.U32LE(rule)};
    case Encoding::kValue32:
      return Value32{in.U32LE(rule)};
    case Encoding::kInt16:
      return Int16{in.I16LE(rule)};
    case Encoding::kByte:
      return Byte{in.U8(rule)};
    case Encoding::kBoolByte:
      return BoolByte{in.U8(rule) != 0};
    case Encoding::kRect16:
      // The braces matter: list initialisation evaluates its reads from left to right, so left,
      // top, width and height take the stored order. The arguments of a function call carry no
      // such promise.
      return Rect16{in.I16LE(rule), in.I16LE(rule), in.I16LE(rule), in.I16LE(rule)};
    case Encoding::kClientRect:
      return ClientRect{in.I32LE(rule), in.I32LE(rule), in.I32LE(rule), in.I32LE(rule)};
    default:
      return Byte{};  // the counted encodings are read by ReadValue
  }
}

Value ReadValue(Reader& in, Encoding encoding) {
  if (encoding == Encoding::kText) return Text{ReadCounted(in, kTextPastRecord, kTextNul)};
  if (encoding == Encoding::kPicture) return ReadPicture(in);
  // The result is not needed: a shortfall stays in the reader, and ReadProperties drops the value
  // when the reader is no longer Ok.
  Fits(in, in.Offset(), FixedWidth(encoding), kValuePastRecord);
  return ReadFixed(in, encoding);
}

class StreamParser {
 public:
  explicit StreamParser(std::span<const std::uint8_t> stream) : in_(stream) {}

  StreamResult Run() {
    // Every step that returns false has left its failure in in_, so the error is there to take.
    // The tree is moved out, so a parser runs once.
    if (ReadHeader() && ReadTree()) return std::move(tree_);
    return *in_.Error();
  }

 private:
  bool ReadHeader();
  bool ReadTree();
  bool ReadRecord(std::optional<std::size_t> parent);
  void ReadBody(Reader& body, Record& record, std::size_t start);
  const ClassInfo* ReadHead(Reader& body, Record& record);
  void ReadProperties(Reader& body, Record& record, const ClassInfo& info);
  void CheckArray(Reader& body, const Record& record, const ClassInfo& info, std::size_t start);
  bool ReadMarkerAfter(std::size_t& current, bool& ended);
  bool ReadChild(std::size_t parent, std::size_t& current);
  bool CheckEnd();

  Reader in_;
  FormTree tree_;
  ControlArrays arrays_;
  std::size_t indexAt_ = 0;  // where the current record's Index entry stands
};

// Two bytes of signature, two of count, 49 counted and 36 reserved put the total size at offset
// 89.
bool StreamParser::ReadHeader() {
  auto signature = in_.Span(2, kSignature);
  if (in_.Ok() && !std::equal(signature.begin(), signature.end(), layout::kSignature))
    in_.FailAt(0, kSignature, "");
  std::uint16_t counted = in_.U16LE(kHeaderLength);
  if (in_.Ok() && counted != layout::kCountedHeaderLength)
    in_.FailAt(2, kHeaderLength, "counted " + std::to_string(counted));
  auto& header = tree_.header;
  header.highestControlId = in_.U8(kHeaderLength);
  for (Guid* id : {&header.formId, &header.secondId, &header.formClassId}) {
    auto bytes = in_.Span(16, kHeaderLength);
    if (in_.Ok()) std::copy(bytes.begin(), bytes.end(), id->bytes.begin());
  }
  in_.Skip(layout::kReservedBlock, kStreamLength);
  std::uint32_t total = in_.U32LE(kStreamLength);
  // The total counts its own four bytes: a stream of 300 bytes states 211, and 207 remain once the
  // field is read. A total below 4 wraps to a huge 64-bit number, which no remainder equals.
  if (in_.Ok() && in_.Remaining() != std::uint64_t{total} - 4)
    in_.FailAt(layout::kTotalSizeAt, kStreamLength,
               "total size " + std::to_string(total) + " in a stream of " +
                   std::to_string(in_.Offset() + in_.Remaining()) + " bytes");
  return in_.Ok();
}

// `current` is the record that the next marker applies to. A form with controls A and B is stored
// as form, 01, A, 03, B, 02, 04: 01 and 03 move `current` to A and then B, 02 takes it back to the
// form, and 04 ends the loop there. Each turn uses up at least the marker's byte, so the loop ends
// with the stream at the latest.
bool StreamParser::ReadTree() {
  if (!ReadRecord(std::nullopt)) return false;
  std::size_t current = 0;
  bool ended = false;
  while (!ended)
    if (!ReadMarkerAfter(current, ended)) return false;
  return CheckEnd();
}

// One nesting marker applied to `current`; 01 and 03 read the record they announce.
bool StreamParser::ReadMarkerAfter(std::size_t& current, bool& ended) {
  std::size_t at = in_.Offset();
  std::uint8_t marker = in_.U8(kRecordPastStream);
  if (!in_.Ok()) return false;
  // A copy, not a reference: ReadChild appends to the records, which may move them all.
  auto parent = tree_.records[current].parent;
  if ((marker == layout::kNextSibling || marker == layout::kLastChild) && !parent) {
    in_.FailAt(at, kUnmatchedMarker, "marker " + Hex(marker, 2) + " after the form");
    return false;
  }
  switch (marker) {
    case layout::kHasChildren:
      return ReadChild(current, current);
    case layout::kNextSibling:
      return ReadChild(*parent, current);
    case layout::kLastChild:
      current = *parent;
      return true;
    case layout::kEndOfForm:
      if (parent)
        in_.FailAt(at, kEndOfForm, "inside the children of record " + std::to_string(*parent));
      ended = true;
      return in_.Ok();
    default:
      in_.FailAt(at, kMarker, "marker " + Hex(marker, 2));
      return false;
  }
}

// Reads a record of `parent`, which becomes the current record.
bool StreamParser::ReadChild(std::size_t parent, std::size_t& current) {
  if (!ReadRecord(parent)) return false;
  current = tree_.records.size() - 1;
  return true;
}

bool StreamParser::CheckEnd() {
  if (in_.AtEnd()) return true;
  // ReadHeader has matched the total size with the stream's length, so bytes left over here mean
  // that the total counts too many, and the error points at that field.
  in_.FailAt(layout::kTotalSizeAt, kTotalSize,
             std::to_string(in_.Remaining()) + " bytes after the end-of-form marker at " +
                 std::to_string(in_.Offset() - 1));
  return false;
}

bool StreamParser::ReadRecord(std::optional<std::size_t> parent) {
  std::size_t start = in_.Offset();
  std::uint32_t word = in_.U32LE(kRecordPastStream);
  std::uint32_t ownSize = word & layout::kOwnSizeMask;
  if (!in_.Ok()) return false;
  // The own size includes its four-byte field; a smaller value would make the subtraction below
  // wrap.
  if (ownSize < 4) {
    in_.FailAt(start, kOwnSize, "own size " + std::to_string(ownSize) + " within its own field");
    return false;
  }
  if (ownSize - 4 > in_.Remaining()) {
    in_.FailAt(start, kRecordPastStream, Needs(ownSize, in_.Remaining() + 4));
    return false;
  }
  if (tree_.records.empty() && (word & layout::kArrayFlag)) {
    in_.FailAt(start, kFormRecord, "the form's record has the array flag");
    return false;
  }
  // With the word 0x80000020 the record is an array element of 32 bytes, and `body` covers the 28
  // after the size field. A wrong length inside the record is thus caught at the record's end, not
  // in the next one.
  Reader body(in_.Span(ownSize - 4, kRecordPastStream), start + 4);
  Record record;
  record.parent = parent;
  // Zero is a placeholder that tells ReadHead to expect an index in the record.
  if (word & layout::kArrayFlag) record.arrayIndex = 0;
  ReadBody(body, record, start);
  if (!Adopt(in_, body)) return false;
  // The record joins the tree only once its body is read, so ReadHead and the flag test above can
  // know the form by the tree still being empty.
  tree_.records.push_back(std::move(record));
  return true;
}

void StreamParser::ReadBody(Reader& body, Record& record, std::size_t start) {
  const ClassInfo* info = ReadHead(body, record);
  if (!info) return;
  ReadProperties(body, record, *info);
  CheckArray(body, record, *info, start);
}

// Control id, array index, name and class code; the class, or nullptr on failure.
const ClassInfo* StreamParser::ReadHead(Reader& body, Record& record) {
  bool isForm = tree_.records.empty();
  std::size_t idAt = body.Offset();
  record.controlId = body.U8(kHeadPastRecord);
  std::uint8_t highest = tree_.header.highestControlId;
  if (body.Ok() &&
      (isForm ? record.controlId != 0 : record.controlId == 0 || record.controlId > highest))
    body.FailAt(idAt, kControlId,
                "control id " + std::to_string(record.controlId) +
                    (isForm ? " on the form" : ", highest " + std::to_string(highest)));
  if (record.arrayIndex) record.arrayIndex = body.I16LE(kHeadPastRecord);
  record.name = ReadCounted(body, kHeadPastRecord, kNameNul);
  std::size_t classAt = body.Offset();
  std::uint8_t code = body.U8(kHeadPastRecord);
  if (!body.Ok()) return nullptr;
  const ClassInfo* info = FindClass(code);
  if (!info) {
    body.FailAt(classAt, kClassCode, "class code " + Hex(code, 2));
  } else if ((info->code == ClassCode::kForm) != isForm) {
    body.FailAt(
        classAt, kFormRecord,
        isForm ? "first record of class " + std::string(info->name) : "a form inside the form");
  }
  if (!body.Ok()) return nullptr;
  record.classCode = info->code;
  return info;
}

void StreamParser::ReadProperties(Reader& body, Record& record, const ClassInfo& info) {
  // An int, so that -1 lies below every opcode; comparing with <= refuses a repeated opcode as
  // well as a falling one.
  int previous = -1;
  while (body.Ok()) {
    std::size_t at = body.Offset();
    if (body.AtEnd()) return body.FailAt(at, kOwnSize, "no terminator before the record's end");
    std::uint8_t opcode = body.U8(kOwnSize);
    if (opcode == layout::kTerminator) {
      if (!body.AtEnd())
        body.FailAt(at, kOwnSize, std::to_string(body.Remaining()) + " bytes after the terminator");
      return;
    }
    const PropertyInfo* property = FindProperty(info, opcode);
    if (!property)
      return body.FailAt(at, kUnknownOpcode, Hex(opcode, 2) + " in a " + std::string(info.name));
    if (opcode <= previous)
      return body.FailAt(at, kOpcodeOrder, Hex(opcode, 2) + " after " + Hex(previous, 2));
    previous = opcode;
    // An empty indexOpcode equals no opcode, so only a class with an Index property gets here.
    if (opcode == info.indexOpcode) indexAt_ = at;
    Value value = ReadValue(body, property->encoding);
    if (body.Ok()) record.properties.push_back({opcode, std::move(value)});
  }
}

void StreamParser::CheckArray(Reader& body, const Record& record, const ClassInfo& info,
                              std::size_t start) {
  if (!body.Ok() || !record.arrayIndex) return;
  // A stored Index has to repeat the index from the record's head. Without that entry the head's
  // index stands alone.
  if (const Property* index = IndexEntry(record, info)) {
    std::int16_t stored = std::get<Int16>(index->value).value;
    if (stored != *record.arrayIndex)
      return body.FailAt(indexAt_, kIndexMismatch,
                         "Index " + std::to_string(stored) + ", array index " +
                             std::to_string(*record.arrayIndex));
  }
  if (!arrays_.Admit(record))
    body.FailAt(start, kArrayMismatch,
                "element " + std::to_string(*record.arrayIndex) + " of " + record.name);
}

}  // namespace

StreamResult ReadStream(std::span<const std::uint8_t> bytes, std::size_t length) {
  // A span's `first` must not be asked for more bytes than the span has.
  if (length > bytes.size())
    return StreamError{bytes.size(), kStreamLength,
                       "stream length " + std::to_string(length) + ", " +
                           std::to_string(bytes.size()) + " bytes given"};
  return StreamParser(bytes.first(length)).Run();
}

}  // namespace forms::stream
