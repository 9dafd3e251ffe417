#include <windows.h>

#include <gtest/gtest.h>

// The suite runs on a virtual display whose density makes every stored twip a whole pixel.
TEST(Win32Environment, ScreenDensityIs120DotsPerInch) {
  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 120);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 120);
  ReleaseDC(nullptr, screen);
}

TEST(Win32Environment, TopLevelWindowCanBeCreated) {
  HWND window = CreateWindowExW(0, L"STATIC", L"smoke", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                CW_USEDEFAULT, 200, 100, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(DestroyWindow(window));
}
