#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "FormTree.h"

namespace forms::stream {

// How a property's value is stored; the order is that of the alternatives of `Value`, so an
// encoding is also the index of the value type that holds it.
enum class Encoding : std::uint8_t {
  kText,
  kColour,
  kValue32,
  kInt16,
  kByte,
  kBoolByte,
  kRect16,
  kClientRect,
  kPicture,
};

// Bytes of a value of fixed width; 0 for the counted encodings (text, picture).
std::size_t FixedWidth(Encoding encoding);

struct PropertyInfo {
  std::uint8_t opcode;
  Encoding encoding;
  std::string_view name;
  // For the Boolean properties a record leaves out when they hold their class's default.
  std::optional<bool> defaultValue = std::nullopt;
};

struct ClassInfo {
  ClassCode code;
  std::string_view name;
  std::span<const PropertyInfo> properties;  // ascending opcode
  std::optional<std::uint8_t> indexOpcode;   // the opcode of `Index`, where the class has one
};

// The class of a stored class code, or nullptr when the code names no known class.
const ClassInfo* FindClass(std::uint8_t code);
std::span<const ClassInfo> AllClasses();

// The property of `opcode` in the class's table, or nullptr.
const PropertyInfo* FindProperty(const ClassInfo& info, std::uint8_t opcode);

}  // namespace forms::stream
