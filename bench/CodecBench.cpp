// Reading and checking Form1's window definition stream, and decoding its seven pictures, each
// beside a memcpy of the same bytes, so the figures compare with the machine's own memory speed
// in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "FormSource.h"
#include "bitmap/BitmapReader.h"
#include "bitmap/Scale.h"
#include "stream/StreamReader.h"
#include "stream/StreamWriter.h"

namespace {

// Throws when the file cannot be opened, so a wrong source folder ends the run instead of timing
// an empty input.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The files are read on the first call and kept until the process ends, so later calls hand out
// the same buffers without touching the disk.
const std::vector<std::vector<std::uint8_t>>& Pictures() {
  static const auto pictures = [] {
    std::vector<std::vector<std::uint8_t>> files;
    // Image n lands at index n - 1: Image1.bmp is element 0 and Image7.bmp is element 6, which is
    // how the scaling table below numbers them.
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

// Built once from the JSON source: loaded into a tree, then written as a stream. Both stream
// benchmarks fetch it before their loops, so neither step is timed. A failure in either step
// throws.
const std::vector<std::uint8_t>& Form1Stream() {
  static const auto stream = [] {
    auto source = forms::formtool::LoadFormSource(FORMS_SOURCE_DIR "/src/Form1.json");
    auto* form = std::get_if<forms::formtool::FormSource>(&source);
    if (!form) throw std::runtime_error(std::get<std::string>(source));
    auto written = forms::stream::WriteStream(form->tree);
    auto* bytes = std::get_if<std::vector<std::uint8_t>>(&written);
    if (!bytes) throw std::runtime_error("Form1's stream could not be written");
    return *bytes;
  }();
  return stream;
}

void ReadForm1Stream(benchmark::State& state) {
  const auto& stream = Form1Stream();
  for (auto _ : state) {
    auto result = forms::stream::ReadStream(stream, stream.size());
    if (!std::holds_alternative<forms::stream::FormTree>(result)) {
      // SkipWithError only marks the run as failed; the return is what leaves the loop. Without
      // this test a refused stream would be reported as a very fast read.
      state.SkipWithError("Form1's stream was refused");
      return;
    }
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(stream.size()));
}
BENCHMARK(ReadForm1Stream);

void CopyForm1Stream(benchmark::State& state) {
  const auto& stream = Form1Stream();
  // Allocated before the loop, so that only the copying is timed.
  std::vector<std::uint8_t> target(stream.size());
  for (auto _ : state) {
    std::memcpy(target.data(), stream.data(), stream.size());
    // A compiler barrier that works against dropping copies into a buffer nothing reads.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(stream.size()));
}
BENCHMARK(CopyForm1Stream);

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
  // Counts the bytes of the files, not the larger 32-bit pixels made from them, so the rate
  // compares directly with CopySevenBitmaps.
  state.SetBytesProcessed(state.iterations() * PictureBytes());
}
BENCHMARK(DecodeSevenBitmaps);

// The window scales each stretched picture once, to its rectangle at 120 dots per inch.
void ScaleSixStretchedPictures(benchmark::State& state) {
  struct Target {
    int picture;
    std::uint32_t width, height;
  };
  // One iteration writes 2 x 411 x 361 + 4 x 431 x 371 = 936,346 target pixels.
  constexpr Target kTargets[] = {{0, 411, 361}, {2, 411, 361}, {3, 431, 371},
                                 {4, 431, 371}, {5, 431, 371}, {6, 431, 371}};
  // Decoding is kept out of the timing; std::get throws if a picture was refused.
  std::vector<forms::bitmap::Bitmap> decoded;
  for (const auto& file : Pictures())
    decoded.push_back(std::get<forms::bitmap::Bitmap>(forms::bitmap::Decode(file)));
  for (auto _ : state) {
    for (const auto& target : kTargets) {
      auto scaled = forms::bitmap::Scale(decoded[target.picture], target.width, target.height);
      benchmark::DoNotOptimize(scaled);
    }
  }
}
BENCHMARK(ScaleSixStretchedPictures);

void CopySevenBitmaps(benchmark::State& state) {
  std::vector<std::uint8_t> target(static_cast<std::size_t>(PictureBytes()));
  for (auto _ : state) {
    // Starts again at 0 in each iteration. The file sizes add up to PictureBytes(), so the last
    // copy ends exactly at the end of the target.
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
