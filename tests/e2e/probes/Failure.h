// How a probe says that it failed: one line on standard error naming the
// command, what failed and the Windows error code (with the system's words for
// it), and the same as a JSON line on standard output for the driver. A probe
// that fails without a word leaves the test to guess.
#pragma once

#include "Describe.h"
#include "Json.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <utility>

namespace probe {

// The command being run, for the messages ("winprobe windows").
inline std::string& CommandName() {
  static std::string name = "probe";
  return name;
}

inline std::string ErrorText(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                     FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring words = n && text ? std::wstring(text, n) : std::wstring();
  if (text) LocalFree(text);
  while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' || words.back() == L' ')) words.pop_back();
  return Utf8(words);
}

// Reports a failure; returns the exit code for it (1). `code` is the Windows
// error code, 0 when the failure has none; `json` what the command's answer
// says besides (a flag the driver reads).
inline int Fail(const std::string& what, DWORD code = 0, JsonLine json = {}) {
  std::string line = CommandName() + ": " + what;
  json.str("error", what);
  if (code != 0) {
    const std::string words = ErrorText(code);
    line += " (error " + std::to_string(code) + (words.empty() ? "" : ": " + words) + ")";
    json.num("code", code);
  }
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  json.print();
  return 1;
}

// A failed call of the system: its name and GetLastError, read at once.
inline int FailedCall(const char* call, JsonLine json = {}) {
  const DWORD code = GetLastError();
  return Fail(std::string(call) + " failed", code, std::move(json));
}

// Wrong arguments: what the command takes. Exit code 2.
inline int Misuse(const char* usage) {
  Fail(std::string("usage: ") + usage);
  return 2;
}

// A crash says where it happened rather than ending the process silently.
inline LONG WINAPI ReportCrash(EXCEPTION_POINTERS* info) {
  const EXCEPTION_RECORD* record = info->ExceptionRecord;
  char text[128];
  std::snprintf(text, sizeof text, "crashed: exception 0x%08lx at %p", static_cast<unsigned long>(record->ExceptionCode),
                record->ExceptionAddress);
  Fail(text);
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace probe
