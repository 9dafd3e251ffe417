#pragma once

#include <cstddef>
#include <ostream>

#include "stream/FormTree.h"

namespace forms::formtool {

// The header, then each record with its parent, id, array index and class, and each property
// decoded: texts as UTF-8, pictures as the offset and length of their file in the stream.
void DumpTree(std::ostream& out, const stream::FormTree& tree, std::size_t length);

}  // namespace forms::formtool
