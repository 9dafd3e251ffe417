#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace forms::win32 {

// Text in UTF-8 or ASCII, as every report of the runtime is built, to the platform's UTF-16.
std::wstring Widen(std::string_view utf8);
// Windows-1251 text, as the program's records store their texts, to UTF-16.
std::wstring WidenCyrillic(std::string_view text);

// The title of every report box: the program's name once the records are read.
void SetReportTitle(std::wstring title);
// Shows `text` in a message box owned by `owner` (none: a top-level box) and waits for the user.
void ShowReport(std::string_view text, HWND owner);
// Shows `text` and ends the process with exit status 1: what the runtime does when the program
// cannot go on (a start that failed, a member the runtime does not offer).
[[noreturn]] void FatalReport(std::string_view text);

}  // namespace forms::win32
