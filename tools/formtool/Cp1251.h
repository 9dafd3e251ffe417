#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace forms::formtool {

// A character of the UTF-8 input that Windows-1251 has no byte for, or a broken sequence.
struct Unmappable {
  std::size_t at = 0;      // byte offset in the UTF-8 input
  char32_t codePoint = 0;  // 0 for a broken UTF-8 sequence
  std::string character;   // the character's UTF-8 bytes, for messages
};

std::variant<std::string, Unmappable> Utf8ToCp1251(std::string_view utf8);

// Windows-1251 bytes as UTF-8; 0x98, which the code page leaves unassigned, becomes U+FFFD.
std::string Cp1251ToUtf8(std::string_view bytes);

// "U+1E9E", for messages.
std::string CodePointName(char32_t codePoint);

}  // namespace forms::formtool
