/*
 * Scans an object's control entries for an id; of duplicates, the first in table order wins.
 */
#include "ProjectView.h"

namespace forms::records {

const ControlView* ObjectView::Control(std::uint16_t id) const {
  if (id == ControlView::kNoControlId) return nullptr;
  for (const ControlView& control : controls)
    if (control.controlId == id) return &control;
  return nullptr;
}

}  // namespace forms::records
