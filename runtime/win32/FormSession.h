#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "FormBinding.h"
#include "FormInstance.h"
#include "stream/FormTree.h"
#include "window/FormWindow.h"

namespace forms::win32 {

// A loaded form with its window: raises the program's events for what the window reports,
// reports the run-time errors they leave with, and runs the message loop until the window
// closes.
class FormSession final : public FormEvents {
 public:
  using WindowFactory =
      std::function<std::unique_ptr<FormWindow>(const stream::FormTree&, FormEvents&)>;
  static constexpr std::size_t kClickEvent = 0;

  // The form of `tree` bound by `binding` with the window `makeWindow` builds, or the report of
  // what could not be built.
  static std::variant<std::unique_ptr<FormSession>, std::string> Create(
      const FormBinding& binding, const stream::FormTree& tree, const WindowFactory& makeWindow);
  ~FormSession();

  FormInstance& Form() { return *form_; }
  FormWindow& Window() { return *window_; }

  void OptionChosen(std::int16_t index) override;
  void Closed() override;

  // Raises an event of the control entry at `position`; after the handler has returned, shows
  // the run-time error that it left with, if any. The handler's result when one ran.
  std::optional<std::int32_t> RaiseEvent(std::size_t position, std::size_t event,
                                         std::int16_t* argument);
  // Offers each message to the window's navigation first; returns when the window has closed.
  void RunMessageLoop();

 private:
  FormSession() = default;

  std::unique_ptr<FormInstance> form_;
  std::unique_ptr<FormWindow> window_;
  std::optional<std::size_t> optionArray_;  // the option array's control entry
  bool closed_ = false;
  bool unloading_ = false;
};

}  // namespace forms::win32
