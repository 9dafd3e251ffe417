/*
 * Converts narrow text to UTF-16 and shows reports in message boxes under one shared title, which
 * keeps its default until SetReportTitle replaces it.
 */
#include "FatalReport.h"

#include <utility>

namespace forms::win32 {
namespace {

std::wstring& ReportTitle() {
  static std::wstring title = L"Run-time error";
  return title;
}

std::wstring WidenFrom(UINT codePage, std::string_view text) {
  // MultiByteToWideChar treats a length of 0 as an error, so empty text must not reach it.
  if (text.empty()) return {};
  int size = static_cast<int>(text.size());
  // The first call only measures and the second fills. With an explicit size no terminator is
  // counted: the 3 bytes of "abc" give length 3.
  int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
  return wide;
}

}  // namespace

std::wstring Widen(std::string_view utf8) {
  return WidenFrom(CP_UTF8, utf8);
}
std::wstring WidenCyrillic(std::string_view text) {
  return WidenFrom(1251, text);
}

void SetReportTitle(std::wstring title) {
  ReportTitle() = std::move(title);
}

void ShowReport(std::string_view text, HWND owner) {
  MessageBoxW(owner, Widen(text).c_str(), ReportTitle().c_str(), MB_OK | MB_ICONERROR);
}

void FatalReport(std::string_view text) {
  ShowReport(text, nullptr);
  ExitProcess(1);
}

}  // namespace forms::win32
