#pragma once

#include <cstdint>
#include <string_view>

#include "formsrt/Abi.h"

namespace forms::win32 {

// What the program holds when it holds one of the runtime's objects: the member table first,
// as the program's calls expect, then the way back to the C++ object behind it.
struct ObjectFace {
  const void* const* members;
  void* owner;

  abi::Unknown* AsUnknown() { return reinterpret_cast<abi::Unknown*>(this); }
  static ObjectFace& Of(abi::Unknown* object) { return *reinterpret_cast<ObjectFace*>(object); }
};

// The references the program takes on an object that the form owns. The form's own hold is the
// first and the program cannot drop it: an object lives exactly as long as its form, so a
// release too many is reported instead of freeing what the program may still use.
class ReferenceCount {
 public:
  std::uint32_t Add() { return ++count_; }
  std::uint32_t Drop(std::string_view objectName);
  std::uint32_t Value() const { return count_; }

 private:
  std::uint32_t count_ = 1;
};

}  // namespace forms::win32
