/*
 * Converts an identifier between its 16 stored bytes and its dashed text, using one order table in
 * both directions so that what ToString writes parses back to the same bytes.
 */
#include "Guid.h"

#include <cstdio>

namespace forms {
namespace {

// Entry i is the stored position of the text's byte i: "33AD4F92" is stored as 92 4F AD 33.
constexpr std::array<int, 16> kTextOrder = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};

std::optional<std::uint8_t> HexByte(std::string_view two) {
  std::uint8_t value = 0;
  for (char c : two) {
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                       : -1;
    if (digit < 0) return std::nullopt;
    value = static_cast<std::uint8_t>(value * 16 + digit);
  }
  return value;
}

}  // namespace

std::optional<Guid> Guid::Parse(std::string_view text) {
  // The length is tested first, which keeps the four index reads inside the text.
  if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' ||
      text[23] != '-') {
    return std::nullopt;
  }
  std::string digits;
  for (char c : text)
    if (c != '-') digits += c;
  Guid guid;
  for (std::size_t i = 0; i < 16; ++i) {
    auto byte = HexByte(std::string_view(digits).substr(2 * i, 2));
    if (!byte) return std::nullopt;
    guid.bytes[kTextOrder[i]] = *byte;
  }
  return guid;
}

std::string Guid::ToString() const {
  std::string text;
  // Room for two digits and the null that snprintf adds.
  char two[3];
  for (std::size_t i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    std::snprintf(two, sizeof two, "%02X", bytes[kTextOrder[i]]);
    text += two;
  }
  return text;
}

}  // namespace forms
