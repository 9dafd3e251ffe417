/*
 * Builds the program's window from its stored definition, drives it with window messages and
 * compares child windows, recorded events, focus, check marks and captured pixels with what is
 * expected. LoadForm1 supplies the tree, and Form1Window builds and shows a window from it and
 * answers the queries. AtStart and Showing share one window per suite, so their tests either just
 * read it or first set the picture they need; tests that click, type or close build their own.
 * Refusing hands damaged copies of the tree to Create. The pixel rectangles hold at 120 dots per
 * inch.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "Form1Tree.h"
#include "FormWindow.h"
#include "WindowProbe.h"
#include "bitmap/BitmapReader.h"
#include "stream/FormTree.h"

namespace forms::test {
namespace {

using win32::FormWindow;

constexpr std::uint32_t kFormColour = 0x00C0C0;  // 0xRRGGBB
constexpr std::uint32_t kOptionColour = 0xC0FFFF;
constexpr std::uint32_t kFrameColour = 0xE0E0E0;

const wchar_t* const kCaptions[] = {
    L"DUDA им. Е.Н.Зервина",
    L"DUDA. Зал античной культуры",
    L"DUDA. Парадная лестница",
    L"Здание музея изобразительных искусств им. Е.Н. Зервина",
    L"Сикстанская Мадонна",
    L"Р. Ванэ. \"Геркулес и Омфала\"",
    L"М. Толэн. \"Похищение Европы\"",
};

// Rectangles at 120 dots per inch, 12 twips a pixel.
const PixelRect kOptionRects[] = {
    {0, 10, 201, 51},  {0, 70, 201, 41},  {0, 120, 201, 41}, {0, 170, 201, 51},
    {0, 230, 201, 41}, {0, 280, 201, 51}, {0, 340, 201, 51},
};
// Left, top, width and height in the form's client area: the frame covers columns 210 to 640 and
// rows 10 to 400.
constexpr PixelRect kFrameRect{210, 10, 431, 391};
// In the frame, by picture number 1 ... 7.
const PixelRect kPictureRects[] = {
    {0, 20, 411, 361}, {-10, 20, 550, 405}, {10, 20, 411, 361}, {0, 20, 431, 371},
    {0, 20, 431, 371}, {0, 20, 431, 371},   {0, 20, 431, 371},
};

// One window of the program's form with the queries the checks need.
class Form1Window {
 public:
  Form1Window() : window(FormWindow::Create(LoadForm1().tree, events)) {
    window->Show();
    Flush(*window);
  }

  HWND Form() const { return window->Handle(); }
  // The index is found through the caption, so the captions must differ from each other and match
  // the stream exactly.
  HWND Option(int index) const {
    return FindWindowExW(Form(), nullptr, L"Button", kCaptions[index]);
  }
  HWND Frame() const { return FindWindowExW(Form(), nullptr, L"FormsFrame", nullptr); }
  // The frame holds Image7 ... Image1 in stored order.
  HWND Picture(int number) const { return Children(Frame()).at(7 - number); }
  // Image1 to Image7 have the control ids 3 to 9.
  static std::uint8_t PictureId(int number) { return static_cast<std::uint8_t>(number + 2); }

  // Returns a list, not one index, so that two options checked at once show up as a failure.
  std::vector<int> Checked() const {
    std::vector<int> checked;
    for (int index = 0; index < 7; ++index)
      if (SendMessageW(Option(index), BM_GETCHECK, 0, 0) == BST_CHECKED) checked.push_back(index);
    return checked;
  }
  std::vector<int> VisiblePictures() const {
    std::vector<int> visible;
    for (int number = 1; number <= 7; ++number)
      if (window->PictureVisible(PictureId(number))) visible.push_back(number);
    return visible;
  }
  // Gives -1 when the focus is on anything but an option. GetFocus sees just the calling thread's
  // windows, so this must run on the thread that made the form.
  int FocusedOption() const {
    for (int index = 0; index < 7; ++index)
      if (GetFocus() == Option(index)) return index;
    return -1;
  }
  void Click(int index) {
    SendMessageW(Option(index), BM_CLICK, 0, 0);
    Flush(*window);
  }
  // Sets the pictures directly, without a click, so it leaves the choice and the recorded events
  // alone.
  void ShowOnly(int number) {
    for (int other = 1; other <= 7; ++other)
      window->SetPictureVisible(PictureId(other), other == number);
    Flush(*window);
  }

  // Must stay declared before window: Create is given events, so it has to be constructed first
  // and destroyed last.
  RecordingEvents events;
  std::unique_ptr<FormWindow> window;
};

// Checks that only read share one window: closing a window costs seconds on a display with no
// window manager.
class AtStart : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { form = new Form1Window; }
  static void TearDownTestSuite() { delete form; }
  static Form1Window* form;
};
Form1Window* AtStart::form = nullptr;

TEST_F(AtStart, ChildrenStandInTabOrderWithTheirCaptionsAndRectangles) {
  struct Row {
    const wchar_t* className;
    const wchar_t* caption;
    PixelRect rect;
  };
  std::vector<Row> expected;
  for (int index = 0; index < 5; ++index)
    expected.push_back({L"Button", kCaptions[index], kOptionRects[index]});
  // The frame comes between options 4 and 5, which makes eight rows: options 0 to 4, the frame at
  // 5, then options 5 and 6.
  expected.push_back({L"FormsFrame", L"Картины", kFrameRect});
  for (int index = 5; index < 7; ++index)
    expected.push_back({L"Button", kCaptions[index], kOptionRects[index]});

  auto children = Children(form->Form());
  // Stops the test on a different count, since the loop indexes children by the expected rows.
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
  // Picture looks a child up by its position from the end, so the count has to be right before the
  // rectangles mean anything.
  ASSERT_EQ(Children(form->Frame()).size(), 7u);
  for (int number = 1; number <= 7; ++number) {
    SCOPED_TRACE(number);
    EXPECT_EQ(RectInParent(form->Picture(number)), kPictureRects[number - 1]);
  }
}

// At the start a picture shows although no option is checked, and having the focus does not count
// as a choice.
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
  // Each point lies in a gap worked out from the rectangles. For example, the column ends at 201
  // and the frame starts at 210, so x = 205 is bare form; Image1 ends at 411 in a frame 431 wide,
  // so 420 is bare frame.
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

class Choosing : public ::testing::TestWithParam<int> {
 protected:
  // Every index gets its own window, because a click leaves an option checked and an event
  // recorded.
  Form1Window form;
};

TEST_P(Choosing, AClickRaisesTheIndexOnceAndAgainNothing) {
  int index = GetParam();
  form.Click(index);
  EXPECT_EQ(form.events.chosen, std::vector<std::int16_t>{static_cast<std::int16_t>(index)});
  EXPECT_EQ(form.Checked(), std::vector<int>{index});
  form.Click(index);
  // The recorder is not cleared between the clicks, so a size of 1 shows that the second click
  // added nothing.
  EXPECT_EQ(form.events.chosen.size(), 1u);
  EXPECT_EQ(form.Checked(), std::vector<int>{index});
}

INSTANTIATE_TEST_SUITE_P(EachOption, Choosing, ::testing::Range(0, 7));

TEST(ChoosingInTurn, EachChoiceClearsTheOneBefore) {
  Form1Window form;
  for (int index : {3, 1, 1, 0, 6})
    form.Click(index);
  EXPECT_EQ(form.events.chosen, (std::vector<std::int16_t>{3, 1, 0, 6}));
  EXPECT_EQ(form.Checked(), std::vector<int>{6});
}

// The screen's pixels against the bitmaps, decoded here by the codec the build tests.
bitmap::Bitmap Source(int number) {
  auto decoded = bitmap::Decode(PictureFile(number));
  // std::get throws if Decode gave an error instead, so a bitmap that can't be decoded fails the
  // test here.
  return std::get<bitmap::Bitmap>(std::move(decoded));
}

// In 0xRRGGBB order shift 16 gives red, 8 green and 0 blue: 0xC0FFFF with shift 16 gives 0xC0.
std::uint32_t Channel(std::uint32_t pixel, int shift) {
  return (pixel >> shift) & 0xFF;
}

// Any sound scaling (sampling, area averaging, interpolation) gives each drawn pixel a colour
// within the range of the bitmap pixels under it, widened by one pixel round for rounding.
bool WithinFootprint(const bitmap::Bitmap& source, int width, int height, int x, int y,
                     std::uint32_t drawn) {
  // Gives the first and last source pixel to look at along one axis. With 8 source pixels drawn on
  // 4, drawn pixel 1 covers source pixels 2 and 3: first is 8 / 4 - 1 = 1 and last is (16 + 3) / 4
  // = 4, one more on each side. For drawn pixel 3 last comes to 8 and is cut to 7, the end of the
  // bitmap.
  auto span = [](int at, int drawnSize, std::uint32_t sourceSize) {
    int first = static_cast<int>(std::int64_t(at) * sourceSize / drawnSize) - 1;
    int last = static_cast<int>((std::int64_t(at + 1) * sourceSize + drawnSize - 1) / drawnSize);
    return std::pair(std::max(first, 0), std::min(last, static_cast<int>(sourceSize) - 1));
  };
  auto [x0, x1] = span(x, width, source.width);
  auto [y0, y1] = span(y, height, source.height);
  // Each channel is judged by its own range, since averaging mixes the channels of several pixels.
  for (int shift : {0, 8, 16}) {
    // Starting with the range inside out lets the first pixel set both ends.
    std::uint32_t low = 255, high = 0;
    for (int sy = y0; sy <= y1; ++sy)
      for (int sx = x0; sx <= x1; ++sx) {
        std::uint32_t value = Channel(source.At(sx, sy), shift);
        low = std::min(low, value);
        high = std::max(high, value);
      }
    std::uint32_t value = Channel(drawn, shift);
    // Allows one level of rounding. The 1 is added to value because low - 1 would wrap round at
    // low = 0. With low = 100, 99 passes and 98 fails.
    if (value + 1 < low || value > high + 1) return false;
  }
  return true;
}

// Held as edges, unlike PixelRect with its width and height: {210, 0, 641, 10} is 431 by 10
// pixels.
struct Region {
  int left, top, right, bottom;  // client coordinates, right and bottom excluded
};

// Returns how many pixels of the region differ from the colour, so 0 means a uniform region. The
// region must lie within the captured client area.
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
  // Empty for a picture that covers the frame down to its bottom and right edges, which leaves no
  // strip to test.
  std::vector<Region> frameBackground;
};

// Left, right, below and above the frame. The left strip starts at 201, where the option column
// ends; the others follow from the frame's edges 210 + 431 = 641 and 10 + 391 = 401 and the client
// size of 646 by 402.
const Region kAroundTheFrame[] = {
    {201, 0, 210, 402}, {641, 0, 646, 402}, {210, 401, 641, 402}, {210, 0, 641, 10}};

class Showing : public ::testing::TestWithParam<ShowingCase> {
 protected:
  // Runs once for the parameterised suite and once for the plain test below, which count as two
  // suites, so form is set anew for each. A test must call ShowOnly first, as the window still
  // shows the picture of the one before.
  static void SetUpTestSuite() { form = new Form1Window; }
  static void TearDownTestSuite() { delete form; }
  static Form1Window* form;
};
Form1Window* Showing::form = nullptr;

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
      // Picture coordinates become client coordinates by adding the offset in the frame and the
      // frame's own offset. Image2 starts at -10, so its column 0 falls on 210 - 10 = 200, left of
      // the frame, and is skipped.
      int screenX = kFrameRect.left + rect.left + x, screenY = kFrameRect.top + rect.top + y;
      if (screenX < kFrameRect.left || screenX >= kFrameRect.left + kFrameRect.width ||
          screenY >= kFrameRect.top + kFrameRect.height)
        continue;  // clipped by the frame
      wrong += !WithinFootprint(source, rect.width, rect.height, x, y, screen.At(screenX, screenY));
    }
  // Counting first gives one failure for the picture instead of one for each wrong pixel.
  EXPECT_EQ(wrong, 0);
  for (const auto& region : row.frameBackground)
    EXPECT_EQ(CountOutside(screen, region, kFrameColour), 0) << region.left << "," << region.top;
  for (const auto& region : kAroundTheFrame)
    EXPECT_EQ(CountOutside(screen, region, kFormColour), 0) << region.left << "," << region.top;
  // A failed case leaves its capture in the working directory for a look by eye.
  if (HasFailure()) screen.SavePpm("showing-" + std::to_string(row.number) + ".ppm");
}

// Frame background strips in client coordinates, clear of the frame's border line.
const Region kRightOfImage1{210 + 411, 10 + 22, 210 + 428, 10 + 379};
// Image1 ends at frame row 20 + 361 = 381 and the frame at 391, so rows 382 to 387 lie between the
// two.
const Region kBelowImage1{210 + 3, 10 + 382, 210 + 409, 10 + 388};
// Image3 starts at frame column 10, so unlike Image1 it leaves background on its left too.
const Region kLeftOfImage3{210 + 3, 10 + 22, 210 + 10, 10 + 379};
// 421 is Image3's left edge 10 plus its width 411, the first column past the picture.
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
  // The picture starts at -10, so frame column 0 shows bitmap column 10. Equality is asked for
  // here because WithinFootprint, widened by one pixel, would let a picture shifted by one pixel
  // pass.
  for (int y = 0; y < 371; ++y)
    for (int x = 0; x < 431; ++x)
      wrong += screen.At(kFrameRect.left + x, kFrameRect.top + 20 + y) != source.At(x + 10, y);
  EXPECT_EQ(wrong, 0);
}

// Keys as the message loop gets them: posted to the focused control, Shift held in the
// thread's key state while its key is read.
struct Key {
  WORD code;
  bool shift = false;
};
constexpr Key kTab{VK_TAB}, kBackTab{VK_TAB, true}, kUp{VK_UP}, kDown{VK_DOWN}, kLeft{VK_LEFT},
    kRight{VK_RIGHT}, kSpace{VK_SPACE};

void Press(Form1Window& form, Key key) {
  BYTE state[256];
  GetKeyboardState(state);
  // The high bit of a key's state byte means that the key is down.
  state[VK_SHIFT] = key.shift ? 0x80 : 0;
  SetKeyboardState(state);
  PostMessageW(GetFocus(), WM_KEYDOWN, key.code, 1);
  // The key-up flags say that the key was down and is now being released. GetFocus still names the
  // same control here, since nothing is handled before Flush.
  PostMessageW(GetFocus(), WM_KEYUP, key.code, 0xC0000001);
  Flush(*form.window);
  state[VK_SHIFT] = 0;
  SetKeyboardState(state);
}

struct KeyCase {
  const char* name;
  std::vector<Key> keys;
  // The option index that has the focus after the last key.
  int focused;
  // The events expected over all the keys, in order.
  std::vector<std::int16_t> chosen;
};

class Keyboard : public ::testing::TestWithParam<KeyCase> {};

TEST_P(Keyboard, MovesTheFocusAndChoosesAsTheTableSays) {
  Form1Window form;
  for (Key key : GetParam().keys)
    Press(form, key);
  EXPECT_EQ(form.FocusedOption(), GetParam().focused);
  EXPECT_EQ(form.events.chosen, GetParam().chosen);
  // The expected check mark follows from the events: the last choice stays checked, and without a
  // choice none is.
  std::vector<int> checked;
  if (!GetParam().chosen.empty()) checked.push_back(GetParam().chosen.back());
  EXPECT_EQ(form.Checked(), checked);
}

// Every form starts with the focus on option 0 and nothing chosen. Left therefore wraps to 6 and
// chooses it, and Down from there wraps to 0, which gives {6, 0}. Seven Tabs end on option 0
// again, so each option is a stop of its own and the frame is none.
INSTANTIATE_TEST_SUITE_P(
    Keys, Keyboard,
    ::testing::Values(
        KeyCase{"TabMovesWithoutChoosing", {kTab, kTab}, 2, {}},
        KeyCase{"TabComesRoundToTheFirst", {kTab, kTab, kTab, kTab, kTab, kTab, kTab}, 0, {}},
        KeyCase{"ShiftTabGoesBackRound", {kBackTab}, 6, {}},
        KeyCase{"DownMovesAndChooses", {kDown}, 1, {1}},
        KeyCase{"RightAsDown", {kRight, kRight}, 2, {1, 2}},
        KeyCase{"UpFromTheFirstWrapsToTheLast", {kUp}, 6, {6}},
        KeyCase{"DownFromTheLastWrapsToTheFirst", {kLeft, kDown}, 0, {6, 0}},
        KeyCase{"SpaceChoosesTheFocused", {kTab, kTab, kTab, kSpace}, 3, {3}},
        KeyCase{"SpaceOnTheChosenRaisesNothing", {kDown, kSpace}, 1, {1}}),
    [](const auto& info) { return info.param.name; });

TEST(Closing, TheUsersCloseIsReportedOnceAndTheWindowIsGone) {
  Form1Window form;
  // Taken before the close, to ask afterwards whether that very window still exists.
  HWND handle = form.Form();
  SendMessageW(handle, WM_CLOSE, 0, 0);
  Flush(*form.window);
  EXPECT_EQ(form.events.closed, 1);
  EXPECT_FALSE(IsWindow(handle));
  // The object outlives its window; releasing it now must not count as another close.
  form.window.reset();
  EXPECT_EQ(form.events.closed, 1);
}

TEST(Closing, EndingTheWindowFromItsOwnerIsNoUsersClose) {
  Form1Window form;
  HWND handle = form.Form();
  // Destroys the window without WM_CLOSE from the user, so the close event must stay unraised.
  form.window.reset();
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_EQ(form.events.closed, 0);
}

// Trees the window cannot build, each a copy of the program's with one fault.
struct FaultCase {
  const char* name;
  // A plain function pointer, so the lambdas can't capture. Bytes that a changed tree points to go
  // into scratch, which the caller keeps alive until the build is over.
  void (*damage)(stream::FormTree& tree, std::vector<std::uint8_t>& scratch);
  std::vector<std::string> reportNames;  // what the report must name
};

// Returns the record inside the tree, so that changes to it damage the tree itself. Without an
// index it matches just records that have no array index: an element of Option1 has to be asked
// for with its number.
stream::Record& Named(stream::FormTree& tree, const std::string& name,
                      std::optional<std::int16_t> index = std::nullopt) {
  for (auto& record : tree.records)
    if (record.name == name && record.arrayIndex == index) return record;
  throw std::runtime_error("no " + name);
}

void Drop(stream::Record& record, std::uint8_t opcode) {
  // Removes every property with the opcode; if there is none, the record stays as it was.
  std::erase_if(record.properties, [&](const auto& p) { return p.opcode == opcode; });
}

const FaultCase kFaults[] = {
    {"NoClientRectangle",
     [](stream::FormTree& tree, std::vector<std::uint8_t>&) { Drop(Named(tree, "Form1"), 0x35); },
     {"Form1", "client rectangle"}},
    {"OptionWithoutRectangle",
     [](stream::FormTree& tree, std::vector<std::uint8_t>&) {
       Drop(Named(tree, "Option1", 2), 0x05);
     },
     {"Option1(2)", "rectangle"}},
    {"TwoOptionsWithOneIndex",
     [](stream::FormTree& tree, std::vector<std::uint8_t>&) {
       // Option 5 now claims Index 6, which option 6 already has. The record's own arrayIndex is
       // untouched, so the report still calls it Option1(5).
       for (auto& property : Named(tree, "Option1", 5).properties)
         if (property.opcode == 0x02) property.value = stream::Int16{6};
     },
     {"Option1(5)", "Index"}},
    {"PictureOutsideTheFrame",
     [](stream::FormTree& tree, std::vector<std::uint8_t>&) { Named(tree, "Image1").parent = 0; },
     {"Image1", "frame"}},
    {"BitmapOfTwentyFourBits",
     [](stream::FormTree& tree, std::vector<std::uint8_t>& scratch) {
       for (auto& property : Named(tree, "Image3").properties)
         if (auto* picture = std::get_if<stream::Picture>(&property.value)) {
           // The copied tree still borrows the bytes of the shared LoadForm1, so the bitmap is
           // copied before a byte is changed, and the picture is then pointed at the copy.
           scratch.assign(picture->file.begin(), picture->file.end());
           // In a bitmap file the 14 bytes of file header are followed by the info header, whose
           // bit count is at its offset 14; 14 + 14 = 28 is the 0x001C that the report must name.
           scratch[28] = 24;  // bits per pixel
           picture->file = scratch;
         }
     },
     {"Image3", "bitmap+0x001C"}},
};

class Refusing : public ::testing::TestWithParam<FaultCase> {};

TEST_P(Refusing, ABrokenTreeIsRefusedNamingTheControlAndLeavesNoWindow) {
  // A copy, so that the damage doesn't reach the tree the other tests use.
  stream::FormTree tree = LoadForm1().tree;
  std::vector<std::uint8_t> scratch;
  GetParam().damage(tree, scratch);
  RecordingEvents events;
  try {
    FormWindow::Create(tree, events);
    // Reached when Create accepts the tree. An exception of a type other than BuildError isn't
    // caught here and fails the test as well.
    ADD_FAILURE() << "built";
  } catch (const win32::BuildError& error) {
    for (const auto& name : GetParam().reportNames)
      EXPECT_NE(std::string(error.what()).find(name), std::string::npos) << error.what();
  }
  // Searches all top-level windows, so no other form may be open at this point; the suites that
  // share a window delete it when they end.
  EXPECT_EQ(FindWindowW(L"FormsForm", nullptr), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Faults, Refusing, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return info.param.name; });

// Twips become pixels at the screen's density; the suite also runs at 96 dots per inch.
TEST(Density, ClientAreaAndFrameFollowTheScreen) {
  struct Row {
    int dpi;
    SIZE client;
    PixelRect frame;
  };
  // At 120 dots per inch a pixel is 12 twips, at 96 it is 15. The client width of 646 pixels is
  // 7752 twips, and 7752 / 15 = 516.8 becomes 517.
  const Row rows[] = {
      {120, {646, 402}, {210, 10, 431, 391}},
      {96, {517, 322}, {168, 8, 345, 313}},  // 516.8 x 321.6 rounded to nearest
  };
  HDC screen = GetDC(nullptr);
  int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  auto row =
      std::find_if(std::begin(rows), std::end(rows), [&](const Row& r) { return r.dpi == dpi; });
  // A density without a row is skipped rather than failed, and row must not be read past this line
  // in that case.
  if (row == std::end(rows)) GTEST_SKIP() << "no expectation at " << dpi << " dpi";

  Form1Window form;
  RECT client;
  GetClientRect(form.Form(), &client);
  // A client rectangle starts at 0, 0, so right and bottom are its width and height.
  EXPECT_EQ(client.right, row->client.cx);
  EXPECT_EQ(client.bottom, row->client.cy);
  EXPECT_EQ(RectInParent(form.Frame()), row->frame);
}

}  // namespace
}  // namespace forms::test
