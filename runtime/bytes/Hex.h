#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace forms {

// "0x" and the value in upper-case hexadecimal, zero-filled to at least `digits` digits: the one
// way every report of the project writes an offset, address, code or opcode.
inline std::string Hex(std::uint64_t value, int digits) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%0*llX", digits, static_cast<unsigned long long>(value));
  return text;
}

}  // namespace forms
