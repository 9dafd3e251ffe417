#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

namespace forms::win32::testing {

// Watches, from a thread of its own, for a message box owned by `owner` (or, with no owner, any
// box of process `processId`, or for 0 of another process running this same test program, as a
// death test's child does) while the test waits for the call that shows it: reads the box's text
// and closes it.
class ReportWatcher {
 public:
  explicit ReportWatcher(HWND owner, DWORD processId = 0);
  ~ReportWatcher();
  ReportWatcher(const ReportWatcher&) = delete;
  ReportWatcher& operator=(const ReportWatcher&) = delete;

  // Once the watched call has returned: the text of the box it showed, empty when none came.
  std::string Text();

 private:
  void Watch();

  HWND owner_;
  DWORD processId_;
  std::atomic<bool> stop_{false};
  std::string text_;
  std::thread thread_;
};

}  // namespace forms::win32::testing
