// The start routine: the program's entry stub hands over the project header and the runtime
// drives the process from then on, to its end.

#include <windows.h>

#include "FatalReport.h"
#include "ProgramLoader.h"
#include "formsrt/Abi.h"

namespace {

// The session ends, window and form, before the process does.
void RunProgram(const void* projectHeader) {
  auto loaded = forms::win32::LoadProgram(projectHeader);
  if (auto* report = std::get_if<std::string>(&loaded)) forms::win32::FatalReport(*report);
  auto& session = std::get<0>(loaded);
  session->Window().Show();
  session->RunMessageLoop();
}

}  // namespace

extern "C" void __stdcall StartRoutine(const void* projectHeader) {
  RunProgram(projectHeader);
  ExitProcess(0);
}
