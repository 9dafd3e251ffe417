#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "bytes/Guid.h"

namespace forms::stream {

// The class codes of the controls that a window definition holds.
enum class ClassCode : std::uint8_t {
  kFrame = 0x03,
  kOptionButton = 0x06,
  kForm = 0x0D,
  kPicture = 0x18,
};

// Decoded property values, one type per stored encoding.
struct Text {
  std::string bytes;  // Windows-1251, without the NUL
  friend bool operator==(const Text&, const Text&) = default;
};
struct Colour {
  std::uint32_t bgr;  // 0x00BBGGRR
  friend bool operator==(const Colour&, const Colour&) = default;
};
struct Value32 {
  std::uint32_t value;
  friend bool operator==(const Value32&, const Value32&) = default;
};
struct Int16 {
  std::int16_t value;
  friend bool operator==(const Int16&, const Int16&) = default;
};
struct Byte {
  std::uint8_t value;
  friend bool operator==(const Byte&, const Byte&) = default;
};
struct BoolByte {
  bool value;
  friend bool operator==(const BoolByte&, const BoolByte&) = default;
};
struct Rect16 {  // twips, relative to the containing control
  std::int16_t left, top, width, height;
  friend bool operator==(const Rect16&, const Rect16&) = default;
};
struct ClientRect {  // twips
  std::int32_t left, top, width, height;
  friend bool operator==(const ClientRect&, const ClientRect&) = default;
};
// One complete bitmap file. A reader sets `offset` to the file's first byte inside the stream
// and `file` to those bytes (borrowed from the stream); a writer takes `file` alone.
struct Picture {
  std::size_t offset = 0;
  std::span<const std::uint8_t> file;
  friend bool operator==(const Picture& a, const Picture& b) {
    return a.file.size() == b.file.size() &&
           std::equal(a.file.begin(), a.file.end(), b.file.begin());
  }
};

using Value =
    std::variant<Text, Colour, Value32, Int16, Byte, BoolByte, Rect16, ClientRect, Picture>;

struct Property {
  std::uint8_t opcode;
  Value value;
  friend bool operator==(const Property&, const Property&) = default;
};

struct Record {
  std::optional<std::size_t> parent;  // index into FormTree::records; none for the form
  std::string name;
  std::uint8_t controlId = 0;
  std::optional<std::int16_t> arrayIndex;
  ClassCode classCode = ClassCode::kForm;
  std::vector<Property> properties;  // in stored order
  friend bool operator==(const Record&, const Record&) = default;
};

struct StreamHeader {
  std::uint8_t highestControlId = 0;
  Guid formId;
  Guid secondId;
  Guid formClassId;
  friend bool operator==(const StreamHeader&, const StreamHeader&) = default;
};

// The form and its controls in stream order: the form first, each record after its parent.
struct FormTree {
  StreamHeader header;
  std::vector<Record> records;
  friend bool operator==(const FormTree&, const FormTree&) = default;
};

}  // namespace forms::stream
