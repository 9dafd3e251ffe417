#include "FormWindow.h"

#include <optional>
#include <string>
#include <vector>

#include "BackColour.h"
#include "FormLayout.h"
#include "FrameWindow.h"
#include "Handles.h"
#include "OptionButton.h"
#include "ScreenScale.h"
#include "Text.h"
#include "WindowClass.h"

namespace forms::win32 {
namespace {

constexpr wchar_t kClassName[] = L"FormsForm";
// Nothing reacts to a change of size, so the window keeps its size: a caption, the system
// menu and a minimize box.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr int kApplicationIcon = 1;

HICON ProgramIcon(int sizeMetric) {
  int size = GetSystemMetrics(sizeMetric);
  return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr),
                                       MAKEINTRESOURCEW(kApplicationIcon), IMAGE_ICON, size, size,
                                       LR_SHARED));
}

// The system's dialog face at 8 points: at that size the longest caption wraps to three lines
// inside its button.
UniqueHfont CaptionFont(const ScreenScale& scale) {
  constexpr int kPoints = 8, kPointsPerInch = 72;
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  LOGFONTW font = metrics.lfMessageFont;
  font.lfHeight = -MulDiv(kPoints, scale.DpiY(), kPointsPerInch);
  return UniqueHfont(CreateFontIndirectW(&font));
}

class FormWindowImpl final : public FormWindow {
 public:
  FormWindowImpl(const FormLayout& layout, FormEvents& events);

  HWND Handle() const override { return window_.get(); }
  void Show() override;
  void SetPictureVisible(std::uint8_t controlId, bool visible) override;
  bool PictureVisible(std::uint8_t controlId) const override;
  bool HandleNavigation(MSG& message) override;

  LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  void Open(const FormLayout& layout, const ScreenScale& scale);
  void AddControls(const FormLayout& layout, const ScreenScale& scale);
  PictureWindow* Picture(std::uint8_t controlId) const;
  std::optional<std::size_t> PositionOf(HWND control) const;
  std::size_t Neighbour(int step) const;

  void Choose(std::size_t position);
  void FocusQuietly(HWND control);
  bool MoveFocus(int step);
  bool MoveChoice(int step);

  void OnCommand(WPARAM wParam, LPARAM lParam);
  void OnActivate(WPARAM wParam);
  void OnClosed(HWND window);

  FormEvents& events_;
  UniqueHbrush background_;
  UniqueHfont font_;
  std::vector<std::unique_ptr<OptionButton>> options_;  // in tab order
  std::vector<std::unique_ptr<FrameWindow>> frames_;
  std::optional<std::size_t> chosen_;  // a place in options_
  bool focusingQuietly_ = false;
  HWND lastFocus_ = nullptr;
  // Declared last, so destroyed first: the controls' objects outlive their windows.
  UniqueHwnd window_;
};

FormWindowImpl::FormWindowImpl(const FormLayout& layout, FormEvents& events)
    : events_(events), background_(CreateSolidBrush(BackColour(layout.backColor))) {
  ScreenScale scale = ScreenScale::OfScreen();
  font_ = CaptionFont(scale);
  Open(layout, scale);
  AddControls(layout, scale);
}

void FormWindowImpl::Open(const FormLayout& layout, const ScreenScale& scale) {
  RegisterWindowClassOnce({kClassName, &BoundProcedure<FormWindowImpl>, ProgramIcon(SM_CXICON),
                           ProgramIcon(SM_CXSMICON)});
  RECT outer = scale.Rect({0, 0, layout.clientWidth, layout.clientHeight});
  AdjustWindowRectEx(&outer, kStyle, FALSE, 0);
  window_.reset(CreateWindowExW(0, kClassName, WideFromWindows1251(layout.caption).c_str(), kStyle,
                                CW_USEDEFAULT, CW_USEDEFAULT, outer.right - outer.left,
                                outer.bottom - outer.top, nullptr, nullptr, ThisModule(), this));
  if (!window_) ThrowLastError("form window");
}

// Created in tab order: the window manager's tab order is the order of the siblings.
void FormWindowImpl::AddControls(const FormLayout& layout, const ScreenScale& scale) {
  for (const auto& control : layout.controls) {
    if (control.classCode == stream::ClassCode::kFrame) {
      frames_.push_back(FrameWindow::Create(window_.get(), control, scale, font_.get()));
    } else {
      bool first = options_.empty();
      options_.push_back(OptionButton::Create(window_.get(), control, scale, font_.get(), first));
    }
  }
}

void FormWindowImpl::Show() {
  ShowWindow(window_.get(), SW_SHOWNORMAL);
  UpdateWindow(window_.get());
  if (!options_.empty()) FocusQuietly(options_.front()->Handle());
}

