// recorddump FILE: maps an executable file by its sections, follows its project records from
// the address that its entry stub pushes, and prints them, or the first fault (exit status 1).
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "ProjectDump.h"
#include "SectionImage.h"
#include "records/ProjectWalker.h"

namespace {

int Fail(const std::string& message) {
  std::cerr << "recorddump: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace forms::records;
  if (argc != 2) return Fail("usage: recorddump FILE");
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) return Fail(std::string("cannot read ") + argv[1]);
  std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), {});
  auto mapped = MapSections(file);
  if (auto* error = std::get_if<forms::ReadError<ImageFileRule>>(&mapped))
    return Fail(forms::FormatError("file", *error));
  const SectionImage& image = std::get<SectionImage>(mapped);
  auto header = image.EntryStubArgument();
  if (auto* error = std::get_if<forms::ReadError<ImageFileRule>>(&header))
    return Fail(forms::FormatError("image", *error));
  auto result = WalkProject(ImageView(image.bytes, image.base), std::get<std::uint32_t>(header));
  if (auto* error = std::get_if<WalkError>(&result)) return Fail(FormatError(*error));
  DumpProject(std::get<ProjectView>(result), std::cout);
  return 0;
}
