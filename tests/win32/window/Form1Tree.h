#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stream/FormTree.h"

namespace forms::test {

// The form tree of the program's window definition, with the bytes it borrows.
struct Form1 {
  std::vector<std::vector<std::uint8_t>> pictureFiles;  // Image1 ... Image7
  stream::FormTree tree;
};

const Form1& LoadForm1();
std::vector<std::uint8_t> ReadFile(const std::string& path);

}  // namespace forms::test
