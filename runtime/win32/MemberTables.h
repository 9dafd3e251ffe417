#pragma once

#include "stream/FormTree.h"

namespace forms::win32 {

// The member tables of the objects the runtime hands to the program (offsets in Abi.h). Every
// member the runtime does not offer reports itself by its place and ends the program, so a
// call that strays never runs into the unknown.
const void* const* FormMemberTable();
const void* const* ControlMemberTable(stream::ClassCode classCode);

}  // namespace forms::win32
