/*
 * Drives the option buttons by clicks, keys, mouse messages and changes of activation, and checks
 * which choices the window reports. Each test builds its own Form1Window, because choices, focus
 * and recorded events last as long as the window does. Input goes in as messages, Flush lets the
 * window handle them, and then the recorded events, the check marks and the focus are compared.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Form1Window.h"

namespace forms::test {
namespace {

class Choosing : public ::testing::TestWithParam<int> {
 protected:
  // A fresh window for each index, so the first click always meets a form with nothing chosen.
  Form1Window form;
};

TEST_P(Choosing, AClickRaisesTheIndexOnceAndAgainNothing) {
  int index = GetParam();
  form.Click(index);
  EXPECT_EQ(form.events.chosen, std::vector<std::int16_t>{static_cast<std::int16_t>(index)});
  EXPECT_EQ(form.Checked(), std::vector<int>{index});
  form.Click(index);
  EXPECT_EQ(form.events.chosen.size(), 1u);
  EXPECT_EQ(form.Checked(), std::vector<int>{index});
}

INSTANTIATE_TEST_SUITE_P(EachOption, Choosing, ::testing::Range(0, 7));

TEST(ChoosingInTurn, EachChoiceClearsTheOneBefore) {
  Form1Window form;
  // The second 1 hits an option already chosen and raises nothing, so five clicks give four
  // events.
  for (int index : {3, 1, 1, 0, 6})
    form.Click(index);
  EXPECT_EQ(form.events.chosen, (std::vector<std::int16_t>{3, 1, 0, 6}));
  EXPECT_EQ(form.Checked(), std::vector<int>{6});
}

// Keys as the message loop gets them: posted to the focused control, Shift held in the
// thread's key state while its key is read.
struct Key {
  WORD code;
  bool shift = false;
};
constexpr Key kTab{VK_TAB}, kBackTab{VK_TAB, true}, kUp{VK_UP}, kDown{VK_DOWN}, kLeft{VK_LEFT},
    kRight{VK_RIGHT}, kSpace{VK_SPACE};

// Both messages are posted before either is handled, so the key-up goes to the control that had
// the focus at key-down, even if the key moves it. Shift must stay set until Flush has handled
// them, and is cleared afterwards so that it doesn't leak into the next key.
void Press(Form1Window& form, Key key) {
  BYTE state[256];
  GetKeyboardState(state);
  state[VK_SHIFT] = key.shift ? 0x80 : 0;
  SetKeyboardState(state);
  PostMessageW(GetFocus(), WM_KEYDOWN, key.code, 1);
  PostMessageW(GetFocus(), WM_KEYUP, key.code, 0xC0000001);
  Flush(*form.window);
  state[VK_SHIFT] = 0;
  SetKeyboardState(state);
}

struct KeyCase {
  const char* name;
  std::vector<Key> keys;
  int focused;
  std::vector<std::int16_t> chosen;
};

class Keyboard : public ::testing::TestWithParam<KeyCase> {};

TEST_P(Keyboard, MovesTheFocusAndChoosesAsTheTableSays) {
  Form1Window form;
  for (Key key : GetParam().keys)
    Press(form, key);
  EXPECT_EQ(form.FocusedOption(), GetParam().focused);
  EXPECT_EQ(form.events.chosen, GetParam().chosen);
  std::vector<int> checked;
  // The last choice is the one left checked; with no choice, no option may be checked.
  if (!GetParam().chosen.empty()) checked.push_back(GetParam().chosen.back());
  EXPECT_EQ(form.Checked(), checked);
}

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

// Another window taking the activation and giving it back leaves the focus where it was,
// and coming back chooses nothing.
TEST(Activation, TheFocusComesBackToTheOptionThatHadIt) {
  Form1Window form;
  // Three Tabs move the focus from option 0 to option 3 and choose nothing, so a later event could
  // come just from the activation.
  for (int i = 0; i < 3; ++i)
    Press(form, kTab);
  HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(other, nullptr);
  SetActiveWindow(other);
  Flush(*form.window);
  // The focus has left the form; without this check the test could pass with no change of
  // activation at all.
  EXPECT_EQ(form.FocusedOption(), -1);
  DestroyWindow(other);
  SetActiveWindow(form.Form());
  Flush(*form.window);
  EXPECT_EQ(form.FocusedOption(), 3);
  EXPECT_TRUE(form.events.chosen.empty());
}

// A press on an option button that the pointer leaves before the release chooses nothing.
TEST(Mouse, APressDraggedOffTheButtonChoosesNothing) {
  Form1Window form;
  HWND button = form.Option(2);
  // Coordinates are relative to the button, which is 201 by 41 pixels at 120 dots per inch: (100,
  // 20) is inside it, (100, 300) far below.
  PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 20));
  Flush(*form.window);
  PostMessageW(button, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, 300));
  PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(100, 300));
  Flush(*form.window);
  EXPECT_TRUE(form.events.chosen.empty());
  EXPECT_TRUE(form.Checked().empty());
}

TEST(Closing, TheUsersCloseIsReportedOnceAndTheWindowIsGone) {
  Form1Window form;
  // Kept now, since the handle is still needed once the window is destroyed.
  HWND handle = form.Form();
  SendMessageW(handle, WM_CLOSE, 0, 0);
  Flush(*form.window);
  EXPECT_EQ(form.events.closed, 1);
  EXPECT_FALSE(IsWindow(handle));
  // Releasing the object after the user's close must not report a second close.
  form.window.reset();
  EXPECT_EQ(form.events.closed, 1);
}

TEST(Closing, EndingTheWindowFromItsOwnerIsNoUsersClose) {
  Form1Window form;
  HWND handle = form.Form();
  form.window.reset();
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_EQ(form.events.closed, 0);
}

}  // namespace
}  // namespace forms::test