// Ids that name no picture are ignored: the caller's controls come from the same tree.
void FormWindowImpl::SetPictureVisible(std::uint8_t controlId, bool visible) {
  if (PictureWindow* picture = Picture(controlId)) picture->SetVisible(visible);
}

bool FormWindowImpl::PictureVisible(std::uint8_t controlId) const {
  PictureWindow* picture = Picture(controlId);
  return picture && picture->Visible();
}

PictureWindow* FormWindowImpl::Picture(std::uint8_t controlId) const {
  for (const auto& frame : frames_)
    if (PictureWindow* picture = frame->Picture(controlId)) return picture;
  return nullptr;
}

// The place of an option button in options_, none for any other window.
std::optional<std::size_t> FormWindowImpl::PositionOf(HWND control) const {
  for (std::size_t i = 0; i < options_.size(); ++i)
    if (options_[i]->Handle() == control) return i;
  return std::nullopt;
}

// The next option button `step` places on from the focused one, wrapping round; from outside
// the group forward reaches the first and backward the last.
std::size_t FormWindowImpl::Neighbour(int step) const {
  auto count = static_cast<int>(options_.size());
  auto focused = PositionOf(GetFocus());
  int from = focused ? static_cast<int>(*focused) : (step > 0 ? -1 : count);
  return static_cast<std::size_t>(((from + step) % count + count) % count);
}

// Choosing the chosen one again changes nothing and raises nothing.
void FormWindowImpl::Choose(std::size_t position) {
  if (chosen_ == position) return;
  if (chosen_) options_[*chosen_]->SetChecked(false);
  options_[position]->SetChecked(true);
  chosen_ = position;
  events_.OptionChosen(options_[position]->Index());
}

// A radio button that takes the focus by other means than the mouse reports itself clicked;
// only the arrow keys and the user's own clicks choose, so that report is ignored here.
void FormWindowImpl::FocusQuietly(HWND control) {
  focusingQuietly_ = true;
  SetFocus(control);
  focusingQuietly_ = false;
}

bool FormWindowImpl::MoveFocus(int step) {
  if (options_.empty()) return false;
  FocusQuietly(options_[Neighbour(step)]->Handle());
  return true;
}

bool FormWindowImpl::MoveChoice(int step) {
  if (options_.empty()) return false;
  std::size_t next = Neighbour(step);
  FocusQuietly(options_[next]->Handle());
  Choose(next);
  return true;
}

bool FormWindowImpl::HandleNavigation(MSG& message) {
  if (message.message != WM_KEYDOWN) return false;
  if (message.hwnd != window_.get() && !IsChild(window_.get(), message.hwnd)) return false;
  switch (message.wParam) {
    case VK_TAB:
      return MoveFocus(GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
    case VK_LEFT:
    case VK_UP:
      return MoveChoice(-1);
    case VK_RIGHT:
    case VK_DOWN:
      return MoveChoice(1);
  }
  return false;
}

LRESULT FormWindowImpl::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return EraseWith(window, reinterpret_cast<HDC>(wParam), background_.get());
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      if (auto position = PositionOf(reinterpret_cast<HWND>(lParam)))
        return reinterpret_cast<LRESULT>(
            options_[*position]->Colour(reinterpret_cast<HDC>(wParam)));
      break;
    case WM_COMMAND:
      OnCommand(wParam, lParam);
      return 0;
    case WM_ACTIVATE:
      OnActivate(wParam);
      return 0;
    case WM_NCDESTROY:
      OnClosed(window);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void FormWindowImpl::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) != BN_CLICKED || focusingQuietly_) return;
  if (auto position = PositionOf(reinterpret_cast<HWND>(lParam))) Choose(*position);
}

// The focus leaves with the window and comes back to the control that had it.
void FormWindowImpl::OnActivate(WPARAM wParam) {
  if (LOWORD(wParam) == WA_INACTIVE) {
    HWND focus = GetFocus();
    if (focus && IsChild(window_.get(), focus)) lastFocus_ = focus;
    return;
  }
  if (HIWORD(wParam)) return;  // activated while minimized
  HWND target = lastFocus_ ? lastFocus_ : (options_.empty() ? nullptr : options_[0]->Handle());
  if (target) FocusQuietly(target);
}

// The user closed the window and it is gone with its controls: tell the owner last, since the
// owner may end this object.
void FormWindowImpl::OnClosed(HWND window) {
  Unbind(window);
  window_.release();
  events_.Closed();
}

}  // namespace

std::unique_ptr<FormWindow> FormWindow::Create(const stream::FormTree& tree, FormEvents& events) {
  return std::make_unique<FormWindowImpl>(ReadFormLayout(tree), events);
}

}  // namespace forms::win32
