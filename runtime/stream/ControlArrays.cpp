/*
 * Checks array elements against those met earlier and finds an element's stored index property.
 * Admit depends on call order, since the first element of an array sets what later ones must
 * match.
 */
#include "ControlArrays.h"

namespace forms::stream {

bool ControlArrays::Admit(const Record& element) {
  for (const auto& array : arrays_) {
    // A match on name or id alone is enough to decide. With ("Cmd", 3) stored, both ("Cmd", 4) and
    // ("Txt", 3) are refused. Stored names and ids are unique, so the first hit is final.
    if (array.name != element.name && array.controlId != element.controlId) continue;
    return array.name == element.name && array.controlId == element.controlId &&
           array.classCode == element.classCode;
  }
  arrays_.push_back({element.name, element.controlId, element.classCode});
  return true;
}

// The result points into element.properties and is valid only while that list is unchanged.
const Property* IndexEntry(const Record& element, const ClassInfo& info) {
  if (!element.arrayIndex || !info.indexOpcode) return nullptr;
  for (const auto& property : element.properties)
    if (property.opcode == *info.indexOpcode) return &property;
  return nullptr;
}

}  // namespace forms::stream
