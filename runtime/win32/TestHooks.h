#pragma once

/* What the test suite drives and observes in the runtime. The shipped program never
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
  // Loads the program's form from the project header without running the message loop (the
  // click benchmark's way in): walks the records, reads the stream, builds the form and shows
  // its window. 0 on success, else 1 and the report text (UTF-8, cut to fit) in `report`.
  int (*load)(const void* projectHeader, char* report, unsigned reportSize);
  // Destroys the window and unloads the form that `load` made.
  void (*unload)();
  HWND (*window)();
  int (*pictureVisible)(std::uint8_t controlId);
  // Makes the `nth` `Visible` assignment from now on (1: the next) fail with `code`; 0 clears.
  void (*failVisible)(unsigned nth, std::int32_t code);
  // Starts recording calls afresh, or hands over what was recorded (up to `capacity`) and
  // gives how many there were.
  void (*startRecording)();
  unsigned (*takeCalls)(FormsTestCall* calls, unsigned capacity);
};

const FormsTestTable* __stdcall FormsTestHooks();

// The same for a test that runs the program as a process of its own: it writes a command into
// the program's memory and starts a thread of the program's process at this entry. The thread
// only notes a fault or reads a state; the program's own thread does the rest.
enum FormsTestRemoteOp : std::uint32_t {
  kFormsTestRemoteFailVisible = 1,     // argument: nth; code: the code
  kFormsTestRemotePictureVisible = 2,  // argument: control id; result: 1 or 0
  kFormsTestRemoteReferences = 3,      // argument: control id, 0 the form; result: the count
  // Raises every event but the option array's Click with an Index of 0; result: the handlers
  // that ran, code: the events raised.
  kFormsTestRemoteRaiseUnbound = 4,
};
struct FormsTestRemoteCommand {
  std::uint32_t op;
  std::uint32_t argument;
  std::int32_t code;
  std::uint32_t result;
};
DWORD __stdcall FormsTestRemote(void* command);
}

namespace forms::win32 {

// The runtime's side of the hooks: cheap no-ops while no test asked for them.
void RecordCall(FormsTestCallKind kind, std::uint8_t controlId, std::int16_t value);
std::optional<std::int32_t> TakeVisibleFault();

}  // namespace forms::win32
