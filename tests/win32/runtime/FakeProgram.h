#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "FormBinding.h"
#include "stream/FormTree.h"

namespace forms::win32::testing {

// A program made in the test with the records' layout: the ten control entries and event
// tables of the viewer's form, its stream's controls, and an `Option1_Click` written the way
// the program's procedures are, registration record and all.
struct FakeProgram {
  FakeProgram();

  FormBinding binding;
  stream::FormTree tree;
  std::array<std::vector<std::uint32_t>, 10> eventTables;

  // The bound event's entry (subtracts 71) and the direct entry (passes both on).
  static std::uint32_t EventEntry();
  static std::int32_t CallDirect(void* firstArgument, std::int16_t* index);
};

// Where the option array's entry stands in the control table, and its sink's place.
inline constexpr std::size_t kOptionArrayPosition = 5;
inline constexpr std::uint32_t kOptionArraySink = 72;

}  // namespace forms::win32::testing
