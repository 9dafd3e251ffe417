#pragma once

/* What the in-process test suite drives and observes in the runtime. The shipped program never
   calls it and nothing a user controls (environment, command line, files, registry) reaches
   it: only code linked into a test process can ask for the table. */

#include <windows.h>

#include <cstdint>
#include <optional>

#include "formsrt/Abi.h"

extern "C" {

// One call the program made on the runtime's objects, in the order they came.
enum FormsTestCallKind : std::uint8_t {
  kFormsTestAccess = 1,       // a control accessor of the form; controlId
  kFormsTestRelease = 2,      // a release on a control; controlId
  kFormsTestVisible = 3,      // a `Visible` assignment; controlId and value (-1 or 0)
  kFormsTestFormRelease = 4,  // a release on the form
};
struct FormsTestCall {
  std::uint8_t kind;
  std::uint8_t controlId;
  std::int16_t value;
};

struct FormsTestTable {
  // Loads the program's form from the project header without running the message loop: walks
  // the records, reads the stream, builds the form and shows its window. 0 on success, else 1
  // and the report text (UTF-8, cut to fit) in `report`.
  int (*load)(const void* projectHeader, char* report, unsigned reportSize);
  // Destroys the window and unloads the form.
  void (*unload)();
  forms::abi::Unknown* (*formInstance)();
  HWND (*window)();
  // What the window does when option `index` becomes the chosen one.
  void (*chooseOption)(std::int16_t index);
  // Raises event `event` of the control entry at `position` with `argument`, and reports the
  // run-time error if the handler left with one. 1 when a handler ran (its result in `result`).
  int (*raiseEvent)(unsigned position, unsigned event, std::int16_t* argument,
                    std::int32_t* result);
  // Makes the `nth` `Visible` assignment from now on (1: the next) fail with `code`.
  void (*failVisible)(unsigned nth, std::int32_t code);
  // References held on the control of this id; 0 asks for the form's own.
  unsigned (*references)(std::uint8_t controlId);
  int (*pictureVisible)(std::uint8_t controlId);
  // Starts recording calls afresh, or hands over what was recorded (up to `capacity`) and
  // gives how many there were.
  void (*startRecording)();
  unsigned (*takeCalls)(FormsTestCall* calls, unsigned capacity);
};

const FormsTestTable* __stdcall FormsTestHooks();
}

namespace forms::win32 {

// The runtime's side of the hooks: cheap no-ops while no test asked for them.
void RecordCall(FormsTestCallKind kind, std::uint8_t controlId, std::int16_t value);
std::optional<std::int32_t> TakeVisibleFault();

}  // namespace forms::win32
