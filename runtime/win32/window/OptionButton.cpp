/*
 * Wraps a system radio button that the form creates, checks and colours. The system's own window
 * class handles its messages, so clicks and colour requests go to the parent form, which answers
 * them through SetChecked and Colour.
 */
#include "OptionButton.h"

#include "BackColour.h"
#include "Text.h"
#include "WindowClass.h"

namespace forms::win32 {

std::unique_ptr<OptionButton> OptionButton::Create(HWND form, const ControlLayout& layout,
                                                   const ScreenScale& scale, HFONT font,
                                                   bool first) {
  std::unique_ptr<OptionButton> button(
      new OptionButton(layout.index, BackColour(layout.backColor)));
  RECT rect = scale.Rect(layout.rect);
  // BS_RADIOBUTTON, unlike the automatic kind, does not check itself on a click, so the mark
  // changes only through SetChecked. WS_GROUP on the first button alone starts the group.
  DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | BS_RADIOBUTTON |
                BS_MULTILINE | (first ? WS_GROUP : 0);
  button->window_ = CreateWindowExW(0, L"BUTTON", WideFromWindows1251(layout.caption).c_str(),
                                    style, rect.left, rect.top, rect.right - rect.left,
                                    rect.bottom - rect.top, form, nullptr, ThisModule(), nullptr);
  if (!button->window_) ThrowLastError("option button");
  SendMessageW(button->window_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return button;
}

OptionButton::OptionButton(std::int16_t index, COLORREF colour)
    : index_(index), colour_(colour), brush_(CreateSolidBrush(colour)) {}

void OptionButton::SetChecked(bool checked) const {
  SendMessageW(window_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// The text background and the brush share one colour, so the caption shows no box. The brush stays
// owned by the button.
HBRUSH OptionButton::Colour(HDC dc) const {
  SetBkColor(dc, colour_);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  return brush_.get();
}

}  // namespace forms::win32
