#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "stream/FormTree.h"

namespace forms::win32 {

// What the window tells the form's object model. Called on the GUI thread.
class FormEvents {
 public:
  // An option button of the array became the chosen one (not called again for the chosen one).
  virtual void OptionChosen(std::int16_t index) = 0;
  // The user closed the window. Called last, once the window and its controls are gone, so
  // the owner may end the FormWindow here; not called when the owner ends it first.
  virtual void Closed() = 0;

 protected:
  ~FormEvents() = default;
};

// The window could not be built from the tree: the message says what and where.
class BuildError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The one top-level window of a form, built from a checked form tree: the option buttons,
// the frame and its pictures, each bitmap decoded once here. Owns the window.
class FormWindow {
 public:
  // Throws BuildError. `tree` and the stream bytes it borrows must outlive the call only.
  static std::unique_ptr<FormWindow> Create(const stream::FormTree& tree, FormEvents& events);
  virtual ~FormWindow() = default;

  virtual HWND Handle() const = 0;
  virtual void Show() = 0;  // shows the window and gives the focus to the first tab stop
  // Shows or hides the picture control with this control id; the frame repaints. An id that
  // names no picture changes nothing (and PictureVisible of it is false).
  virtual void SetPictureVisible(std::uint8_t controlId, bool visible) = 0;
  virtual bool PictureVisible(std::uint8_t controlId) const = 0;
  // The message loop offers each message here first: keyboard navigation among the controls
  // (tab order, arrow keys within the option group). True when the message was handled.
  virtual bool HandleNavigation(MSG& message) = 0;
};

}  // namespace forms::win32
