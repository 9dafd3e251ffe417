// Reading the window definition's pictures, each beside a memcpy of the same bytes, so the
// figures compare with the machine's own memory speed in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "bitmap/BitmapReader.h"

namespace {

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::vector<std::vector<std::uint8_t>>& Pictures() {
  static const auto pictures = [] {
    std::vector<std::vector<std::uint8_t>> files;
    for (int n = 1; n <= 7; ++n)
      files.push_back(
          ReadFile(FORMS_SOURCE_DIR "/resources/pictures/Image" + std::to_string(n) + ".bmp"));
    return files;
  }();
  return pictures;
}

std::int64_t PictureBytes() {
  std::int64_t total = 0;
  for (const auto& file : Pictures())
    total += static_cast<std::int64_t>(file.size());
  return total;
}

void DecodeSevenBitmaps(benchmark::State& state) {
  for (auto _ : state) {
    for (const auto& file : Pictures()) {
      auto result = forms::bitmap::Decode(file);
      if (!std::holds_alternative<forms::bitmap::Bitmap>(result)) {
        state.SkipWithError("a picture did not decode");
        return;
      }
      benchmark::DoNotOptimize(result);
    }
  }
  state.SetBytesProcessed(state.iterations() * PictureBytes());
}
BENCHMARK(DecodeSevenBitmaps);

void CopySevenBitmaps(benchmark::State& state) {
  std::vector<std::uint8_t> target(static_cast<std::size_t>(PictureBytes()));
  for (auto _ : state) {
    std::size_t at = 0;
    for (const auto& file : Pictures()) {
      std::memcpy(target.data() + at, file.data(), file.size());
      at += file.size();
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * PictureBytes());
}
BENCHMARK(CopySevenBitmaps);

}  // namespace

BENCHMARK_MAIN();
