// click_bench [CLICKS]: loads the built viewer into this process, builds its form through the
// runtime's test hooks (timed too, as the runtime's share of the start-up) and times CLICKS clicks
// (700 when absent) on its option buttons: from BM_CLICK sent to the button until UpdateWindow on
// the form returned, which paints everything the click invalidated, the frame's pictures and the
// buttons. Each click chooses the next option, so that every one hides a picture and shows another.
//
// The viewer's image carries no relocations, so it must load at its preferred base, and the
// system's start-up allocations of a process may already lie there. So this program links at an
// image base of its own with a small stack, and runs the measurement in a copy of itself that it
// starts suspended, after reserving the viewer's address range in it; the copy frees the range
// just before it loads the viewer, and binds the viewer's imports itself.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Figures.h"
#include "SectionImage.h"
#include "TestHooks.h"
#include "window/Handles.h"

namespace forms::bench {
namespace {

constexpr wchar_t kViewer[] = L"Сольвирант4.exe";
constexpr int kOptions = 7;
constexpr std::uint8_t kFirstPictureId = 3;

int Fail(const std::string& what) {
  std::fprintf(stderr, "click_bench: %s\n", what.c_str());
  return 1;
}

// Where the viewer's image goes and the project header's address, as its entry stub pushes it.
struct ViewerImage {
  std::uint32_t base = 0;
  std::uint32_t size = 0;
  std::uint32_t projectHeader = 0;
};

std::variant<ViewerImage, std::string> ReadViewerImage(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), {});
  if (file.empty()) return std::string("cannot read the viewer beside this program");
  auto mapped = records::MapSections(file);
  if (auto* error = std::get_if<ReadError<records::ImageFileRule>>(&mapped))
    return FormatError("file", *error);
  const auto& image = std::get<records::SectionImage>(mapped);
  auto header = image.EntryStubArgument();
  if (auto* error = std::get_if<ReadError<records::ImageFileRule>>(&header))
    return FormatError("image", *error);
  return ViewerImage{image.base, static_cast<std::uint32_t>(image.bytes.size()),
                     std::get<std::uint32_t>(header)};
}

void* AddressOf(std::uint32_t address) {
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(address));
}

void DrainMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

BOOL CALLBACK TakeIfOption(HWND window, LPARAM lParam) {
  wchar_t name[16];
  GetClassNameW(window, name, 16);
  LONG type = GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK;
  if (lstrcmpiW(name, L"Button") == 0 && type == BS_RADIOBUTTON)
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(window);
  return TRUE;
}

// The option buttons from the top of the column down, that is in order of Index.
std::vector<HWND> OptionButtons(HWND form) {
  std::vector<HWND> buttons;
  EnumChildWindows(form, TakeIfOption, reinterpret_cast<LPARAM>(&buttons));
  auto top = [](HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    return rect.top;
  };
  std::sort(buttons.begin(), buttons.end(), [&](HWND a, HWND b) { return top(a) < top(b); });
  return buttons;
}

// One click's time: until the button's click returned (the handler has run and the pictures
// are shown or hidden), and until the repaint is done too.
struct ClickTime {
  double handled, painted;
};

ClickTime TimeClick(HWND form, HWND button) {
  DrainMessages();
  double start = NowMs();
  SendMessageW(button, BM_CLICK, 0, 0);
  double handled = NowMs();
  UpdateWindow(form);
  return {handled - start, NowMs() - start};
}

struct ClickTimes {
  std::vector<double> handled, painted;
};

// Times the clicks; a click that leaves the wrong picture shown ends the run with none.
ClickTimes TimeClicks(const FormsTestTable& hooks, int clicks) {
  HWND form = hooks.window();
  std::vector<HWND> buttons = OptionButtons(form);
  if (buttons.size() != kOptions) return {};
  for (int k = 0; k < kOptions; ++k)  // warm-up: every picture painted once
    TimeClick(form, buttons[(k + 1) % kOptions]);
  ClickTimes times;
  for (int click = 0; click < clicks; ++click) {
    int index = (click + 1) % kOptions;
    ClickTime time = TimeClick(form, buttons[index]);
    if (!hooks.pictureVisible(static_cast<std::uint8_t>(kFirstPictureId + index))) return {};
    times.handled.push_back(time.handled);
    times.painted.push_back(time.painted);
  }
  return times;
}

// Copies what the measuring copy writes to this program's output until the copy closes it.
void ForwardOutput(HANDLE from) {
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(from, buffer, sizeof buffer, &got, nullptr) && got > 0)
    std::fwrite(buffer, 1, got, stdout);
  std::fflush(stdout);
}

// Starts the measuring copy of this program with the viewer's range held free for it, passes
// its output on and gives its exit status.
int RunMeasuringCopy(const ViewerImage& viewer, const std::string& clicks) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring commandLine =
      L"\"" + std::wstring(self) + L"\" --measure " + std::wstring(clicks.begin(), clicks.end());
  SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) return Fail("cannot make a pipe");
  UniqueKernel output(readEnd), input(writeEnd);
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = startup.hStdError = writeEnd;
  PROCESS_INFORMATION info = {};
  if (!CreateProcessW(self, commandLine.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                      nullptr, &startup, &info))
    return Fail("cannot start the measuring copy");
  UniqueKernel process(info.hProcess), thread(info.hThread);
  input.reset();
  if (!VirtualAllocEx(process.get(), AddressOf(viewer.base), viewer.size, MEM_RESERVE,
                      PAGE_NOACCESS)) {
    TerminateProcess(process.get(), 1);
    return Fail("the viewer's address range is taken in the measuring copy");
  }
  ResumeThread(thread.get());
  ForwardOutput(output.get());
  WaitForSingleObject(process.get(), INFINITE);
  DWORD status = 1;
  GetExitCodeProcess(process.get(), &status);
  return static_cast<int>(status);
}

