// The smallest window program that the viewer's start-up is set beside: one top-level window of
// the viewer's style with a client area of the given size on a solid background, and a message
// loop. Command line: WIDTH HEIGHT in pixels (646 402 when absent).

#include <windows.h>

#include <cstdio>

namespace {

constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr wchar_t kClassName[] = L"MinimalWindow";

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

bool Register(HINSTANCE instance) {
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
  // The viewer's own background colour; the system deletes the brush with the class.
  windowClass.hbrBackground = CreateSolidBrush(RGB(0x00, 0xC0, 0xC0));
  windowClass.lpszClassName = kClassName;
  return RegisterClassW(&windowClass) != 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show) {
  int width = 646, height = 402;
  std::sscanf(commandLine, "%d %d", &width, &height);
  if (!Register(instance)) return 1;
  RECT outer = {0, 0, width, height};
  AdjustWindowRectEx(&outer, kStyle, FALSE, 0);
  HWND window = CreateWindowExW(0, kClassName, L"Minimal window", kStyle, CW_USEDEFAULT,
                                CW_USEDEFAULT, outer.right - outer.left, outer.bottom - outer.top,
                                nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  ShowWindow(window, show);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
