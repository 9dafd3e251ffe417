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

template <class Sum>
void Add(Sums<Sum>& sums, const Sums<Sum>& part, Sum weight) {
  for (int c = 0; c < 3; ++c)
    sums[c] += part[c] * weight;
}

template <class Sum>
std::uint32_t Average(const Sums<Sum>& sums, Sum total) {
  auto channel = [&](int c) { return static_cast<std::uint32_t>((sums[c] + total / 2) / total); };
  return channel(0) << 16 | channel(1) << 8 | channel(2);
}

// Each source row reduced across to the target width, as unrounded weighted sums.
template <class Sum>
std::vector<Sums<Sum>> ScaleAcross(const Bitmap& source, const Axis& across) {
  auto width = across.first.size();
  std::vector<Sums<Sum>> rows(width * source.height);
  for (std::size_t y = 0; y < source.height; ++y) {
    const auto* in = source.pixels.data() + y * source.width;
    for (std::size_t x = 0; x < width; ++x) {
      auto& sums = rows[y * width + x];
      for (auto k = across.offset[x]; k < across.offset[x + 1]; ++k)
        Add<Sum>(sums, in[across.first[x] + (k - across.offset[x])], across.weights[k]);
    }
  }
  return rows;
}

template <class Sum>
void ScaleInto(Bitmap& result, const Bitmap& source) {
  auto across = MapAxis(source.width, result.width);
  auto down = MapAxis(source.height, result.height);
  auto rows = ScaleAcross<Sum>(source, across);
  auto total = static_cast<Sum>(across.total * down.total);
  std::vector<Sums<Sum>> line(result.width);
  for (std::size_t y = 0; y < result.height; ++y) {
    std::fill(line.begin(), line.end(), Sums<Sum>{});
    for (auto k = down.offset[y]; k < down.offset[y + 1]; ++k) {
      const auto* in = rows.data() + (down.first[y] + (k - down.offset[y])) * line.size();
      for (std::size_t x = 0; x < line.size(); ++x)
        Add<Sum>(line[x], in[x], down.weights[k]);
    }
    auto* out = result.pixels.data() + y * result.width;
    for (std::size_t x = 0; x < line.size(); ++x)
      out[x] = Average(line[x], total);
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
