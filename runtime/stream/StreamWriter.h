#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "FormTree.h"

namespace forms::stream {

// Why a tree cannot be written, naming the record at fault where there is one.
struct WriteError {
  static constexpr std::size_t kNoRecord = static_cast<std::size_t>(-1);
  std::size_t record = kNoRecord;  // index into FormTree::records
  std::string message;
};

using WriteResult = std::variant<std::vector<std::uint8_t>, WriteError>;

// The stream's bytes for `tree`; their number is the stream length for the form descriptor.
// Records are laid out depth first from their parent links, each record's children in tree
// order; properties go out in ascending opcode, Visible and Stretch only where they differ from
// their defaults. A tree that the reader would refuse, or that the format cannot hold, is
// refused whole: nothing is written wrong.
WriteResult WriteStream(const FormTree& tree);

}  // namespace forms::stream
