/*
 * Turns Windows-1251 bytes into UTF-16 with two calls to the system converter, one to measure and
 * one to fill.
 */
#include "Text.h"

#include <windows.h>

namespace forms::win32 {

std::wstring WideFromWindows1251(std::string_view bytes) {
  constexpr UINT kWindows1251 = 1251;
  // MultiByteToWideChar fails on a length of zero, so empty input returns first.
  if (bytes.empty()) return {};
  int size = static_cast<int>(bytes.size());
  int length = MultiByteToWideChar(kWindows1251, 0, bytes.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(kWindows1251, 0, bytes.data(), size, wide.data(), length);
  return wide;
}

}  // namespace forms::win32
