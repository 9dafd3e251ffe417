/*
 * Prints a form tree as readable text: the header first, then the records in stream order with
 * their properties. Classes and properties are named through the stream tables, and std::visit
 * picks the formatting that fits each value's type.
 */
#include "TreeDump.h"

#include <cstdio>
#include <string>

#include "Cp1251.h"
#include "FieldNames.h"
#include "stream/PropertyTable.h"
#include "stream/StreamLayout.h"

namespace forms::formtool {
namespace {

using namespace forms::stream;

// The digit count is a minimum width: Hex(0x1F, 4) gives "0x001F", while a larger value prints in
// full.
std::string Hex(std::uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", digits, static_cast<unsigned>(value));
  return text;
}

template <class Rect>
std::string Fields(const Rect& rect, const std::array<std::string_view, 4>& names) {
  // Widening to long lets one template serve both the 16-bit and the 32-bit rectangle.
  const std::array<long, 4> values = {rect.left, rect.top, rect.width, rect.height};
  std::string text;
  for (std::size_t i = 0; i < 4; ++i)
    text += (i ? " " : "") + std::string(names[i]) + "=" + std::to_string(values[i]);
  return text;
}

// std::visit needs a call for every alternative of the value, so a new value type needs an
// overload here.
struct ValueText {
  std::string operator()(const Text& v) const { return "\"" + Cp1251ToUtf8(v.bytes) + "\""; }
  std::string operator()(const Colour& v) const { return Hex(v.bgr, 8); }
  std::string operator()(const Value32& v) const { return Hex(v.value, 8); }
  std::string operator()(const Int16& v) const { return std::to_string(v.value); }
  std::string operator()(const Byte& v) const { return std::to_string(v.value); }
  std::string operator()(const BoolByte& v) const { return v.value ? "True" : "False"; }
  std::string operator()(const Rect16& v) const { return Fields(v, kRectFields); }
  std::string operator()(const ClientRect& v) const { return Fields(v, kClientRectFields); }
  std::string operator()(const Picture& v) const {
    return "file at " + Hex(static_cast<std::uint32_t>(v.offset), 6) + ", " +
           std::to_string(v.file.size()) + " bytes";
  }
};

void DumpRecord(std::ostream& out, const FormTree& tree, std::size_t index) {
  const Record& record = tree.records[index];
  // May be null for an unknown class. The record is still printed, with "?" for its property
  // names.
  const ClassInfo* info = FindClass(static_cast<std::uint8_t>(record.classCode));
  out << "record " << index << ": " << record.name;
  if (record.arrayIndex) out << "(" << *record.arrayIndex << ")";
  // Without the conversion to int the stream would print the 8-bit id as a character.
  out << ", id " << int{record.controlId} << ", " << (info ? info->name : "unknown class")
      << ", parent " << (record.parent ? std::to_string(*record.parent) : "none") << "\n";
  for (const auto& property : record.properties) {
    const PropertyInfo* entry = info ? FindProperty(*info, property.opcode) : nullptr;
    out << "  " << Hex(property.opcode, 2) << " " << (entry ? entry->name : "?") << " "
        << std::visit(ValueText{}, property.value) << "\n";
  }
}

}  // namespace

void DumpTree(std::ostream& out, const FormTree& tree, std::size_t length) {
  const auto& header = tree.header;
  // The subtraction is unsigned, so length must be at least kTotalSizeAt.
  out << "stream length " << length << ", total size " << length - layout::kTotalSizeAt << "\n"
      << "highest control id " << int{header.highestControlId} << "\n"
      << "form id " << header.formId.ToString() << "\n"
      << "second id " << header.secondId.ToString() << "\n"
      << "form class id " << header.formClassId.ToString() << "\n";
  for (std::size_t i = 0; i < tree.records.size(); ++i)
    DumpRecord(out, tree, i);
}

}  // namespace forms::formtool
