#pragma once

#include <string>
#include <string_view>

namespace forms::win32 {

// Captions are stored in the Windows-1251 code page whatever the system's own code page is.
std::wstring WideFromWindows1251(std::string_view bytes);

}  // namespace forms::win32
