#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stream/FormTree.h"

namespace forms::test {

// The program's window definition as the build writes it, read once, with the tree that
// borrows its bytes.
struct Form1 {
  std::vector<std::uint8_t> bytes;
  stream::FormTree tree;
};

const Form1& LoadForm1();
// The bitmap file of picture `number` (1 ... 7) inside the stream.
std::span<const std::uint8_t> PictureFile(int number);

}  // namespace forms::test
