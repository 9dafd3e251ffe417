// Every input must come back as a picture or as an error inside the file; nothing else.
#include <cstdlib>

#include "bitmap/BitmapReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> file(data, size);
  auto indexed = forms::bitmap::ReadIndexed(file);
  auto decoded = forms::bitmap::Decode(file);
  if (indexed.index() != decoded.index()) std::abort();
  if (auto* error = std::get_if<forms::bitmap::BitmapError>(&indexed)) {
    if (error->offset > size) std::abort();
    return 0;
  }
  const auto& image = std::get<forms::bitmap::IndexedImage>(indexed);
  const auto& bitmap = std::get<forms::bitmap::Bitmap>(decoded);
  for (std::size_t i = 0; i < image.indices.size(); ++i)
    if (bitmap.pixels[i] != image.palette.at(image.indices[i])) std::abort();
  return 0;
}
