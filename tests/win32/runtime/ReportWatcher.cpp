#include "ReportWatcher.h"

#include <chrono>
#include <string>

namespace forms::win32::testing {
namespace {

struct Search {
  HWND owner;
  DWORD processId;
  HWND box = nullptr;
};

std::wstring ImagePath(DWORD processId) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
  if (!process) return {};
  wchar_t path[MAX_PATH] = {};
  DWORD length = MAX_PATH;
  BOOL ok = QueryFullProcessImageNameW(process, 0, path, &length);
  CloseHandle(process);
  return ok ? std::wstring(path, length) : std::wstring();
}

// Another process that runs this same test program: a death test's child. Other suites that
// run beside this one show boxes of their own, which are not ours to read or close.
bool IsSiblingRun(DWORD processId) {
  if (processId == GetCurrentProcessId()) return false;
  static const std::wstring self = ImagePath(GetCurrentProcessId());
  return !self.empty() && _wcsicmp(ImagePath(processId).c_str(), self.c_str()) == 0;
}

bool Wanted(HWND window, const Search& search) {
  if (search.owner) return GetWindow(window, GW_OWNER) == search.owner;
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  if (search.processId == 0) return IsSiblingRun(processId);
  return processId == search.processId;
}

BOOL CALLBACK FindOwnedBox(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  bool box = Wanted(window, *search) && IsWindowVisible(window) && std::wstring(name) == L"#32770";
  if (box) search->box = window;
  return !box;
}

BOOL CALLBACK LongestStatic(HWND child, LPARAM data) {
  auto* text = reinterpret_cast<std::string*>(data);
  wchar_t name[16] = {};
  GetClassNameW(child, name, 16);
  if (_wcsicmp(name, L"Static") != 0) return TRUE;
  // Asked by message: the box may belong to another process.
  wchar_t wide[512] = {};
  DWORD_PTR length = 0;
  SendMessageTimeoutW(child, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(wide), SMTO_ABORTIFHUNG,
                      2000, &length);
  char utf8[1024] = {};
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8, sizeof utf8, nullptr, nullptr);
  if (std::string(utf8).size() > text->size()) *text = utf8;
  return TRUE;
}

}  // namespace

ReportWatcher::ReportWatcher(HWND owner, DWORD processId)
    : owner_(owner), processId_(processId), thread_([this] { Watch(); }) {}

ReportWatcher::~ReportWatcher() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

std::string ReportWatcher::Text() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  return text_;
}

void ReportWatcher::Watch() {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!stop_ && std::chrono::steady_clock::now() < deadline) {
    Search search{owner_, processId_};
    EnumWindows(FindOwnedBox, reinterpret_cast<LPARAM>(&search));
    if (search.box) {
      EnumChildWindows(search.box, LongestStatic, reinterpret_cast<LPARAM>(&text_));
      PostMessageW(search.box, WM_COMMAND, IDOK, 0);
      return;
    }
    Sleep(10);
  }
}

}  // namespace forms::win32::testing
