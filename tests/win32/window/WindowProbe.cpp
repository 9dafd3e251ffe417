/*
 * Helpers that let the tests drain the message queue, copy a window's pixels off the screen and
 * read the class, text, position and order of windows. They work from plain window handles, except
 * Flush, which also needs the form for its navigation keys.
 */
#include "WindowProbe.h"

#include <cstdio>

namespace forms::test {

void Flush(win32::FormWindow& window) {
  // Ends after three empty rounds in a row, each followed by a 20 ms sleep; a single message
  // starts the count again, which leaves time for late ones.
  for (int quietRounds = 0; quietRounds < 3;) {
    MSG message;
    bool any = false;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      any = true;
      if (window.HandleNavigation(message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    quietRounds = any ? 0 : quietRounds + 1;
    Sleep(20);
  }
}

Capture CaptureClient(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  Capture capture{client.right, client.bottom, {}};
  POINT origin{0, 0};
  ClientToScreen(window, &origin);

  BITMAPINFO info{};
  // The negative height makes the rows run top-down, and 32 bits per pixel leave no padding
  // between rows, so the pixels can be copied as one block.
  info.bmiHeader = {
      sizeof info.bmiHeader, capture.width, -capture.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP section = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, section);
  // Reads from the screen, not the window, so anything covering the window is captured too.
  BitBlt(memory, 0, 0, capture.width, capture.height, screen, origin.x, origin.y, SRCCOPY);
  // GDI may batch drawing calls, so the copy must be finished before bits is read.
  GdiFlush();
  auto* pixels = static_cast<const std::uint32_t*>(bits);
  capture.pixels.assign(pixels, pixels + capture.width * capture.height);
  for (auto& pixel : capture.pixels)
    pixel &= 0x00FFFFFF;
  // The bitmap must leave the device context before it is deleted, and its pixels are already
  // copied by then.
  SelectObject(memory, old);
  DeleteObject(section);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return capture;
}

// Portable pixmap, turned into PNG by whoever looks at it: the test has no PNG writer.
void Capture::SavePpm(const std::string& path) const {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return;
  std::fprintf(file, "P6\n%d %d\n255\n", width, height);
  for (std::uint32_t pixel : pixels) {
    unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16),
                            static_cast<unsigned char>(pixel >> 8),
                            static_cast<unsigned char>(pixel)};
    std::fwrite(rgb, 1, 3, file);
  }
  std::fclose(file);
}

PixelRect RectInParent(HWND child) {
  RECT rect;
  GetWindowRect(child, &rect);
  // Two points map both corners of the rectangle in one call.
  MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    children.push_back(child);
  return children;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

std::wstring TextOf(HWND window) {
  wchar_t text[128] = {};
  GetWindowTextW(window, text, 128);
  return text;
}

}  // namespace forms::test
