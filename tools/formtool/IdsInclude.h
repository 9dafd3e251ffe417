#pragma once

#include <string>
#include <string_view>

#include "stream/FormTree.h"

namespace forms::formtool {

// An include file for C++ and for preprocessed GNU assembler that holds the form identifier and
// the second identifier as byte lists in stored order, so that records elsewhere carry the same
// bytes: `#define FORM1_FORM_ID_BYTES 0x..,...` for a form named Form1.
std::string IdsInclude(const stream::FormTree& tree, std::string_view sourceName);

}  // namespace forms::formtool
