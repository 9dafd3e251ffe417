// The built program run as a user runs it, in a process of its own: real clicks on its option
// buttons, its window closed by the window system's own message, a damaged copy refused. The
// runtime's test entry, started as a thread of that process, sets faults and reads state.

#include <windows.h>
// After windows.h, whose types it uses.
#include <psapi.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ReportWatcher.h"
#include "TestHooks.h"

namespace forms::win32::testing {
namespace {

using ::testing::HasSubstr;

constexpr std::int32_t kFailure = static_cast<std::int32_t>(0x80004005);
constexpr DWORD kWaitMs = 20000;

std::filesystem::path BinFolder() {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::filesystem::path(path).parent_path();
}
const wchar_t kProgramName[] = L"Сольвирант4.exe";

struct WindowSearch {
  DWORD processId;
  HWND found = nullptr;
};
BOOL CALLBACK FindFormWindow(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<WindowSearch*>(data);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  wchar_t name[32] = {};
  GetClassNameW(window, name, 32);
  if (processId != search->processId || std::wstring(name) != L"FormsForm") return TRUE;
  search->found = window;
  return FALSE;
}

BOOL CALLBACK CollectButtons(HWND child, LPARAM data) {
  wchar_t name[16] = {};
  GetClassNameW(child, name, 16);
  if (_wcsicmp(name, L"Button") == 0) reinterpret_cast<std::vector<HWND>*>(data)->push_back(child);
  return TRUE;
}

// The program's process, ended when the test is done with it.
class ProgramProcess {
 public:
  explicit ProgramProcess(const std::filesystem::path& program) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring commandLine = L"\"" + program.wstring() + L"\"";
    started_ = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                              nullptr, program.parent_path().c_str(), &startup, &process_);
  }
  ~ProgramProcess() {
    if (!started_) return;
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_.hProcess, 99);
      WaitForSingleObject(process_.hProcess, kWaitMs);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  bool Started() const { return started_; }
  DWORD Id() const { return process_.dwProcessId; }

  HWND Window() {
    for (DWORD waited = 0; !window_ && waited < kWaitMs; waited += 50) {
      WindowSearch search{process_.dwProcessId};
      EnumWindows(FindFormWindow, reinterpret_cast<LPARAM>(&search));
      if (search.found && IsWindowVisible(search.found))
        window_ = search.found;
      else
        Sleep(50);
    }
    return window_;
  }

  // The option buttons from top to bottom: Index 0 first.
  std::vector<HWND> Options() {
    std::vector<HWND> buttons;
    EnumChildWindows(Window(), CollectButtons, reinterpret_cast<LPARAM>(&buttons));
    std::sort(buttons.begin(), buttons.end(), [](HWND a, HWND b) {
      RECT ra, rb;
      GetWindowRect(a, &ra);
      GetWindowRect(b, &rb);
      return ra.top < rb.top;
    });
    return buttons;
  }

  // A click as the button gives it; returns once the program's thread has dealt with it,
  // report box and all (a watcher closes the box).
  void Click(HWND button) {
    DWORD_PTR ignored;
    SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_NORMAL, kWaitMs, &ignored);
  }

  std::uint32_t Remote(FormsTestRemoteOp op, std::uint32_t argument, std::int32_t code = 0) {
    FormsTestRemoteCommand command{op, argument, code, 0xFFFFFFFF};
    return Remote(command);
  }
  // Runs `command` in the program's process and reads it back.
  std::uint32_t Remote(FormsTestRemoteCommand& command) {
    void* memory = VirtualAllocEx(process_.hProcess, nullptr, sizeof command,
                                  MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    WriteProcessMemory(process_.hProcess, memory, &command, sizeof command, nullptr);
    HANDLE thread =
        CreateRemoteThread(process_.hProcess, nullptr, 0, RemoteEntry(), memory, 0, nullptr);
    if (thread) {
      WaitForSingleObject(thread, kWaitMs);
      CloseHandle(thread);
    }
    ReadProcessMemory(process_.hProcess, memory, &command, sizeof command, nullptr);
    VirtualFreeEx(process_.hProcess, memory, 0, MEM_RELEASE);
    return command.result;
  }

  std::vector<int> Visible() {
    std::vector<int> visible;
    for (std::uint32_t id = 3; id <= 9; ++id) {
      visible.push_back(static_cast<int>(Remote(kFormsTestRemotePictureVisible, id)));
    }
    return visible;
  }

  // The exit status once the process has ended, or STILL_ACTIVE.
  DWORD ExitCode() {
    WaitForSingleObject(process_.hProcess, kWaitMs);
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
  }

 private:
  // The runtime's entry in the program's process: its formsrt.dll and ours are one file.
  LPTHREAD_START_ROUTINE RemoteEntry() {
    HMODULE local = LoadLibraryW(L"formsrt.dll");
    auto offset = reinterpret_cast<std::uintptr_t>(GetProcAddress(local, "FormsTestRemote")) -
                  reinterpret_cast<std::uintptr_t>(local);
    HMODULE modules[256];
    DWORD bytes = 0;
    EnumProcessModules(process_.hProcess, modules, sizeof modules, &bytes);
    for (DWORD i = 0; i < bytes / sizeof(HMODULE); ++i) {
      wchar_t name[MAX_PATH] = {};
      GetModuleBaseNameW(process_.hProcess, modules[i], name, MAX_PATH);
      if (_wcsicmp(name, L"formsrt.dll") == 0) {
        return reinterpret_cast<LPTHREAD_START_ROUTINE>(
            reinterpret_cast<std::uintptr_t>(modules[i]) + offset);
      }
    }
    return nullptr;
  }

  PROCESS_INFORMATION process_{};
  bool started_ = false;
  HWND window_ = nullptr;
};

