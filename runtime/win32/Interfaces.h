#pragma once

#include <cstring>

#include "formsrt/Abi.h"

namespace forms::win32 {

// The interfaces a query hands out: the standard one, and the picture control's own.
inline constexpr abi::Guid16 kUnknownInterface = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr abi::Guid16 kPictureInterface = {
    {0x91, 0x4F, 0xAD, 0x33, 0x99, 0x66, 0xCF, 0x11, 0xB7, 0x0C, 0, 0xAA, 0, 0x60, 0xD3, 0x93}};

inline bool SameInterface(const void* iid, const abi::Guid16& known) {
  return iid && std::memcmp(iid, known.bytes, sizeof known.bytes) == 0;
}

}  // namespace forms::win32
