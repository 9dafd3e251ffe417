/*
 * Holds the constant tables that tell the stream's reader and writer which properties a control
 * class has and how each value is stored. A caller turns a stored class code into a ClassInfo with
 * FindClass and hands that to FindProperty, because the same opcode can mean different things in
 * different classes. The encoding found there gives both the value's width, through FixedWidth,
 * and the index of its alternative in Value. The tables are built at compile time, so pointers
 * into them stay valid for the whole run.
 */
#include "PropertyTable.h"

#include <array>
#include <type_traits>
#include <variant>

namespace forms::stream {
namespace {

using enum Encoding;

constexpr std::array kFormProperties = {
    PropertyInfo{0x01, kText, "Caption"},
    PropertyInfo{0x03, kColour, "BackColor"},
    PropertyInfo{0x19, kValue32, "Property0x19"},
    PropertyInfo{0x23, kValue32, "Property0x23"},
    PropertyInfo{0x24, kText, "LinkTopic"},
    PropertyInfo{0x35, kClientRect, "ClientRectangle"},
    PropertyInfo{0x46, kByte, "StartUpPosition"},
};

constexpr std::array kOptionButtonProperties = {
    PropertyInfo{0x01, kText, "Caption"},     PropertyInfo{0x02, kInt16, "Index"},
    PropertyInfo{0x03, kColour, "BackColor"}, PropertyInfo{0x05, kRect16, "Rectangle"},
    PropertyInfo{0x12, kInt16, "TabIndex"},
};

constexpr std::array kFrameProperties = {
    PropertyInfo{0x01, kText, "Caption"},
    PropertyInfo{0x03, kColour, "BackColor"},
    PropertyInfo{0x05, kRect16, "Rectangle"},
    PropertyInfo{0x12, kInt16, "TabIndex"},
};

// Opcode 0x03 is the rectangle here, not a colour as in the other classes.
constexpr std::array kPictureProperties = {
    PropertyInfo{0x02, kPicture, "Picture"},
    PropertyInfo{0x03, kRect16, "Rectangle"},
    PropertyInfo{0x08, kBoolByte, "Visible", true},
    PropertyInfo{0x0A, kBoolByte, "Stretch", false},
};

// Only the option button names an opcode for Index; in the picture control the same 0x02 is the
// picture itself.
constexpr std::array kClasses = {
    ClassInfo{ClassCode::kFrame, "frame", kFrameProperties, std::nullopt},
    ClassInfo{ClassCode::kOptionButton, "option button", kOptionButtonProperties, 0x02},
    ClassInfo{ClassCode::kForm, "form", kFormProperties, std::nullopt},
    ClassInfo{ClassCode::kPicture, "picture control", kPictureProperties, std::nullopt},
};

// Widths in the order of Encoding; the counted encodings have none.
constexpr std::array<std::size_t, 9> kWidths = {0, 4, 4, 2, 1, 1, 8, 16, 0};
// These assertions pin the count and the first and last encodings; the order of those between is
// kept by hand in Encoding, Value and kWidths.
static_assert(std::variant_size_v<Value> == kWidths.size());
static_assert(
    std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(kPicture), Value>, Picture>);
static_assert(
    std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(kText), Value>, Text>);

}  // namespace

std::size_t FixedWidth(Encoding encoding) {
  return kWidths[static_cast<std::size_t>(encoding)];
}

const ClassInfo* FindClass(std::uint8_t code) {
  for (const auto& info : kClasses)
    if (static_cast<std::uint8_t>(info.code) == code) return &info;
  return nullptr;
}

std::span<const ClassInfo> AllClasses() {
  return kClasses;
}

const PropertyInfo* FindProperty(const ClassInfo& info, std::uint8_t opcode) {
  for (const auto& property : info.properties)
    if (property.opcode == opcode) return &property;
  return nullptr;
}

}  // namespace forms::stream
