// imagefix FILE: the last step after linking. Sets the resource code pages, checks that nothing
// follows the last section and writes the header checksum. The file is replaced only when all
// of that succeeded.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ImageFix.h"

namespace {

int Refuse(const std::string& message) {
  std::fprintf(stderr, "imagefix: %s\n", message.c_str());
  return 1;
}

bool ReadFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Writes beside the file and renames over it, so a failed write leaves the old file whole.
bool ReplaceFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::path temporary = path;
  temporary += ".imagefix";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) return false;
  }
  std::error_code error, ignored;
  std::filesystem::permissions(temporary, std::filesystem::status(path).permissions(), ignored);
  std::filesystem::rename(temporary, path, error);
  if (error) std::filesystem::remove(temporary, ignored);
  return !error;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return Refuse("usage: imagefix FILE");
  std::filesystem::path path = argv[1];
  std::vector<std::uint8_t> bytes;
  if (!ReadFile(path, bytes)) return Refuse("cannot read " + path.string());
  if (auto error = forms::pe::FixImage(bytes))
    return Refuse(forms::FormatError(path.string(), *error));
  if (!ReplaceFile(path, bytes)) return Refuse("cannot write " + path.string());
  return 0;
}
