/*
 * Builds a frame window under the form with one child window per picture, and draws its
 * background, border and caption itself. Create makes the object, then its window, which takes the
 * object as creation parameter, then the pictures, which need that window as parent. Later the
 * form finds pictures through Picture, while OnMessage erases with the frame's own brush and
 * leaves the rest to Paint.
 */
#include "FrameWindow.h"

#include "BackColour.h"
#include "FormWindow.h"
#include "Text.h"
#include "WindowClass.h"

namespace forms::win32 {
namespace {

constexpr wchar_t kClassName[] = L"FormsFrame";

}  // namespace

std::unique_ptr<FrameWindow> FrameWindow::Create(HWND form, const ControlLayout& layout,
                                                 const ScreenScale& scale, HFONT font) {
  std::unique_ptr<FrameWindow> frame(new FrameWindow(layout, font));
  frame->Open(form, scale.Rect(layout.rect));
  for (const auto& picture : layout.pictures)
    frame->pictures_.push_back(PictureWindow::Create(frame->window_, picture, scale));
  return frame;
}

FrameWindow::FrameWindow(const ControlLayout& layout, HFONT font)
    : caption_(WideFromWindows1251(layout.caption)),
      background_(CreateSolidBrush(BackColour(layout.backColor))),
      font_(font) {}

void FrameWindow::Open(HWND form, RECT rect) {
  RegisterWindowClassOnce({kClassName, &BoundProcedure<FrameWindow>});
  // WS_CLIPCHILDREN keeps the frame's erasing and border drawing off its pictures.
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  window_ = CreateWindowExW(0, kClassName, caption_.c_str(), style, rect.left, rect.top,
                            rect.right - rect.left, rect.bottom - rect.top, form, nullptr,
                            ThisModule(), this);
  if (!window_) ThrowLastError("frame window");
}

PictureWindow* FrameWindow::Picture(std::uint8_t controlId) const {
  for (const auto& picture : pictures_)
    if (picture->ControlId() == controlId) return picture.get();
  return nullptr;
}

LRESULT FrameWindow::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return EraseWith(window, reinterpret_cast<HDC>(wParam), background_.get());
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_NCDESTROY:
      // WM_NCDESTROY is the last message a window receives, so the binding ends here; default
      // processing still follows.
      Unbind(window);
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// The border runs through the middle of the caption's line, and the caption interrupts it near
// the left end, as a group frame is drawn.
void FrameWindow::Paint(HWND window) {
  PaintScope paint(window);
  HDC dc = paint.dc();
  SelectScope selectFont(dc, font_);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  RECT border;
  GetClientRect(window, &border);
  // With a line height of 13 the border starts at y = 6.
  border.top = metrics.tmHeight / 2;
  DrawEdge(dc, &border, EDGE_ETCHED, BF_RECT);
  if (caption_.empty()) return;

  SIZE extent{};
  GetTextExtentPoint32W(dc, caption_.c_str(), static_cast<int>(caption_.size()), &extent);
  // With an average width of 6 and a caption 40 wide, the box runs from 6 to 52, leaving 3 on each
  // side of the text.
  int indent = metrics.tmAveCharWidth, pad = metrics.tmAveCharWidth / 2;
  RECT text{indent, 0, indent + extent.cx + 2 * pad, metrics.tmHeight};
  // Must come after DrawEdge and before DrawTextW: it wipes out the stretch of border behind the
  // caption.
  FillRect(dc, &text, background_.get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  DrawTextW(dc, caption_.c_str(), static_cast<int>(caption_.size()), &text,
            DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace forms::win32
