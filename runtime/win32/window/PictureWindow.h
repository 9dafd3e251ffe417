#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

#include "FormLayout.h"
#include "ScreenScale.h"
#include "bitmap/Bitmap.h"

namespace forms::win32 {

// A picture control: a child of its frame showing a bitmap that was decoded, and with
// `Stretch` scaled to the control's rectangle, once when the window was built. A paint is one
// blit; a picture covers its whole window, so it erases nothing.
class PictureWindow {
 public:
  // Decodes the bitmap; throws BuildError naming the picture and the bitmap's fault.
  static std::unique_ptr<PictureWindow> Create(HWND frame, const PictureLayout& layout,
                                               const ScreenScale& scale);
  PictureWindow(const PictureWindow&) = delete;
  PictureWindow& operator=(const PictureWindow&) = delete;

  std::uint8_t ControlId() const { return controlId_; }
  HWND Handle() const { return window_; }
  void SetVisible(bool visible);
  bool Visible() const;

  LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  PictureWindow(std::uint8_t controlId, bitmap::Bitmap pixels);
  void Open(HWND frame, POINT origin, bool visible);
  void Paint(HWND window);

  std::uint8_t controlId_;
  bitmap::Bitmap pixels_;  // as drawn: already at the window's size
  BITMAPINFO info_{};
  HWND window_ = nullptr;  // a child: it dies with the frame
};

}  // namespace forms::win32
