#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "stream/FormTree.h"

namespace forms::formtool {

// A window definition read from its JSON source: the tree, and the picture files it borrows.
struct FormSource {
  stream::FormTree tree;
  std::vector<std::vector<std::uint8_t>> files;
};

using SourceResult = std::variant<FormSource, std::string>;  // or what is wrong, and where

// The source's records nest as "children"; their depth-first order is the stream order. The
// highest control id is the largest the records carry. Texts are UTF-8 and become
// Windows-1251; picture paths are relative to the source file's folder.
SourceResult LoadFormSource(const std::filesystem::path& path);
SourceResult ParseFormSource(std::string_view json, const std::filesystem::path& pictureFolder);

}  // namespace forms::formtool
