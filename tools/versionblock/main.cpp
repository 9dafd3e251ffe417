// versionblock SOURCE OUT: writes the version resource's bytes that SOURCE describes.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "VersionBlock.h"

namespace {

// Returns the failure exit code, so main can report and leave in one statement.
int Refuse(const std::string& message) {
  std::fprintf(stderr, "versionblock: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Refuse("usage: versionblock SOURCE OUT");
  // Binary mode keeps the text byte for byte, so error offsets match the file.
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) return Refuse(std::string("cannot read ") + argv[1]);
  std::string text(std::istreambuf_iterator<char>(in), {});
  if (in.bad()) return Refuse(std::string("cannot read ") + argv[1]);
  auto read = forms::version::ReadVersionSource(text);
  // Must come before info is dereferenced, as a failed read leaves it empty. OUT is opened only
  // later, so a refused source leaves an existing file untouched.
  if (read.error) return Refuse(forms::FormatError(argv[1], *read.error));
  auto bytes = forms::version::WriteVersionBlock(*read.info);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // A failed open or write leaves the stream in a failed state, so this one check covers both as
  // well as the flush.
  if (!out.flush()) return Refuse(std::string("cannot write ") + argv[2]);
  return 0;
}
