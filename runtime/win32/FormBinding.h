#pragma once

#include <cstdint>
#include <vector>

namespace forms::win32 {

// One control entry of the form's control table, as the records walker checked it.
struct ControlBinding {
  static constexpr std::uint16_t kFormItself = 0xFFFF;

  std::uint16_t controlId = kFormItself;
  std::uint32_t sinkPlace = 0;              // byte of the form instance that holds the event sink
  std::uint32_t eventTable = 0;             // address of the control's event table
  std::vector<std::uint32_t> handlerSlots;  // one per event; 0 where the event has no handler
};

// The binding records of one form: its control entries in control-table order.
struct FormBinding {
  std::vector<ControlBinding> controls;
};

}  // namespace forms::win32
