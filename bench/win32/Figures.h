#pragma once

// What the benchmarks of the running program share: a monotonic clock in milliseconds and the
// order statistics they report.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "window/Handles.h"

namespace forms::bench {

inline double NowMs() {
  static const double ticksPerMs = [] {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(frequency.QuadPart) / 1000.0;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / ticksPerMs;
}

// Process, thread and pipe handles.
struct KernelTraits {
  using Type = HANDLE;
  static constexpr Type kEmpty = nullptr;
  static void Close(Type handle) { CloseHandle(handle); }
};
using UniqueKernel = win32::UniqueHandle<KernelTraits>;

struct Spread {
  double median = 0, p10 = 0, p90 = 0, min = 0, max = 0;
};

// Nearest-rank order statistics; the median of an even count is the mean of the middle two.
inline Spread SpreadOf(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  std::size_t n = values.size();
  auto rank = [&](double fraction) { return values[static_cast<std::size_t>(fraction * (n - 1))]; };
  double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return {median, rank(0.1), rank(0.9), values.front(), values.back()};
}

inline void PrintSpread(const char* what, const char* unit, const Spread& s, std::size_t count) {
  std::printf("%-34s median %9.3f %s  (p10 %.3f, p90 %.3f, min %.3f, max %.3f; %zu runs)\n", what,
              s.median, unit, s.p10, s.p90, s.min, s.max, count);
}

// The folder of this executable, where the build puts the programs it measures.
inline std::wstring ExeFolder() {
  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

}  // namespace forms::bench
