#pragma once

#include <windows.h>

namespace forms::win32 {

// The module that holds this code: window classes are registered in its name, so that they
// belong to the runtime library rather than to the program that loaded it.
HINSTANCE ThisModule();

struct WindowClassArgs {
  const wchar_t* name = nullptr;
  WNDPROC procedure = nullptr;
  HICON icon = nullptr;
  HICON smallIcon = nullptr;
};

// Registers the class once per process; throws BuildError when the system refuses it.
void RegisterWindowClassOnce(const WindowClassArgs& args);

// Throws BuildError naming what could not be created and the system's error code.
[[noreturn]] void ThrowLastError(const char* what);

// One window procedure per class binds its object at creation (the last argument of
// CreateWindowEx) and forwards every message to `Owner::OnMessage`. Before the binding and after
// Unbind the default procedure answers.
template <class Owner>
LRESULT CALLBACK BoundProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!owner) return DefWindowProcW(window, message, wParam, lParam);
  return owner->OnMessage(window, message, wParam, lParam);
}

// The answer to WM_ERASEBKGND of a window that paints its own background.
inline LRESULT EraseWith(HWND window, HDC dc, HBRUSH background) {
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, background);
  return 1;
}

inline void Unbind(HWND window) {
  SetWindowLongPtrW(window, GWLP_USERDATA, 0);
}

}  // namespace forms::win32
