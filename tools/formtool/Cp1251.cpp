/*
 * Converts text between UTF-8 and Windows-1251 through one table for the upper 128 bytes. Going to
 * Windows-1251, each character is decoded and checked, then looked up in the table by a linear
 * search, and the first failure ends the conversion with its position. Going back, the byte
 * indexes the table directly, so that direction cannot fail.
 */
#include "Cp1251.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace forms::formtool {
namespace {

// The code points of bytes 0x80 to 0xFF; 0 where the code page assigns none.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // 0xB8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // 0xC0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // 0xC8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // 0xD0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // 0xD8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // 0xE0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // 0xE8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // 0xF0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // 0xF8
};

// Searches the table backwards, from code point to index: U+0416 stands at index 0x46, so it gives
// byte 0xC6. The zero entry is skipped so that it can never match.
std::optional<char> ToByte(char32_t codePoint) {
  if (codePoint < 0x80) return static_cast<char>(codePoint);
  for (std::size_t i = 0; i < kUpperHalf.size(); ++i)
    if (kUpperHalf[i] != 0 && kUpperHalf[i] == codePoint) return static_cast<char>(0x80 + i);
  return std::nullopt;
}

// The code point at `at` and its length in bytes; length 0 for a broken sequence.
std::pair<char32_t, std::size_t> DecodeUtf8(std::string_view text, std::size_t at) {
  auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = lead < 0x80         ? 1
                       : lead >> 5 == 0x6  ? 2
                       : lead >> 4 == 0xE  ? 3
                       : lead >> 3 == 0x1E ? 4
                                           : 0;
  if (length == 0 || at + length > text.size()) return {0, 0};
  // Keeps the payload bits of the lead byte. For D0 96 the mask is 0x7F >> 2 = 0x1F, which leaves
  // 0x10; the next byte adds 0x16, giving 0x416.
  char32_t value = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    auto next = static_cast<unsigned char>(text[at + i]);
    if (next >> 6 != 0x2) return {0, 0};
    value = value << 6 | (next & 0x3F);
  }
  // Indexed by length: the smallest value that needs that many bytes. C0 80 decodes to 0, below
  // 0x80, and is refused as overlong.
  constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  bool overlong = value < kShortest[length];
  bool outside = value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF);
  if (overlong || outside) return {0, 0};
  return {value, length};
}

// Three bytes are the longest form needed, because the table holds 16-bit values and the
// replacement is U+FFFD.
void AppendUtf8(std::string& out, char32_t value) {
  if (value < 0x80) {
    out += static_cast<char>(value);
  } else if (value < 0x800) {
    out += static_cast<char>(0xC0 | value >> 6);
    out += static_cast<char>(0x80 | (value & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | value >> 12);
    out += static_cast<char>(0x80 | (value >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (value & 0x3F));
  }
}

}  // namespace

std::variant<std::string, Unmappable> Utf8ToCp1251(std::string_view utf8) {
  std::string out;
  for (std::size_t at = 0; at < utf8.size();) {
    auto [codePoint, length] = DecodeUtf8(utf8, at);
    // Length 0 marks the broken sequence, not the code point, since a real U+0000 decodes with
    // length 1 and converts to byte 0.
    if (length == 0) return Unmappable{at, 0, std::string(utf8.substr(at, 1))};
    auto byte = ToByte(codePoint);
    if (!byte) return Unmappable{at, codePoint, std::string(utf8.substr(at, length))};
    out += *byte;
    at += length;
  }
  return out;
}

std::string Cp1251ToUtf8(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    char32_t value = byte < 0x80 ? byte : kUpperHalf[byte - 0x80];
    // A zero byte is a genuine U+0000; a zero from the table for another byte means unassigned.
    AppendUtf8(out, value == 0 && byte != 0 ? 0xFFFD : value);
  }
  return out;
}

std::string CodePointName(char32_t codePoint) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(codePoint));
  return text;
}

}  // namespace forms::formtool
