/*
 * Turns a JSON form description into a form tree, checking every value on the way. Parsing walks
 * the records recursively, looks up class and property names in the stream tables, and lets each
 * property's encoding choose how its JSON value is read. Helpers report a problem by throwing
 * SourceError with the place in front, and ParseFormSource turns that, or an error of the JSON
 * library, into the string alternative of the result. Picture bytes are kept beside the tree, so
 * the two must travel together.
 */
#include "FormSource.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "Cp1251.h"
#include "FieldNames.h"
#include "stream/PropertyTable.h"

namespace forms::formtool {
namespace {

using nlohmann::json;
using namespace forms::stream;

// Thrown inside the parser only; LoadFormSource turns it into its message.
struct SourceError {
  std::string message;
};

// Never returns, so callers may use a value right after the check, and functions may end with this
// call instead of a return.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw SourceError{where + ": " + what};
}

std::optional<std::int64_t> Integer(const json& value) {
  // The unsigned test has to come first, because is_number_integer is also true for unsigned
  // numbers. A value above the int64 maximum would otherwise turn negative. Fractions such as 3.0
  // are not integers here and give nullopt.
  if (value.is_number_unsigned()) {
    auto number = value.get<std::uint64_t>();
    if (number > std::uint64_t{std::numeric_limits<std::int64_t>::max()}) return std::nullopt;
    return static_cast<std::int64_t>(number);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  return std::nullopt;
}

// Both bounds are inclusive. Callers narrow the result with a cast, which keeps the value because
// the bounds passed are those of the target type.
std::int64_t IntegerIn(const json& value, std::int64_t low, std::int64_t high,
                       const std::string& where) {
  auto number = Integer(value);
  if (!number || *number < low || *number > high)
    Fail(where, "expected a whole number from " + std::to_string(low) + " to " +
                    std::to_string(high) + ", found " + value.dump());
  return *number;
}

// The reference points into the JSON document and is valid only as long as that document is.
const json& Member(const json& object, const char* key, const std::string& where) {
  if (!object.is_object() || !object.contains(key))
    Fail(where, std::string("lacks \"") + key + "\"");
  return object.at(key);
}

std::uint32_t Hex32(const json& value, const std::string& where) {
  std::string text = value.is_string() ? value.get<std::string>() : "";
  // The shape is checked before stoul, which by itself would accept signs, leading blanks and
  // trailing characters. Eight digits always fit 32 bits: "0x0000FF80" gives 0xFF80.
  bool shaped = text.size() == 10 && text.starts_with("0x") &&
                text.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos;
  if (!shaped) Fail(where, "expected a string \"0x\" and 8 hex digits, found " + value.dump());
  return static_cast<std::uint32_t>(std::stoul(text.substr(2), nullptr, 16));
}

Guid GuidOf(const json& value, const std::string& where) {
  auto guid = value.is_string() ? Guid::Parse(value.get<std::string>()) : std::nullopt;
  if (!guid) Fail(where, "expected an identifier such as 33AD4F3A-6699-11CF-B70C-00AA0060D393");
  return *guid;
}

// The byte position in the messages counts from the start of this text, not of the source file.
std::string Cp1251Text(const json& value, const std::string& where) {
  if (!value.is_string()) Fail(where, "expected a text, found " + value.dump());
  auto converted = Utf8ToCp1251(value.get<std::string>());
  if (const auto* bad = std::get_if<Unmappable>(&converted)) {
    if (bad->codePoint == 0) Fail(where, "broken UTF-8 at byte " + std::to_string(bad->at));
    Fail(where, "the character \"" + bad->character + "\" (" + CodePointName(bad->codePoint) +
                    ") at byte " + std::to_string(bad->at) + " has no Windows-1251 byte");
  }
  return std::get<std::string>(converted);
}

template <class Rect, class Field>
Rect Rectangle(const json& value, const std::array<std::string_view, 4>& names,
               const std::string& where) {
  // Four members in all, together with the four lookups below, mean that no extra or misspelt name
  // can slip through.
  if (!value.is_object() || value.size() != 4)
    Fail(where, "expected an object of exactly " + std::string(names[0]) + ", " +
                    std::string(names[1]) + ", " + std::string(names[2]) + ", " +
                    std::string(names[3]));
  std::array<Field, 4> fields{};
  for (std::size_t i = 0; i < 4; ++i) {
    std::string key(names[i]);
    // The limits follow the field type, so a Rect16 takes -32768 to 32767 and a ClientRect the
    // whole 32-bit range.
    fields[i] = static_cast<Field>(IntegerIn(Member(value, key.c_str(), where),
                                             std::numeric_limits<Field>::min(),
                                             std::numeric_limits<Field>::max(), where + "." + key));
  }
  return Rect{fields[0], fields[1], fields[2], fields[3]};
}

// Holds the result while the recursion fills it. Parse moves that result out, so a parser serves
// for one call.
class SourceParser {
 public:
  explicit SourceParser(std::filesystem::path pictureFolder) : folder_(std::move(pictureFolder)) {}

  FormSource Parse(const json& root) {
    auto& header = source_.tree.header;
    header.formId = GuidOf(Member(root, "formId", "source"), "formId");
    header.secondId = GuidOf(Member(root, "secondId", "source"), "secondId");
    header.formClassId = GuidOf(Member(root, "formClassId", "source"), "formClassId");
    // The form has no parent and is parsed first, which makes it record 0.
    ParseRecord(Member(root, "form", "source"), std::nullopt);
    // Needs the complete record list, so it must follow ParseRecord.
    for (const auto& record : source_.tree.records)
      header.highestControlId = std::max(header.highestControlId, record.controlId);
    return std::move(source_);
  }

 private:
  void ParseRecord(const json& object, std::optional<std::size_t> parent);
  Record ParseHead(const json& object, const std::string& where);
  Value ParseValue(const json& value, Encoding encoding, const std::string& where);
  Picture ReadPicture(const json& value, const std::string& where);

  std::filesystem::path folder_;
  FormSource source_;
};

std::string Label(const Record& record) {
  return record.arrayIndex ? record.name + "(" + std::to_string(*record.arrayIndex) + ")"
                           : record.name;
}

const ClassInfo& ClassNamed(const json& value, const std::string& where) {
  std::string name = value.is_string() ? value.get<std::string>() : "";
  for (const auto& info : AllClasses())
    if (info.name == name) return info;
  Fail(where, "unknown class " + value.dump());
}

const PropertyInfo& PropertyNamed(const ClassInfo& info, const std::string& name,
                                  const std::string& where) {
  for (const auto& property : info.properties)
    if (property.name == name) return property;
  Fail(where, "a " + std::string(info.name) + " has no property \"" + name + "\"");
}

Record SourceParser::ParseHead(const json& object, const std::string& where) {
  // Unknown keys are refused, so a misspelt optional key such as "arrayindex" is reported instead
  // of being silently dropped.
  static const std::array<std::string, 6> kKeys = {"name",       "controlId",  "class",
                                                   "arrayIndex", "properties", "children"};
  if (!object.is_object()) Fail(where, "expected a record object");
  for (const auto& [key, value] : object.items())
    if (std::find(kKeys.begin(), kKeys.end(), key) == kKeys.end())
      Fail(where, "unknown key \"" + key + "\"");
  const json& name = Member(object, "name", where);
  std::string text = name.is_string() ? name.get<std::string>() : "";
  bool ascii = !text.empty() &&
               std::all_of(text.begin(), text.end(), [](char c) { return c > 0x20 && c < 0x7F; });
  if (!ascii) Fail(where, "expected a name of printable ASCII, found " + name.dump());
  Record record;
  record.name = text;
  record.controlId = static_cast<std::uint8_t>(
      IntegerIn(Member(object, "controlId", where), 0, 255, where + ".controlId"));
  record.classCode = ClassNamed(Member(object, "class", where), where + ".class").code;
  if (object.contains("arrayIndex"))
    record.arrayIndex = static_cast<std::int16_t>(
        IntegerIn(object.at("arrayIndex"), -32768, 32767, where + ".arrayIndex"));
  return record;
}

// Appends one record and then its children. Until the head is parsed, messages call it by its
// number; after that by its label, such as Option(2).
void SourceParser::ParseRecord(const json& object, std::optional<std::size_t> parent) {
  std::string where = "record " + std::to_string(source_.tree.records.size());
  Record record = ParseHead(object, where);
  record.parent = parent;
  where = Label(record);
  // Dereferenced without a check: the code was taken from AllClasses by ClassNamed, so FindClass
  // must know every class listed there.
  const ClassInfo& info = *FindClass(static_cast<std::uint8_t>(record.classCode));
  const json& properties = Member(object, "properties", where);
  if (!properties.is_object()) Fail(where, "expected \"properties\" to be an object");
  for (const auto& [name, value] : properties.items()) {
    const PropertyInfo& property = PropertyNamed(info, name, where);
    record.properties.push_back(
        {property.opcode, ParseValue(value, property.encoding, where + ": " + name)});
  }
  // A JSON object keeps no order; a record's entries stand in ascending opcode.
  std::sort(record.properties.begin(), record.properties.end(),
            [](const Property& a, const Property& b) { return a.opcode < b.opcode; });
  // The record goes in before its children, which gives depth-first order and a parent index
  // always lower than the child's. The index is passed on, not a reference, because the vector may
  // reallocate as children are added.
  std::size_t index = source_.tree.records.size();
  source_.tree.records.push_back(std::move(record));
  if (!object.contains("children")) return;
  const json& children = object.at("children");
  if (!children.is_array()) Fail(where, "expected \"children\" to be an array");
  for (const auto& child : children)
    ParseRecord(child, index);
}

// The encoding comes from the property table, not from the JSON, so a value of the wrong JSON type
// is an error rather than a guess.
Value SourceParser::ParseValue(const json& value, Encoding encoding, const std::string& where) {
  switch (encoding) {
    case Encoding::kText:
      return Text{Cp1251Text(value, where)};
    case Encoding::kColour:
      return Colour{Hex32(value, where)};
    case Encoding::kValue32:
      return Value32{Hex32(value, where)};
    case Encoding::kInt16:
      return Int16{static_cast<std::int16_t>(IntegerIn(value, -32768, 32767, where))};
    case Encoding::kByte:
      return Byte{static_cast<std::uint8_t>(IntegerIn(value, 0, 255, where))};
    case Encoding::kBoolByte:
      if (!value.is_boolean()) Fail(where, "expected true or false, found " + value.dump());
      return BoolByte{value.get<bool>()};
    case Encoding::kRect16:
      return Rectangle<Rect16, std::int16_t>(value, kRectFields, where);
    case Encoding::kClientRect:
      return Rectangle<ClientRect, std::int32_t>(value, kClientRectFields, where);
    case Encoding::kPicture:
      return ReadPicture(value, where);
  }
  // Reached only if the encoding is none of the listed cases.
  Fail(where, "unknown encoding");
}

Picture SourceParser::ReadPicture(const json& value, const std::string& where) {
  if (!value.is_string()) Fail(where, "expected the path of a bitmap file");
  // An absolute path replaces the folder, as the path operator / does.
  std::filesystem::path path = folder_ / value.get<std::string>();
  std::ifstream file(path, std::ios::binary);
  if (!file) Fail(where, "cannot open " + path.string());
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
  if (file.bad()) Fail(where, "cannot read " + path.string());
  // The picture refers to bytes owned by source_.files. When that outer vector grows, its inner
  // vectors are moved and keep their buffers, so earlier pictures stay valid. The offset is 0
  // because there is no stream yet.
  source_.files.push_back(std::move(bytes));
  return Picture{0, source_.files.back()};
}

}  // namespace

SourceResult ParseFormSource(std::string_view text, const std::filesystem::path& pictureFolder) {
  try {
    // The JSON document is a temporary that lives until Parse returns, so the result must not
    // refer to it.
    return SourceParser(pictureFolder).Parse(json::parse(text));
  } catch (const SourceError& error) {
    return error.message;
  } catch (const json::exception& error) {
    return std::string("source: ") + error.what();
  }
}

SourceResult LoadFormSource(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return "cannot open " + path.string();
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // For a bare file name the parent path is empty, and picture paths are then relative to the
  // working directory.
  return ParseFormSource(text, path.parent_path());
}

}  // namespace forms::formtool
