#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "FormLayout.h"
#include "Handles.h"
#include "PictureWindow.h"
#include "ScreenScale.h"

namespace forms::win32 {

// A captioned frame that paints its own background, border and caption (a system group box
// leaves its inside unpainted) and is the parent of its pictures, so that it clips them at its
// edges.
class FrameWindow {
 public:
  // Throws BuildError. `font` is borrowed and must outlive the frame.
  static std::unique_ptr<FrameWindow> Create(HWND form, const ControlLayout& layout,
                                             const ScreenScale& scale, HFONT font);
  FrameWindow(const FrameWindow&) = delete;
  FrameWindow& operator=(const FrameWindow&) = delete;

  HWND Handle() const { return window_; }
  // The picture with this control id, or none.
  PictureWindow* Picture(std::uint8_t controlId) const;

  LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  FrameWindow(const ControlLayout& layout, HFONT font);
  void Open(HWND form, RECT rect);
  void Paint(HWND window);

  std::wstring caption_;
  UniqueHbrush background_;
  HFONT font_;
  std::vector<std::unique_ptr<PictureWindow>> pictures_;
  HWND window_ = nullptr;  // a child: it dies with the form
};

}  // namespace forms::win32
