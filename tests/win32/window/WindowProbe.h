#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FormWindow.h"

namespace forms::test {

// Records what the window tells the form's object model.
class RecordingEvents final : public win32::FormEvents {
 public:
  void OptionChosen(std::int16_t index) override { chosen.push_back(index); }
  void Closed() override { ++closed; }

  std::vector<std::int16_t> chosen;
  int closed = 0;
};

// Runs the message loop as the runtime does, navigation first, until the queue stays empty.
void Flush(win32::FormWindow& window);

// The client area's pixels as the screen shows them, 0x00RRGGBB, rows top-down.
struct Capture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[y * width + x]; }
  void SavePpm(const std::string& path) const;  // for looking at a failure
};
Capture CaptureClient(HWND window);

// A child's rectangle in its parent's client coordinates: left, top, width, height.
struct PixelRect {
  int left, top, width, height;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};
PixelRect RectInParent(HWND child);

// The children of `parent` in the window manager's sibling (tab) order.
std::vector<HWND> Children(HWND parent);
std::wstring ClassOf(HWND window);
std::wstring TextOf(HWND window);

}  // namespace forms::test
