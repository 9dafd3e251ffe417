#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FormTree.h"
#include "PropertyTable.h"

namespace forms::stream {

// The elements of one control array share name, control id and class code: the first element
// met of a name or an id fixes all three, and every later element of that name or id agrees.
class ControlArrays {
 public:
  // False when `element`, an array element, disagrees with an element met before it.
  bool Admit(const Record& element);

 private:
  struct Array {
    std::string name;
    std::uint8_t controlId;
    ClassCode classCode;
  };
  std::vector<Array> arrays_;  // at most one per control id, so at most 256
};

// The `Index` entry of an array element whose class stores one, or nullptr.
const Property* IndexEntry(const Record& element, const ClassInfo& info);

}  // namespace forms::stream