// Fills one import address table entry; the table may lie in read-only pages.
bool Bind(FARPROC* entry, FARPROC target) {
  DWORD old = 0;
  if (!target || !VirtualProtect(entry, sizeof *entry, PAGE_READWRITE, &old)) return false;
  *entry = target;
  VirtualProtect(entry, sizeof *entry, old, &old);
  return true;
}

// The loader binds the imports of a library, not of a program loaded as one: this does for the
// viewer what the process loader does for it as the main program.
bool BindImports(HMODULE module) {
  auto* base = reinterpret_cast<std::uint8_t*>(module);
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS32*>(
      base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const IMAGE_DATA_DIRECTORY& directory =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  auto* import = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
  for (; directory.VirtualAddress && import->Name; ++import) {
    HMODULE library = LoadLibraryA(reinterpret_cast<const char*>(base + import->Name));
    if (!library) return false;
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA32*>(
        base + (import->OriginalFirstThunk ? import->OriginalFirstThunk : import->FirstThunk));
    auto* entries = reinterpret_cast<FARPROC*>(base + import->FirstThunk);
    for (; names->u1.AddressOfData; ++names, ++entries) {
      DWORD data = names->u1.AddressOfData;
      const char* name = IMAGE_SNAP_BY_ORDINAL32(data)
                             ? MAKEINTRESOURCEA(IMAGE_ORDINAL32(data))
                             : reinterpret_cast<const char*>(
                                   reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + data)->Name);
      if (!Bind(entries, GetProcAddress(library, name))) return false;
    }
  }
  return true;
}

// Gives the range that the starting copy held back to the loader, and loads the viewer in it.
bool LoadViewerAtItsBase(const ViewerImage& viewer, const std::wstring& path) {
  MEMORY_BASIC_INFORMATION region = {};
  VirtualQuery(AddressOf(viewer.base), &region, sizeof region);
  if (region.State == MEM_RESERVE && region.AllocationBase == AddressOf(viewer.base))
    VirtualFree(AddressOf(viewer.base), 0, MEM_RELEASE);
  HMODULE module = LoadLibraryExW(path.c_str(), nullptr, 0);
  return module == AddressOf(viewer.base) && BindImports(module);
}

constexpr int kBuilds = 20;

// The runtime's share of the start-up, in this process: building the form from the records and
// showing its window, and its first paint. The form stays loaded after the last build.
bool TimeBuilds(const FormsTestTable& hooks, const ViewerImage& viewer) {
  std::vector<double> built, painted;
  char report[512] = {};
  for (int build = 0; build < kBuilds; ++build) {
    if (build > 0) hooks.unload();
    double start = NowMs();
    if (hooks.load(AddressOf(viewer.projectHeader), report, sizeof report) != 0) {
      Fail(report);
      return false;
    }
    built.push_back(NowMs() - start);
    DrainMessages();
    UpdateWindow(hooks.window());
    painted.push_back(NowMs() - start);
  }
  PrintSpread("form built and shown", "ms", SpreadOf(built), built.size());
  PrintSpread("form built, shown and painted", "ms", SpreadOf(painted), painted.size());
  return true;
}

int Measure(const ViewerImage& viewer, const std::wstring& path, int clicks) {
  if (!LoadViewerAtItsBase(viewer, path))
    return Fail("the viewer did not load at its base with its imports bound");
  const FormsTestTable& hooks = *FormsTestHooks();
  if (!TimeBuilds(hooks, viewer)) return 1;
  ClickTimes times = TimeClicks(hooks, clicks);
  hooks.unload();
  if (times.painted.empty()) return Fail("the clicks did not show the chosen pictures");
  PrintSpread("click handled (BM_CLICK returned)", "ms", SpreadOf(times.handled),
              times.handled.size());
  Spread spread = SpreadOf(times.painted);
  PrintSpread("click to repaint", "ms", spread, times.painted.size());
  std::printf("click to repaint, goal under 2 ms: %s\n", spread.median < 2.0 ? "met" : "not met");
  std::fflush(stdout);
  return 0;
}

}  // namespace
}  // namespace forms::bench

int main(int argc, char** argv) {
  using namespace forms::bench;
  bool measuring = argc > 1 && std::string(argv[1]) == "--measure";
  std::string clicks = argc > (measuring ? 2 : 1) ? argv[measuring ? 2 : 1] : "700";
  std::wstring path = ExeFolder() + kViewer;
  auto viewer = ReadViewerImage(path);
  if (auto* error = std::get_if<std::string>(&viewer)) return Fail(*error);
  if (!measuring) return RunMeasuringCopy(std::get<ViewerImage>(viewer), clicks);
  return Measure(std::get<ViewerImage>(viewer), path, std::max(1, std::atoi(clicks.c_str())));
}
