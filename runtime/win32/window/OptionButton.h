#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

#include "FormLayout.h"
#include "Handles.h"
#include "ScreenScale.h"

namespace forms::win32 {

// One option button of the form's exclusive group: a system radio button whose check the form
// sets, so that which one is chosen is decided in one place (the form), not by the button.
class OptionButton {
 public:
  // Throws BuildError. `font` is borrowed and must outlive the button.
  static std::unique_ptr<OptionButton> Create(HWND form, const ControlLayout& layout,
                                              const ScreenScale& scale, HFONT font, bool first);
  OptionButton(const OptionButton&) = delete;
  OptionButton& operator=(const OptionButton&) = delete;

  HWND Handle() const { return window_; }
  std::int16_t Index() const { return index_; }
  void SetChecked(bool checked) const;
  // The answer to WM_CTLCOLORSTATIC / WM_CTLCOLORBTN: `BackColor` behind indicator and caption.
  HBRUSH Colour(HDC dc) const;

 private:
  OptionButton(std::int16_t index, COLORREF colour);

  std::int16_t index_;
  COLORREF colour_;
  UniqueHbrush brush_;
  HWND window_ = nullptr;  // a child: it dies with the form
};

}  // namespace forms::win32
