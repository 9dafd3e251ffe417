/*
 * Compares a newly built form with tables of expected values: its children's order, classes, texts
 * and rectangles, the start state and a few screen colours. The AtStart tests take the fixture's
 * form, pass its handles to the probe helpers and only read. The density test builds a window of
 * its own and picks its expectation by the screen's dots per inch.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "Form1Window.h"

namespace forms::test {
namespace {

// Checks that only read the start state.
class AtStart : public SharedWindow<::testing::Test> {};

TEST_F(AtStart, ChildrenStandInTabOrderWithTheirCaptionsAndRectangles) {
  struct Row {
    const wchar_t* className;
    const wchar_t* caption;
    PixelRect rect;
  };
  std::vector<Row> expected;
  // The frame stands between options 4 and 5 among the siblings, so the list is built in three
  // parts: indexes 0 to 4, the frame, then 5 and 6.
  for (int index = 0; index < 5; ++index)
    expected.push_back({L"Button", kCaptions[index], kOptionRects[index]});
  expected.push_back({L"FormsFrame", L"Картины", kFrameRect});
  for (int index = 5; index < 7; ++index)
    expected.push_back({L"Button", kCaptions[index], kOptionRects[index]});

  auto children = Children(form->Form());
  // Stops here on a count mismatch, because the loop indexes children by the size of expected.
  ASSERT_EQ(children.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ClassOf(children[i]), expected[i].className);
    EXPECT_EQ(TextOf(children[i]), expected[i].caption);
    EXPECT_EQ(RectInParent(children[i]), expected[i].rect);
  }
  EXPECT_EQ(TextOf(form->Form()), L"Е. Н. Зервин");
}

TEST_F(AtStart, PicturesLieInTheFrameAtTheirRectangles) {
  ASSERT_EQ(Children(form->Frame()).size(), 7u);
  for (int number = 1; number <= 7; ++number) {
    SCOPED_TRACE(number);
    EXPECT_EQ(RectInParent(form->Picture(number)), kPictureRects[number - 1]);
  }
}

// Option 0 holds the focus while nothing is checked or recorded, so gaining the first focus must
// not count as a choice.
TEST_F(AtStart, Image1AloneVisibleNoneChosenAndTheFocusOnOption0) {
  EXPECT_EQ(form->VisiblePictures(), std::vector<int>{1});
  EXPECT_TRUE(form->Checked().empty());
  EXPECT_TRUE(form->events.chosen.empty());
  EXPECT_EQ(form->FocusedOption(), 0);
}

TEST_F(AtStart, ColoursReadBackFromTheScreen) {
  struct Row {
    const char* what;
    int x, y;  // client coordinates
    std::uint32_t colour;
  };
  const Row rows[] = {
      {"form between column and frame", 205, 200, kFormColour},
      {"form right of the frame", 643, 200, kFormColour},
      {"form above the column", 100, 4, kFormColour},
      {"form below the last button", 100, 396, kFormColour},
      {"option 0 right of its caption", 198, 12, kOptionColour},
      {"option 6 bottom right", 199, 389, kOptionColour},
      {"frame right of Image1", 210 + 420, 10 + 200, kFrameColour},
      {"frame below Image1", 210 + 200, 10 + 385, kFrameColour},
  };
  Capture screen = CaptureClient(form->Form());
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(screen.At(row.x, row.y), row.colour);
  }
}

// Twips become pixels at the screen's density; the suite also runs at 96 dots per inch.
TEST(Density, ClientAreaAndFrameFollowTheScreen) {
  struct Row {
    int dpi;
    SIZE client;
    PixelRect frame;
  };
  // A pixel is 12 twips at 120 dpi and 15 at 96: the frame's 431 pixels are 5172 twips, and 5172 /
  // 15 = 344.8 rounds to 345.
  const Row rows[] = {
      {120, {646, 402}, {210, 10, 431, 391}},
      {96, {517, 322}, {168, 8, 345, 313}},  // 516.8 x 321.6 rounded to nearest
  };
  HDC screen = GetDC(nullptr);
  int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  auto row =
      std::find_if(std::begin(rows), std::end(rows), [&](const Row& r) { return r.dpi == dpi; });
  // Leaves before a window is built, since row is dereferenced below.
  if (row == std::end(rows)) GTEST_SKIP() << "no expectation at " << dpi << " dpi";

  Form1Window form;
  RECT client;
  GetClientRect(form.Form(), &client);
  EXPECT_EQ(client.right, row->client.cx);
  EXPECT_EQ(client.bottom, row->client.cy);
  EXPECT_EQ(RectInParent(form.Frame()), row->frame);
}

}  // namespace
}  // namespace forms::test