std::vector<int> Only(int n) {
  std::vector<int> visible(7, 0);
  if (n >= 1 && n <= 7) visible[n - 1] = 1;
  return visible;
}

TEST(ProgramProcess, OpensWithImage1EachChoiceShowsItsPictureAndClosingEndsWithStatus0) {
  // The test entry must be reachable in the program's process.
  ASSERT_NE(GetProcAddress(LoadLibraryW(L"formsrt.dll"), "FormsTestRemote"), nullptr);
  ProgramProcess program(BinFolder() / kProgramName);
  ASSERT_TRUE(program.Started());
  ASSERT_NE(program.Window(), nullptr);
  EXPECT_EQ(program.Visible(), Only(1));
  std::vector<HWND> options = program.Options();
  ASSERT_EQ(options.size(), 7u);
  for (int index : {6, 2, 0, 5, 5, 1, 3, 4}) {
    SCOPED_TRACE(index);
    program.Click(options[index]);
    EXPECT_EQ(program.Visible(), Only(index + 1));
  }
  for (std::uint32_t id = 0; id <= 9; ++id) {
    EXPECT_EQ(program.Remote(kFormsTestRemoteReferences, id), 1u) << id;
  }
  PostMessageW(program.Window(), WM_CLOSE, 0, 0);
  EXPECT_EQ(program.ExitCode(), 0u);
}

TEST(ProgramProcess, EveryOtherHandlerSlotOfTheProgramIsEmptyAndRunsNothing) {
  ProgramProcess program(BinFolder() / kProgramName);
  ASSERT_TRUE(program.Started());
  ASSERT_NE(program.Window(), nullptr);
  FormsTestRemoteCommand command{kFormsTestRemoteRaiseUnbound, 0, 0, 0};
  EXPECT_EQ(program.Remote(command), 0u) << "handlers that ran";
  EXPECT_EQ(command.code, 153) << "events raised";
  EXPECT_EQ(program.Visible(), Only(1));
}

TEST(ProgramProcess, FailedAssignmentIsReportedInABoxOwnedByTheWindowWhichStaysUsable) {
  ProgramProcess program(BinFolder() / kProgramName);
  ASSERT_TRUE(program.Started());
  ASSERT_NE(program.Window(), nullptr);
  std::vector<HWND> options = program.Options();
  ASSERT_EQ(options.size(), 7u);
  for (int failing = 1; failing <= 7; ++failing) {
    SCOPED_TRACE(failing);
    program.Click(options[3]);
    program.Remote(kFormsTestRemoteFailVisible, static_cast<std::uint32_t>(failing), kFailure);
    ReportWatcher watcher(program.Window());
    program.Click(options[6]);
    std::string report = watcher.Text();
    EXPECT_THAT(report, HasSubstr("Visible assignment of the picture control Image" +
                                  std::to_string(failing) + " "));
    EXPECT_THAT(report, HasSubstr("0x80004005"));
    std::vector<int> visible = Only(4);
    for (int n = 1; n < failing; ++n)
      visible[n - 1] = 0;
    EXPECT_EQ(program.Visible(), visible);
    for (std::uint32_t id = 0; id <= 9; ++id) {
      EXPECT_EQ(program.Remote(kFormsTestRemoteReferences, id), 1u) << id;
    }
  }
  program.Click(options[0]);
  EXPECT_EQ(program.Visible(), Only(1));
  PostMessageW(program.Window(), WM_CLOSE, 0, 0);
  EXPECT_EQ(program.ExitCode(), 0u);
}

// A copy of the program with one byte changed, next to a copy of the runtime.
std::filesystem::path DamagedCopy(const std::vector<char>& find, char replacement) {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / L"formsrt-damaged";
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(BinFolder() / L"formsrt.dll", folder / L"formsrt.dll",
                             std::filesystem::copy_options::overwrite_existing);
  std::ifstream in(BinFolder() / kProgramName, std::ios::binary);
  std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto at = std::search(file.begin(), file.end(), find.begin(), find.end());
  if (at == file.end()) return {};
  *at = replacement;
  std::filesystem::path damaged = folder / kProgramName;
  std::ofstream(damaged, std::ios::binary)
      .write(file.data(), static_cast<std::streamsize>(file.size()));
  return damaged;
}

// The start is refused with the place of the fault, and the process ends with status 1.
TEST(ProgramProcess, DamagedRecordsAndStreamAreReportedWithTheirPlaceAndEndWithStatus1) {
  struct Case {
    const char* what;
    std::vector<char> find;  // the first place of the file that holds these bytes
    const char* report;
  };
  const Case cases[] = {
      // The header signature's '!', then the runtime build 8176 and the library name "*".
      {"project header signature", {'!', static_cast<char>(0xF0), 0x1F, '*'}, "image+0x"},
      // The stream's signature FF CC, its counted header length 49 and highest control id 9.
      {"stream signature",
       {static_cast<char>(0xFF), static_cast<char>(0xCC), 49, 0, 9},
       "stream+0x0000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::path damaged = DamagedCopy(c.find, '?');
    ASSERT_FALSE(damaged.empty());
    ProgramProcess program(damaged);
    ASSERT_TRUE(program.Started());
    ReportWatcher watcher(nullptr, program.Id());
    DWORD code = program.ExitCode();
    EXPECT_THAT(watcher.Text(), HasSubstr(c.report));
    EXPECT_EQ(code, 1u);
  }
}

}  // namespace
}  // namespace forms::win32::testing
