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
// registration takes it and resumes at its clean-up. Never comes back.
[[noreturn]] void RaiseRunTimeError(const RunTimeError& error);

// Reports a run-time error that no procedure took (raised outside one, or by a procedure whose
// descriptor names no way out) and ends the program, instead of the platform's crash handling.
void ReportUntakenRunTimeErrors();

// The error that the last procedure left with, once; the dispatcher reports it.
std::optional<RunTimeError> TakePendingError();

// The default report, in words: "Run-time error: the Visible assignment of the picture control
// Image3 failed with code 0x80004005."
std::string DescribeError(const RunTimeError& error, const FormInstance* form);

}  // namespace forms::win32
