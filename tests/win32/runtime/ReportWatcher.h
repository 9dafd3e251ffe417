#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

namespace forms::win32::testing {

// Watches, from a thread of its own, for a message box owned by `owner` while the test thread
// sits in the call that shows it: reads the box's text and closes it.
class ReportWatcher {
 public:
  explicit ReportWatcher(HWND owner);
  ~ReportWatcher();
  ReportWatcher(const ReportWatcher&) = delete;
  ReportWatcher& operator=(const ReportWatcher&) = delete;

  // Once the watched call has returned: the text of the box it showed, empty when none came.
  std::string Text();

 private:
  void Watch();

  HWND owner_;
  std::atomic<bool> stop_{false};
  std::string text_;
  std::thread thread_;
};

}  // namespace forms::win32::testing
