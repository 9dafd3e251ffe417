/*
 * Re-indexes a decoded image so that its pixels and palette suit one entry of the picture table. A
 * wrong size or too many distinct used colours yields a text with the reason; otherwise a new
 * image is built and the input stays unchanged. Colours are compared by value, so palette entries
 * that repeat a colour are merged into one.
 */
#include "Convert.h"

#include <algorithm>
#include <array>
#include <vector>

namespace forms::picturetool {
namespace {

// The distinct colours that the pixels use, by first palette entry.
std::vector<std::uint32_t> UsedColours(const bitmap::IndexedImage& image) {
  std::array<bool, 256> used{};
  for (auto index : image.indices)
    used[index] = true;
  std::vector<std::uint32_t> colours;
  // Unused entries do not count towards the limit, so a long palette passes when the pixels use
  // few of its colours.
  for (std::size_t i = 0; i < image.palette.size(); ++i) {
    bool seen = std::find(colours.begin(), colours.end(), image.palette[i]) != colours.end();
    if (used[i] && !seen) colours.push_back(image.palette[i]);
  }
  return colours;
}

}  // namespace

std::variant<bitmap::IndexedImage, std::string> FitToPicture(const bitmap::IndexedImage& image,
                                                             const PictureEntry& entry) {
  const auto& facts = entry.facts;
  if (image.width != facts.width || image.height != facts.height)
    return "the picture is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
           ", " + std::string(entry.name) + " is " + std::to_string(facts.width) + " x " +
           std::to_string(facts.height);
  auto colours = UsedColours(image);
  if (colours.size() > entry.UsableColours())
    return "the picture uses " + std::to_string(colours.size()) + " colours, " +
           std::string(entry.name) + " holds " + std::to_string(entry.UsableColours());
  bitmap::IndexedImage fitted{
      image.width, image.height, std::vector<std::uint32_t>(entry.UsableColours(), 0), {}};
  std::array<std::uint8_t, 256> newIndex{};
  for (std::size_t c = 0; c < colours.size(); ++c) {
    // With 3 colours and 200 usable ones the targets are 0, 1 and 199; entries 2 to 198 stay black
    // and unused.
    auto target = c + 1 == colours.size() ? fitted.palette.size() - 1 : c;
    fitted.palette[target] = colours[c];
    for (std::size_t i = 0; i < image.palette.size(); ++i)
      if (image.palette[i] == colours[c]) newIndex[i] = static_cast<std::uint8_t>(target);
  }
  fitted.indices.reserve(image.indices.size());
  for (auto index : image.indices)
    fitted.indices.push_back(newIndex[index]);
  return fitted;
}

}  // namespace forms::picturetool
