#pragma once

#include <windows.h>

#include "FormLayout.h"

namespace forms::win32 {

// Twips to pixels at the screen's density. Edges are converted, not sizes, so that controls
// that touch in twips still touch in pixels at any density.
class ScreenScale {
 public:
  ScreenScale(int dpiX, int dpiY) : dpiX_(dpiX), dpiY_(dpiY) {}
  static ScreenScale OfScreen();

  int DpiY() const { return dpiY_; }
  int X(std::int32_t twips) const { return MulDiv(twips, dpiX_, kTwipsPerInch); }
  int Y(std::int32_t twips) const { return MulDiv(twips, dpiY_, kTwipsPerInch); }
  RECT Rect(const TwipRect& twips) const {
    return {X(twips.left), Y(twips.top), X(twips.left + twips.width), Y(twips.top + twips.height)};
  }

 private:
  static constexpr int kTwipsPerInch = 1440;
  int dpiX_, dpiY_;
};

}  // namespace forms::win32
