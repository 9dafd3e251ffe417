#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

namespace forms::win32 {

// A control that stores no `BackColor` takes the system's colour of dialog surfaces.
inline COLORREF BackColour(const std::optional<std::uint32_t>& stored) {
  return stored ? static_cast<COLORREF>(*stored) : GetSysColor(COLOR_BTNFACE);
}

}  // namespace forms::win32
