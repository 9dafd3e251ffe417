#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "bitmap/BitmapReader.h"

#include "Form1Window.h"

namespace forms::test {
namespace {

// The screen's pixels against the bitmaps, decoded here by the codec the build tests.
bitmap::Bitmap Source(int number) {
  auto decoded = bitmap::Decode(PictureFile(number));
  return std::get<bitmap::Bitmap>(std::move(decoded));
}

std::uint32_t Channel(std::uint32_t pixel, int shift) {
  return (pixel >> shift) & 0xFF;
}

// Any sound scaling (sampling, area averaging, interpolation) gives each drawn pixel a colour
// within the range of the bitmap pixels under it, widened by one pixel round for rounding.
bool WithinFootprint(const bitmap::Bitmap& source, int width, int height, int x, int y,
                     std::uint32_t drawn) {
  auto span = [](int at, int drawnSize, std::uint32_t sourceSize) {
    int first = static_cast<int>(std::int64_t(at) * sourceSize / drawnSize) - 1;
    int last = static_cast<int>((std::int64_t(at + 1) * sourceSize + drawnSize - 1) / drawnSize);
    return std::pair(std::max(first, 0), std::min(last, static_cast<int>(sourceSize) - 1));
  };
  auto [x0, x1] = span(x, width, source.width);
  auto [y0, y1] = span(y, height, source.height);
  for (int shift : {0, 8, 16}) {
    std::uint32_t low = 255, high = 0;
    for (int sy = y0; sy <= y1; ++sy)
      for (int sx = x0; sx <= x1; ++sx) {
        std::uint32_t value = Channel(source.At(sx, sy), shift);
        low = std::min(low, value);
        high = std::max(high, value);
      }
    std::uint32_t value = Channel(drawn, shift);
    if (value + 1 < low || value > high + 1) return false;
  }
  return true;
}

struct Region {
  int left, top, right, bottom;  // client coordinates, right and bottom excluded
};

int CountOutside(const Capture& screen, const Region& region, std::uint32_t colour) {
  int wrong = 0;
  for (int y = region.top; y < region.bottom; ++y)
    for (int x = region.left; x < region.right; ++x)
      wrong += screen.At(x, y) != colour;
  return wrong;
}

// Where no picture covers the frame its background shows, and nothing is ever drawn on the
// form around the frame.
struct ShowingCase {
  int number;
  std::vector<Region> frameBackground;
};

const Region kAroundTheFrame[] = {
    {201, 0, 210, 402}, {641, 0, 646, 402}, {210, 401, 641, 402}, {210, 0, 641, 10}};

// Each case sets every picture's visibility itself.
class Showing : public SharedWindow<::testing::TestWithParam<ShowingCase>> {};

TEST_P(Showing, ThePictureAloneFillsItsRectangleInTheFrame) {
  const ShowingCase& row = GetParam();
  form->ShowOnly(row.number);
  EXPECT_EQ(form->VisiblePictures(), std::vector<int>{row.number});
  Capture screen = CaptureClient(form->Form());
  bitmap::Bitmap source = Source(row.number);
  PixelRect rect = kPictureRects[row.number - 1];
  int wrong = 0;
  for (int y = 0; y < rect.height; ++y)
    for (int x = 0; x < rect.width; ++x) {
      int screenX = kFrameRect.left + rect.left + x, screenY = kFrameRect.top + rect.top + y;
      if (screenX < kFrameRect.left || screenX >= kFrameRect.left + kFrameRect.width ||
          screenY >= kFrameRect.top + kFrameRect.height)
        continue;  // clipped by the frame
      wrong += !WithinFootprint(source, rect.width, rect.height, x, y, screen.At(screenX, screenY));
    }
  EXPECT_EQ(wrong, 0);
  for (const auto& region : row.frameBackground)
    EXPECT_EQ(CountOutside(screen, region, kFrameColour), 0) << region.left << "," << region.top;
  for (const auto& region : kAroundTheFrame)
    EXPECT_EQ(CountOutside(screen, region, kFormColour), 0) << region.left << "," << region.top;
  if (HasFailure()) screen.SavePpm("showing-" + std::to_string(row.number) + ".ppm");
}

// Frame background strips in client coordinates, clear of the frame's border line.
const Region kRightOfImage1{210 + 411, 10 + 22, 210 + 428, 10 + 379};
const Region kBelowImage1{210 + 3, 10 + 382, 210 + 409, 10 + 388};
const Region kLeftOfImage3{210 + 3, 10 + 22, 210 + 10, 10 + 379};
const Region kRightOfImage3{210 + 421, 10 + 22, 210 + 428, 10 + 379};
const Region kBelowImage3{210 + 10, 10 + 382, 210 + 421, 10 + 388};

INSTANTIATE_TEST_SUITE_P(
    EachPicture, Showing,
    ::testing::Values(ShowingCase{1, {kRightOfImage1, kBelowImage1}}, ShowingCase{2, {}},
                      ShowingCase{3, {kLeftOfImage3, kRightOfImage3, kBelowImage3}},
                      ShowingCase{4, {}}, ShowingCase{5, {}}, ShowingCase{6, {}},
                      ShowingCase{7, {}}),
    [](const auto& info) { return "Image" + std::to_string(info.param.number); });

// Image2 at its own size: the frame shows exactly its columns 10 to 440 and rows 0 to 370.
TEST_F(Showing, Image2IsDrawnUnscaledAndClippedByTheFrame) {
  form->ShowOnly(2);
  Capture screen = CaptureClient(form->Form());
  bitmap::Bitmap source = Source(2);
  int wrong = 0;
  for (int y = 0; y < 371; ++y)
    for (int x = 0; x < 431; ++x)
      wrong += screen.At(kFrameRect.left + x, kFrameRect.top + 20 + y) != source.At(x + 10, y);
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace forms::test
