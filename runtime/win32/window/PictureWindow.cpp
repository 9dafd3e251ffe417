/*
 * Turns a stored bitmap into pixels of the size to be shown and displays them in a child window of
 * the frame. Create decodes, scales if asked, and only then opens the window, so a bitmap that is
 * refused never gets one. The pixels and their header are kept for the object's life, and each
 * WM_PAINT copies them to the screen unscaled.
 */
#include "PictureWindow.h"

#include <variant>

#include "FormWindow.h"
#include "Handles.h"
#include "WindowClass.h"
#include "bitmap/BitmapReader.h"
#include "bitmap/Scale.h"
#include "bytes/Hex.h"

namespace forms::win32 {
namespace {

constexpr wchar_t kClassName[] = L"FormsPicture";

bitmap::Bitmap DecodeOrRefuse(const PictureLayout& layout) {
  auto decoded = bitmap::Decode(layout.file);
  if (auto* error = std::get_if<bitmap::BitmapError>(&decoded))
    throw BuildError(layout.name + ": the picture at stream+" + Hex(layout.fileOffset, 4) +
                     " cannot be drawn: " + FormatError("bitmap", *error));
  return std::get<bitmap::Bitmap>(std::move(decoded));
}

// A stretched picture fills its rectangle; an unstretched one takes one screen pixel per
// bitmap pixel, so its window is the bitmap's size at any density.
bitmap::Bitmap AsDrawn(bitmap::Bitmap decoded, const PictureLayout& layout, RECT rect) {
  // For a 32 by 32 bitmap in a 100 by 50 pixel rectangle, the result is 100 by 50 when stretched
  // and stays 32 by 32 otherwise.
  if (!layout.stretch) return decoded;
  auto width = static_cast<std::uint32_t>(rect.right - rect.left);
  auto height = static_cast<std::uint32_t>(rect.bottom - rect.top);
  // An empty rectangle skips scaling and yields no pixels, which Paint checks for.
  if (width == 0 || height == 0) return bitmap::Bitmap{width, height, {}};
  return bitmap::Scale(decoded, width, height);
}

BITMAPINFO TopDownInfo(const bitmap::Bitmap& pixels) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = static_cast<LONG>(pixels.width);
  // A negative height marks the rows as stored from the top down; a positive one would show the
  // picture upside down.
  info.bmiHeader.biHeight = -static_cast<LONG>(pixels.height);
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

}  // namespace

std::unique_ptr<PictureWindow> PictureWindow::Create(HWND frame, const PictureLayout& layout,
                                                     const ScreenScale& scale) {
  RECT rect = scale.Rect(layout.rect);
  std::unique_ptr<PictureWindow> picture(
      new PictureWindow(layout.controlId, AsDrawn(DecodeOrRefuse(layout), layout, rect)));
  // Only the corner is passed on: Open takes the size from the pixels.
  picture->Open(frame, {rect.left, rect.top}, layout.visible);
  return picture;
}

// info_ is built from the member pixels_, as the parameter has been moved from by then; this
// relies on pixels_ being declared before info_.
PictureWindow::PictureWindow(std::uint8_t controlId, bitmap::Bitmap pixels)
    : controlId_(controlId), pixels_(std::move(pixels)), info_(TopDownInfo(pixels_)) {}

void PictureWindow::Open(HWND frame, POINT origin, bool visible) {
  RegisterWindowClassOnce({kClassName, &BoundProcedure<PictureWindow>});
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (visible ? WS_VISIBLE : 0);
  window_ = CreateWindowExW(0, kClassName, L"", style, origin.x, origin.y,
                            static_cast<int>(pixels_.width), static_cast<int>(pixels_.height),
                            frame, nullptr, ThisModule(), this);
  if (!window_) ThrowLastError("picture window");
}

void PictureWindow::SetVisible(bool visible) {
  // Every choice assigns all seven pictures; only the two that change need the window system.
  if (Visible() == visible) return;
  // SW_SHOWNA shows the picture without activating it.
  ShowWindow(window_, visible ? SW_SHOWNA : SW_HIDE);
}

// Reads the picture's own style bit, since IsWindowVisible would also report false while the form
// is still hidden.
bool PictureWindow::Visible() const {
  return (GetWindowLongW(window_, GWL_STYLE) & WS_VISIBLE) != 0;
}

LRESULT PictureWindow::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      // Nonzero tells the system that erasing is done, which avoids a flash of background before
      // the blit.
      return 1;
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_NCHITTEST:  // a picture reacts to no input: clicks go to the frame below it
      return HTTRANSPARENT;
    case WM_NCDESTROY:
      Unbind(window);
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void PictureWindow::Paint(HWND window) {
  PaintScope paint(window);
  if (pixels_.pixels.empty()) return;
  SetDIBitsToDevice(paint.dc(), 0, 0, pixels_.width, pixels_.height, 0, 0, 0, pixels_.height,
                    pixels_.pixels.data(), &info_, DIB_RGB_COLORS);
}

}  // namespace forms::win32
