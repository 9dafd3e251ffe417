/*
 * Checks that building a window from a damaged form tree fails with a BuildError that names the
 * culprit, and that no form window stays behind. Each case in the fault table holds a function
 * that spoils one thing in a freshly loaded tree, plus the texts the error must contain. The test
 * applies the damage, tries to build, searches the message and then counts this process's form
 * windows.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "stream/FormTree.h"

#include "Form1Window.h"

namespace forms::test {
namespace {

using win32::FormWindow;

// Trees the window cannot build, each a copy of the program's with one fault.
struct FaultCase {
  const char* name;
  void (*damage)(stream::FormTree& tree, std::vector<std::uint8_t>& scratch);
  std::vector<std::string> reportNames;  // what the report must name
};

// Without an index this matches only records that have none, so an element of a control array
// needs its index given. A missing record throws, so a fault that can't be planted fails the test
// instead of passing unnoticed.
stream::Record& Named(stream::FormTree& tree, const std::string& name,
                      std::optional<std::int16_t> index = std::nullopt) {
  for (auto& record : tree.records)
    if (record.name == name && record.arrayIndex == index) return record;
  throw std::runtime_error("no " + name);
}

void Drop(stream::Record& record, std::uint8_t opcode) {
  std::erase_if(record.properties, [&](const auto& p) { return p.opcode == opcode; });
}

const FaultCase kFaults[] = {
    {"NoClientRectangle",
     [](stream::FormTree& tree, std::vector<std::uint8_t>&) { Drop(Named(tree, "Form1"), 0x35); },
     {"Form1", "client rectangle"}},
    {"OptionWithoutRectangle",
     [](stream::FormTree& tree, std::vector<std::uint8_t>&) {
       Drop(Named(tree, "Option1", 2), 0x05);
     },
     {"Option1(2)", "rectangle"}},
    {"TwoOptionsWithOneIndex",
     [](stream::FormTree& tree, std::vector<std::uint8_t>&) {
       // Only the property changes to 6; the record's arrayIndex stays 5, which is why the report
       // is still expected to say Option1(5).
       for (auto& property : Named(tree, "Option1", 5).properties)
         if (property.opcode == 0x02) property.value = stream::Int16{6};
     },
     {"Option1(5)", "Index"}},
    {"PictureOutsideTheFrame",
     [](stream::FormTree& tree, std::vector<std::uint8_t>&) { Named(tree, "Image1").parent = 0; },
     {"Image1", "frame"}},
    {"BitmapOfTwentyFourBits",
     [](stream::FormTree& tree, std::vector<std::uint8_t>& scratch) {
       for (auto& property : Named(tree, "Image3").properties)
         if (auto* picture = std::get_if<stream::Picture>(&property.value)) {
           // The edit is made on a copy of the file's bytes. Offset 28 is 0x1C, the position the
           // report must give.
           scratch.assign(picture->file.begin(), picture->file.end());
           scratch[28] = 24;  // bits per pixel
           picture->file = scratch;
         }
     },
     {"Image3", "bitmap+0x001C"}},
};

// Returning TRUE keeps EnumWindows going, so the count covers all top-level windows.
BOOL CALLBACK CountFormWindow(HWND window, LPARAM counter) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == GetCurrentProcessId() && ClassOf(window) == L"FormsForm")
    ++*reinterpret_cast<int*>(counter);
  return TRUE;
}

int FormWindowsOfThisProcess() {
  int count = 0;
  EnumWindows(&CountFormWindow, reinterpret_cast<LPARAM>(&count));
  return count;
}

class Refusing : public ::testing::TestWithParam<FaultCase> {};

TEST_P(Refusing, ABrokenTreeIsRefusedNamingTheControlAndLeavesNoWindow) {
  stream::FormTree tree = LoadForm1().tree;
  // Declared outside the damage function so that the altered bytes outlive the call to Create.
  std::vector<std::uint8_t> scratch;
  GetParam().damage(tree, scratch);
  RecordingEvents events;
  try {
    FormWindow::Create(tree, events);
    ADD_FAILURE() << "built";
  } catch (const win32::BuildError& error) {
    for (const auto& name : GetParam().reportNames)
      EXPECT_NE(std::string(error.what()).find(name), std::string::npos) << error.what();
  }
  EXPECT_EQ(FormWindowsOfThisProcess(), 0);
}

// The case name becomes part of the test name, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Faults, Refusing, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace forms::test
