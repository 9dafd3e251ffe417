/*
 * Registers window classes under the module that contains this code, and turns a refusal by the
 * system into a BuildError that carries the last error code.
 */
#include "WindowClass.h"

#include <string>

#include "FormWindow.h"

namespace forms::win32 {

HINSTANCE ThisModule() {
  HMODULE module = nullptr;
  // An address inside a module is enough to find it, so the function passes its own; the reference
  // count is left alone and the handle needs no FreeLibrary.
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

void RegisterWindowClassOnce(const WindowClassArgs& args) {
  WNDCLASSEXW known{};
  known.cbSize = sizeof known;
  // A class already registered under this name stays as it is: the procedure and icons of a later
  // call are ignored.
  if (GetClassInfoExW(ThisModule(), args.name, &known)) return;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = args.procedure;
  windowClass.hInstance = ThisModule();
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hIcon = args.icon;
  windowClass.hIconSm = args.smallIcon;
  windowClass.lpszClassName = args.name;
  if (!RegisterClassExW(&windowClass)) ThrowLastError("window class");
}

void ThrowLastError(const char* what) {
  throw BuildError(std::string("could not create the ") + what + " (system error " +
                   std::to_string(GetLastError()) + ")");
}

}  // namespace forms::win32
