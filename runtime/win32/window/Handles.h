#pragma once

#include <windows.h>

#include <utility>

namespace forms::win32 {

// One move-only owner for every kind of handle; each kind names its type, its empty value and
// the call that frees it.
template <class Traits>
class UniqueHandle {
 public:
  using Type = typename Traits::Type;

  UniqueHandle() = default;
  explicit UniqueHandle(Type handle) : handle_(handle) {}
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    reset(other.release());
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  ~UniqueHandle() { reset(); }

  Type get() const { return handle_; }
  explicit operator bool() const { return handle_ != Traits::kEmpty; }
  Type release() { return std::exchange(handle_, Traits::kEmpty); }
  void reset(Type handle = Traits::kEmpty) {
    Type old = std::exchange(handle_, handle);
    if (old != Traits::kEmpty) Traits::Close(old);
  }

 private:
  Type handle_ = Traits::kEmpty;
};

template <class Handle>
struct GdiObjectTraits {
  using Type = Handle;
  static constexpr Type kEmpty = nullptr;
  static void Close(Type handle) { DeleteObject(handle); }
};

// A window whose procedure is bound to its owner (see BoundProcedure) is unbound first: the
// owner asked for the destruction and is not told of it as of a user's close.
struct WindowTraits {
  using Type = HWND;
  static constexpr Type kEmpty = nullptr;
  static void Close(Type handle) {
    SetWindowLongPtrW(handle, GWLP_USERDATA, 0);
    DestroyWindow(handle);
  }
};

struct MemoryDcTraits {
  using Type = HDC;
  static constexpr Type kEmpty = nullptr;
  static void Close(Type handle) { DeleteDC(handle); }
};

using UniqueHbitmap = UniqueHandle<GdiObjectTraits<HBITMAP>>;
using UniqueHbrush = UniqueHandle<GdiObjectTraits<HBRUSH>>;
using UniqueHfont = UniqueHandle<GdiObjectTraits<HFONT>>;
using UniqueHdc = UniqueHandle<MemoryDcTraits>;
// Only for top-level windows: a child dies with its parent.
using UniqueHwnd = UniqueHandle<WindowTraits>;

// GetDC / ReleaseDC.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  ~WindowDc() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// BeginPaint / EndPaint.
class PaintScope {
 public:
  explicit PaintScope(HWND window) : window_(window) { BeginPaint(window_, &paint_); }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  ~PaintScope() { EndPaint(window_, &paint_); }
  HDC dc() const { return paint_.hdc; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
};

// SelectObject and its restore. Declare the selected object before the scope that selects it,
// so that it is deselected before it is freed.
class SelectScope {
 public:
  SelectScope(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
  SelectScope(const SelectScope&) = delete;
  SelectScope& operator=(const SelectScope&) = delete;
  ~SelectScope() {
    if (old_ && old_ != HGDI_ERROR) SelectObject(dc_, old_);
  }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

}  // namespace forms::win32
