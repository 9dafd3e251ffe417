#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "formsrt/Abi.h"

namespace forms::win32 {

class FormInstance;

// A run-time error that left a procedure: what failed, on which object and member.
struct RunTimeError {
  std::int32_t code = 0;
  const abi::Unknown* object = nullptr;
  bool hasInterface = false;
  abi::Guid16 interfaceId{};
  std::int32_t memberOffset = 0;
};

// Raises a run-time error through the thread's exception chain; the innermost procedure's
// registration takes it. Comes back only if nothing took it, which the caller must not survive.
void RaiseRunTimeError(const RunTimeError& error);

// The error that the last procedure left with, once; the dispatcher reports it.
std::optional<RunTimeError> TakePendingError();

// The default report, in words: "Run-time error: the Visible assignment of the picture control
// Image3 failed with code 0x80004005."
std::string DescribeError(const RunTimeError& error, const FormInstance* form);

}  // namespace forms::win32
