// startup_bench [RUNS]: starts the viewer and the minimal window program, alternately, RUNS
// times each (20 when absent), and reports for each the time from CreateProcess to the window's
// first complete paint and its peak working set after that paint.
//
// The first paint is taken as done when the window's client area, read back from the screen,
// matches what that program's window shows once it has settled. The settled picture is captured
// once per program before the timed runs, two seconds after the program went idle. Waiting for
// the process to go idle (WaitForInputIdle) comes first, so the read-backs do not compete with
// the program's own start; the idle time is reported too.

#include <windows.h>

#include <psapi.h>  // after windows.h, whose types it uses

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "Figures.h"
#include "window/Handles.h"

namespace forms::bench {
namespace {

using win32::SelectScope;
using win32::UniqueHbitmap;
using win32::UniqueHdc;
using win32::WindowDc;

constexpr DWORD kWaitMs = 30000;
constexpr wchar_t kViewer[] = L"Сольвирант4.exe";
constexpr wchar_t kMinimal[] = L"minimal_window.exe";

// The client area's pixels, 32 bits each, as the screen shows them.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  bool operator==(const Picture&) const = default;
};

Picture CaptureClient(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  POINT origin = {0, 0};
  ClientToScreen(window, &origin);
  Picture picture{client.right, client.bottom, {}};
  BITMAPINFO info = {};
  info.bmiHeader = {
      sizeof(BITMAPINFOHEADER), picture.width, -picture.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  WindowDc screen(nullptr);
  UniqueHbitmap bitmap(CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  UniqueHdc memory(CreateCompatibleDC(screen.get()));
  if (!bitmap || !memory) return picture;
  {
    SelectScope select(memory.get(), bitmap.get());
    BitBlt(memory.get(), 0, 0, picture.width, picture.height, screen.get(), origin.x, origin.y,
           SRCCOPY);
  }
  auto* first = static_cast<const std::uint32_t*>(bits);
  picture.pixels.assign(first, first + picture.width * picture.height);
  return picture;
}

struct Search {
  DWORD processId;
  HWND found;
};

BOOL CALLBACK TakeIfOwned(HWND window, LPARAM lParam) {
  auto* search = reinterpret_cast<Search*>(lParam);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->processId || !IsWindowVisible(window)) return TRUE;
  search->found = window;
  return FALSE;
}

// The visible top-level window of the process, if it has one yet.
HWND WindowOf(DWORD processId) {
  Search search{processId, nullptr};
  EnumWindows(TakeIfOwned, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// One started program, ended as a user would end it (closing its window) when it goes.
class Child {
 public:
  Child(const std::wstring& path, const std::wstring& arguments) {
    std::wstring commandLine = L"\"" + path + L"\" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    started_ = NowMs();
    if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &info))
      return;
    process_.reset(info.hProcess);
    UniqueKernel thread(info.hThread);
    processId_ = info.dwProcessId;
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (!process_) return;
    if (HWND window = WindowOf(processId_)) PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process_.get(), kWaitMs) != WAIT_OBJECT_0)
      TerminateProcess(process_.get(), 1);
  }

  bool Started() const { return static_cast<bool>(process_); }
  double StartedAt() const { return started_; }
  bool WaitIdle() { return WaitForInputIdle(process_.get(), kWaitMs) == 0; }
  HWND Window() const { return WindowOf(processId_); }
  double PeakWorkingSetMb() const {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(process_.get(), &counters, sizeof counters)) return 0;
    return static_cast<double>(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
  }

 private:
  UniqueKernel process_;
  DWORD processId_ = 0;
  double started_ = 0;
};

struct Program {
  const char* name;
  std::wstring path;
  std::wstring arguments;
  Picture settled;
  std::vector<double> idleMs, paintMs, peakMb;
};

// Polls the screen until the window shows `settled`; the time since the start, or none.
std::optional<double> WaitForPicture(const Child& child, const Picture& settled) {
  double deadline = NowMs() + kWaitMs;
  while (NowMs() < deadline) {
    HWND window = child.Window();
    if (window && CaptureClient(window) == settled) return NowMs() - child.StartedAt();
    Sleep(1);  // leaves the processor to the starting program between read-backs
  }
  return std::nullopt;
}

bool Settle(Program& program) {
  Child child(program.path, program.arguments);
  if (!child.Started() || !child.WaitIdle()) return false;
  Sleep(2000);
  HWND window = child.Window();
  if (!window) return false;
  program.settled = CaptureClient(window);
  return !program.settled.pixels.empty();
}

bool TimeOneStart(Program& program) {
  Child child(program.path, program.arguments);
  if (!child.Started() || !child.WaitIdle()) return false;
  double idle = NowMs() - child.StartedAt();
  std::optional<double> painted = WaitForPicture(child, program.settled);
  if (!painted) return false;
  program.idleMs.push_back(idle);
  program.paintMs.push_back(*painted);
  program.peakMb.push_back(child.PeakWorkingSetMb());
  return true;
}

int Fail(const char* what, const Program& program) {
  std::fprintf(stderr, "startup_bench: %s: %s\n", program.name, what);
  return 1;
}

void Report(const Program& viewer, const Program& minimal) {
  for (const Program* program : {&viewer, &minimal}) {
    std::printf("%s (client %d x %d)\n", program->name, program->settled.width,
                program->settled.height);
    PrintSpread("  start to idle", "ms", SpreadOf(program->idleMs), program->idleMs.size());
    PrintSpread("  start to first paint", "ms", SpreadOf(program->paintMs),
                program->paintMs.size());
    PrintSpread("  peak working set", "MB", SpreadOf(program->peakMb), program->peakMb.size());
  }
  double ratio = SpreadOf(viewer.paintMs).median / SpreadOf(minimal.paintMs).median;
  double extra = SpreadOf(viewer.peakMb).median - SpreadOf(minimal.peakMb).median;
  std::printf("start-up ratio (medians, viewer / minimal): %.3f  (goal at most 1.1: %s)\n", ratio,
              ratio <= 1.1 ? "met" : "not met");
  std::printf("peak working set over the minimal program: %.2f MB  (goal within 8 MB: %s)\n", extra,
              extra <= 8.0 ? "met" : "not met");
}

}  // namespace
}  // namespace forms::bench

int main(int argc, char** argv) {
  using namespace forms::bench;
  int runs = argc > 1 ? std::atoi(argv[1]) : 20;
  if (runs < 1) runs = 1;
  std::wstring folder = ExeFolder();
  Program viewer{"viewer", folder + kViewer, L"", {}, {}, {}, {}};
  Program minimal{"minimal window program", folder + kMinimal, L"", {}, {}, {}, {}};
  if (!Settle(viewer)) return Fail("no settled window", viewer);
  minimal.arguments =
      std::to_wstring(viewer.settled.width) + L" " + std::to_wstring(viewer.settled.height);
  if (!Settle(minimal)) return Fail("no settled window", minimal);
  for (int run = 0; run < runs; ++run) {
    // Each pair alternates which goes first, so that neither always follows the other.
    Program* first = run % 2 ? &minimal : &viewer;
    Program* second = run % 2 ? &viewer : &minimal;
    if (!TimeOneStart(*first)) return Fail("did not paint its settled window", *first);
    if (!TimeOneStart(*second)) return Fail("did not paint its settled window", *second);
  }
  Report(viewer, minimal);
  return 0;
}
