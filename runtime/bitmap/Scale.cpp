#include "bitmap/Scale.h"

#include <algorithm>
#include <array>
#include <vector>

namespace forms::bitmap {
namespace {

// How one axis of `from` pixels maps onto `to` pixels. Source pixel i spans [i*to, (i+1)*to)
// and target pixel j spans [j*from, (j+1)*from) on a common grid, so every overlap is a whole
// number and the weights of one target pixel add up to exactly `from`.
struct Axis {
  std::vector<std::uint32_t> first;    // first source pixel of each target pixel
  std::vector<std::uint32_t> offset;   // where its weights start in `weights`
  std::vector<std::uint32_t> weights;  // overlap of each covered source pixel
  std::uint64_t total = 0;             // sum of one target pixel's weights
};

Axis MapAxis(std::uint32_t from, std::uint32_t to) {
  Axis axis;
  axis.total = from;
  axis.first.reserve(to);
  axis.offset.reserve(to + 1);
  for (std::uint64_t j = 0; j < to; ++j) {
    std::uint64_t begin = j * from, end = begin + from;
    std::uint64_t i = begin / to;
    axis.first.push_back(static_cast<std::uint32_t>(i));
    axis.offset.push_back(static_cast<std::uint32_t>(axis.weights.size()));
    for (; i * to < end; ++i) {
      auto overlap = std::min(end, (i + 1) * to) - std::max(begin, i * to);
      axis.weights.push_back(static_cast<std::uint32_t>(overlap));
    }
  }
  axis.offset.push_back(static_cast<std::uint32_t>(axis.weights.size()));
  return axis;
}

// Red, green and blue, each weighted by overlap; `Sum` must hold 255 x the whole source area.
template <class Sum>
using Sums = std::array<Sum, 3>;

template <class Sum>
void Add(Sums<Sum>& sums, std::uint32_t pixel, Sum weight) {
  sums[0] += (pixel >> 16 & 0xFF) * weight;
  sums[1] += (pixel >> 8 & 0xFF) * weight;
  sums[2] += (pixel & 0xFF) * weight;
}

// The weight comes in by value, so the compiler need not read it again after every store.
template <class Sum>
void Add(Sums<Sum>& sums, const Sums<Sum>& part, const Sum weight) {
  sums[0] += part[0] * weight;
  sums[1] += part[1] * weight;
  sums[2] += part[2] * weight;
}

template <class Sum>
std::uint32_t Average(const Sums<Sum>& sums, Sum total) {
  auto channel = [&](int c) { return static_cast<std::uint32_t>((sums[c] + total / 2) / total); };
  return channel(0) << 16 | channel(1) << 8 | channel(2);
}

// Each source row reduced across to the target width, as unrounded weighted sums. Sums gather
// in locals and are stored once: stores into the rows could alias the pixels being read.
template <class Sum>
std::vector<Sums<Sum>> ScaleAcross(const Bitmap& source, const Axis& across) {
  auto width = across.first.size();
  std::vector<Sums<Sum>> rows(width * source.height);
  for (std::size_t y = 0; y < source.height; ++y) {
    const auto* in = source.pixels.data() + y * source.width;
    for (std::size_t x = 0; x < width; ++x) {
      Sums<Sum> sums{};
      const auto* covered = in + across.first[x];
      for (auto k = across.offset[x]; k < across.offset[x + 1]; ++k)
        Add<Sum>(sums, *covered++, across.weights[k]);
      rows[y * width + x] = sums;
    }
  }
  return rows;
}

template <class Sum>
void ScaleInto(Bitmap& result, const Bitmap& source) {
  auto across = MapAxis(source.width, result.width);
  auto down = MapAxis(source.height, result.height);
  auto rows = ScaleAcross<Sum>(source, across);
  const auto total = static_cast<Sum>(across.total * down.total);
  const std::size_t width = result.width;
  for (std::size_t y = 0; y < result.height; ++y) {
    const auto* first = rows.data() + down.first[y] * width;
    const auto* weights = down.weights.data() + down.offset[y];
    const auto count = down.offset[y + 1] - down.offset[y];
    auto* out = result.pixels.data() + y * width;
    for (std::size_t x = 0; x < width; ++x) {
      Sums<Sum> sums{};
      for (std::uint32_t k = 0; k < count; ++k)
        Add<Sum>(sums, first[k * width + x], static_cast<Sum>(weights[k]));
      out[x] = Average(sums, total);
    }
  }
}

}  // namespace

Bitmap Scale(const Bitmap& source, std::uint32_t width, std::uint32_t height) {
  Bitmap result{width, height, std::vector<std::uint32_t>(std::size_t{width} * height)};
  if (source.width == 0 || source.height == 0) return result;
  // 32-bit sums are exact for every picture of the window and much faster on a 32-bit host.
  std::uint64_t area = std::uint64_t{source.width} * source.height;
  if (area <= UINT32_MAX / 256)  // 255 x the area, plus half the area for rounding
    ScaleInto<std::uint32_t>(result, source);
  else
    ScaleInto<std::uint64_t>(result, source);
  return result;
}

}  // namespace forms::bitmap
