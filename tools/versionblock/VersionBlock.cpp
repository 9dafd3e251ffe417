/*
 * Serialises a VersionInfo into the nested, length-prefixed blocks of a Windows version resource.
 * WriteVersionBlock first builds a tree of Block objects in memory, then one recursive AppendTo
 * call writes it depth first into a single buffer. Block's static Put helpers also encode the raw
 * values that the tree carries. Alignment is measured from the start of the output buffer, so the
 * root has to be written into an empty one.
 */
#include "VersionBlock.h"

#include <charconv>
#include <cstdio>
#include <map>

namespace forms::version {
namespace {

constexpr std::uint32_t kFixedSignature = 0xFEEF04BD;
constexpr std::uint32_t kFixedStructVersion = 0x00010000;
constexpr std::uint16_t kBinary = 0, kText = 1;

// One block of the version resource: header, key, value, children, each on a 4-byte boundary.
class Block {
 public:
  Block(std::u16string_view key, std::uint16_t type) : key_(key), type_(type) {}

  Block& Value(std::vector<std::uint8_t> bytes, std::uint16_t length) {
    value_ = std::move(bytes);
    valueLength_ = length;
    return *this;
  }
  // Stores a copy, so a child must have its value and own children before it is added here.
  Block& Child(const Block& child) {
    children_.push_back(child);
    return *this;
  }

  void AppendTo(std::vector<std::uint8_t>& out) const {
    // An offset rather than a pointer, because the appends below may reallocate the buffer.
    std::size_t start = out.size();
    Put16(out, 0);  // the length, filled in below
    Put16(out, valueLength_);
    Put16(out, type_);
    PutText(out, key_);
    Align(out);
    out.insert(out.end(), value_.begin(), value_.end());
    for (const Block& child : children_) {
      // Padding goes before each child, so it counts in this block's length but not in that of the
      // child before it. "Translation" takes 6 header bytes and 24 key bytes, 2 of padding and 4
      // of value: length 36.
      Align(out);
      child.AppendTo(out);
    }
    std::size_t length = out.size() - start;
    out[start] = static_cast<std::uint8_t>(length);
    out[start + 1] = static_cast<std::uint8_t>(length >> 8);
  }

  static void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
  }
  static void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
  }
  // The text and its NUL, as UTF-16 little-endian.
  static void PutText(std::vector<std::uint8_t>& out, std::u16string_view text) {
    for (char16_t unit : text)
      Put16(out, unit);
    Put16(out, 0);
  }

 private:
  static void Align(std::vector<std::uint8_t>& out) {
    out.resize((out.size() + 3) & ~std::size_t{3});
  }

  std::u16string key_;
  std::uint16_t type_;
  std::vector<std::uint8_t> value_;
  std::uint16_t valueLength_ = 0;
  std::vector<Block> children_;
};

std::uint32_t High(const std::array<std::uint16_t, 4>& v) {
  return std::uint32_t{v[0]} << 16 | v[1];
}
std::uint32_t Low(const std::array<std::uint16_t, 4>& v) {
  return std::uint32_t{v[2]} << 16 | v[3];
}

std::vector<std::uint8_t> FixedFileInfo(const VersionInfo& info) {
  std::vector<std::uint8_t> out;
  for (std::uint32_t field :
       {kFixedSignature, kFixedStructVersion, High(info.fileVersion), Low(info.fileVersion),
        High(info.productVersion), Low(info.productVersion), info.fileFlagsMask, info.fileFlags,
        info.fileOs, info.fileType, info.fileSubtype, 0u, 0u})
    Block::Put32(out, field);
  return out;
}

std::u16string TableKey(const VersionInfo& info) {
  // Two 16-bit numbers fill exactly eight hex digits, plus the NUL: 0x0409 and 1200 give
  // "040904B0".
  char text[9];
  std::snprintf(text, sizeof text, "%04X%04X", info.language, info.codePage);
  return std::u16string(text, text + 8);
}

Block StringTable(const VersionInfo& info) {
  Block table(TableKey(info), kText);
  for (const auto& [name, value] : info.strings) {
    std::vector<std::uint8_t> text;
    Block::PutText(text, value);
    // A text value's length is in code units, not bytes: "1.0" is stored in 8 bytes but has length
    // 4.
    table.Child(
        Block(name, kText).Value(std::move(text), static_cast<std::uint16_t>(value.size() + 1)));
  }
  return table;
}

}  // namespace

std::vector<std::uint8_t> WriteVersionBlock(const VersionInfo& info) {
  std::vector<std::uint8_t> translation;
  Block::Put16(translation, info.language);
  Block::Put16(translation, info.codePage);
  Block root(u"VS_VERSION_INFO", kBinary);
  // Binary values give their length in bytes: 13 fields of 4 bytes make 52.
  root.Value(FixedFileInfo(info), 52)
      .Child(
          Block(u"VarFileInfo", kText).Child(Block(u"Translation", kBinary).Value(translation, 4)))
      .Child(Block(u"StringFileInfo", kText).Child(StringTable(info)));
  std::vector<std::uint8_t> out;
  root.AppendTo(out);
  return out;
}

}  // namespace forms::version
