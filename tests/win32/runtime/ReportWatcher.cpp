/*
 * Finds a message box from a second thread while the thread that caused it is blocked. Watch
 * starts with the constructor, polls the top-level windows, copies the box's text into text_ and
 * then presses OK, which lets the blocked call return. Text and the destructor both set stop_ and
 * join.
 */
#include "ReportWatcher.h"

#include <chrono>

namespace forms::win32::testing {
namespace {

struct Search {
  HWND owner;
  HWND box = nullptr;
};

BOOL CALLBACK FindOwnedBox(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  // A message box is a dialog, whose system window class is "#32770".
  bool box = GetWindow(window, GW_OWNER) == search->owner && IsWindowVisible(window) &&
             std::wstring(name) == L"#32770";
  if (box) search->box = window;
  // FALSE ends the enumeration at the first match.
  return !box;
}

BOOL CALLBACK LongestStatic(HWND child, LPARAM data) {
  auto* text = reinterpret_cast<std::string*>(data);
  wchar_t name[16] = {};
  GetClassNameW(child, name, 16);
  char buffer[512] = {};
  if (_wcsicmp(name, L"Static") == 0 && GetWindowTextA(child, buffer, sizeof buffer) > 0) {
    // A box can hold an icon and its message, both static controls; the longest text is taken as
    // the message.
    if (std::string(buffer).size() > text->size()) *text = buffer;
  }
  return TRUE;
}

}  // namespace

ReportWatcher::ReportWatcher(HWND owner) : owner_(owner), thread_([this] { Watch(); }) {}

ReportWatcher::~ReportWatcher() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

std::string ReportWatcher::Text() {
  stop_ = true;
  // Joining comes before the read, as text_ has no lock.
  if (thread_.joinable()) thread_.join();
  return text_;
}

void ReportWatcher::Watch() {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!stop_ && std::chrono::steady_clock::now() < deadline) {
    Search search{owner_};
    EnumWindows(FindOwnedBox, reinterpret_cast<LPARAM>(&search));
    if (search.box) {
      EnumChildWindows(search.box, LongestStatic, reinterpret_cast<LPARAM>(&text_));
      // Posted after the text is read, because OK destroys the box.
      PostMessageW(search.box, WM_COMMAND, IDOK, 0);
      return;
    }
    Sleep(10);
  }
}

}  // namespace forms::win32::testing
