#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Form1Tree.h"
#include "FormWindow.h"
#include "WindowProbe.h"

namespace forms::test {

inline constexpr std::uint32_t kFormColour = 0x00C0C0;  // 0xRRGGBB
inline constexpr std::uint32_t kOptionColour = 0xC0FFFF;
inline constexpr std::uint32_t kFrameColour = 0xE0E0E0;

inline const wchar_t* const kCaptions[] = {
    L"DUDA им. Е.Н.Зервина",
    L"DUDA. Зал античной культуры",
    L"DUDA. Парадная лестница",
    L"Здание музея изобразительных искусств им. Е.Н. Зервина",
    L"Сикстанская Мадонна",
    L"Р. Ванэ. \"Геркулес и Омфала\"",
    L"М. Толэн. \"Похищение Европы\"",
};

// Rectangles at 120 dots per inch, 12 twips a pixel.
inline const PixelRect kOptionRects[] = {
    {0, 10, 201, 51},  {0, 70, 201, 41},  {0, 120, 201, 41}, {0, 170, 201, 51},
    {0, 230, 201, 41}, {0, 280, 201, 51}, {0, 340, 201, 51},
};
inline constexpr PixelRect kFrameRect{210, 10, 431, 391};
// In the frame, by picture number 1 ... 7.
inline const PixelRect kPictureRects[] = {
    {0, 20, 411, 361}, {-10, 20, 550, 405}, {10, 20, 411, 361}, {0, 20, 431, 371},
    {0, 20, 431, 371}, {0, 20, 431, 371},   {0, 20, 431, 371},
};

// One window of the program's form with the queries the checks need.
class Form1Window {
 public:
  Form1Window() : window(win32::FormWindow::Create(LoadForm1().tree, events)) {
    window->Show();
    Flush(*window);
  }

  HWND Form() const { return window->Handle(); }
  HWND Option(int index) const {
    return FindWindowExW(Form(), nullptr, L"Button", kCaptions[index]);
  }
  HWND Frame() const { return FindWindowExW(Form(), nullptr, L"FormsFrame", nullptr); }
  // The frame holds Image7 ... Image1 in stored order.
  HWND Picture(int number) const { return Children(Frame()).at(7 - number); }
  static std::uint8_t PictureId(int number) { return static_cast<std::uint8_t>(number + 2); }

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
  int FocusedOption() const {
    for (int index = 0; index < 7; ++index)
      if (GetFocus() == Option(index)) return index;
    return -1;
  }
  void Click(int index) {
    SendMessageW(Option(index), BM_CLICK, 0, 0);
    Flush(*window);
  }
  void ShowOnly(int number) {
    for (int other = 1; other <= 7; ++other)
      window->SetPictureVisible(PictureId(other), other == number);
    Flush(*window);
  }

  RecordingEvents events;
  std::unique_ptr<win32::FormWindow> window;
};

// A suite whose cases do not depend on what the one before did shares one window: closing a
// window costs seconds on a display with no window manager.
template <class Base>
class SharedWindow : public Base {
 protected:
  static void SetUpTestSuite() { form = new Form1Window; }
  static void TearDownTestSuite() {
    delete form;
    form = nullptr;
  }
  static inline Form1Window* form = nullptr;
};

}  // namespace forms::test
