#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace forms {

// A 16-byte unique identifier in its stored byte order.
struct Guid {
  std::array<std::uint8_t, 16> bytes{};

  friend bool operator==(const Guid&, const Guid&) = default;

  // Registry notation, "33AD4F92-6699-11CF-B70C-00AA0060D393": the first three groups are
  // stored little-endian, the last two byte by byte.
  static std::optional<Guid> Parse(std::string_view text);
  std::string ToString() const;
};

}  // namespace forms
