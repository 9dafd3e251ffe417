#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>

#include "FormTree.h"
#include "StreamRule.h"

namespace forms::stream {

using StreamResult = std::variant<FormTree, StreamError>;

// Reads the first `length` bytes of `bytes` as a window definition stream, in one forward pass
// that checks every length against what remains before using it and reads nothing past
// `length`. Gives the form tree, whose pictures borrow their files from `bytes`, or the first
// rule broken with its stream offset. Throws nothing but std::bad_alloc.
StreamResult ReadStream(std::span<const std::uint8_t> bytes, std::size_t length);

}  // namespace forms::stream
