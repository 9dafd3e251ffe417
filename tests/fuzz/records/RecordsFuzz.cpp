// The records walker over any image: the first four bytes give the project header's address,
// the rest are the image at base 0x00400000. Every address must stay inside the image.
#include <cstddef>
#include <cstdint>
#include <span>

#include "records/ProjectWalker.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  std::uint32_t header = data[0] | data[1] << 8 | data[2] << 16 | std::uint32_t{data[3]} << 24;
  std::span<const std::uint8_t> image(data + 4, size - 4);
  forms::records::WalkProject(forms::records::ImageView(image, 0x00400000), header);
  return 0;
}
