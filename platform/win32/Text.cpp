// Text.cpp: the ANSI code page and conversions between it, UTF-16 and UTF-8.
#include <climits>

#include "platform/win32/Win32Convert.h"

namespace plat {
namespace {

// Win32 takes lengths as int. A size above INT_MAX becomes -1, which the callers turn into a
// failure before any call, since the API reads -1 as "up to the terminating null".
int ToInt(std::size_t n) { return n > INT_MAX ? -1 : static_cast<int>(n); }

// An empty result has two meanings, and *ok tells them apart: true for empty input, false for a
// conversion that failed. With MB_ERR_INVALID_CHARS in flags, one malformed sequence fails the
// whole text.
std::wstring ToWide(UINT codePage, DWORD flags, std::string_view text, bool* ok) {
    *ok = true;
    // MultiByteToWideChar reports a length of 0 as an error, so empty text has to be answered
    // before it.
    if (text.empty()) return {};
    const int inLen = ToInt(text.size());
    const int n = inLen < 0 ? 0 : MultiByteToWideChar(codePage, flags, text.data(), inLen, nullptr, 0);
    if (n <= 0) {
        *ok = false;
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(codePage, flags, text.data(), inLen, wide.data(), n);
    return wide;
}

}  // namespace

namespace win32 {
std::wstring Widen(std::string_view utf8) {
    bool ok = false;
    return ToWide(CP_UTF8, 0, utf8, &ok);
}
std::string Narrow(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int wideLen = ToInt(wide.size());
    const int n = wideLen < 0 ? 0 : WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLen, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string utf8(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLen, utf8.data(), n, nullptr, nullptr);
    return utf8;
}
}  // namespace win32

// Without the leading :: the name would find this function again and recurse without end.
bool IsDBCSLeadByte(std::uint8_t byte) { return ::IsDBCSLeadByte(byte) != FALSE; }

std::uint32_t CharUpperBuffA(char* text, std::uint32_t length) {
    return ::CharUpperBuffA(text, length);
}

// Succeeds only when every character has an exact counterpart in the ANSI code page. *ansiOut is
// emptied first, so it stays empty on failure, and utf8 must not be a view of it.
bool Utf8ToAnsi(std::string_view utf8, std::string* ansiOut) {
    ansiOut->clear();
    bool ok = false;
    const std::wstring wide = ToWide(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, &ok);
    if (!ok) return false;
    if (wide.empty()) return true;

    // A system whose ANSI code page is UTF-8 represents everything, and refuses
    // the best-fit flag and the default-character report for that code page.
    const bool utf8Acp = GetACP() == CP_UTF8;
    // Without this flag a character could turn into a mere look-alike, and usedDefault would not
    // report it.
    const DWORD flags = utf8Acp ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* usedDefaultOut = utf8Acp ? nullptr : &usedDefault;
    const int wideLen = static_cast<int>(wide.size());
    const int n = WideCharToMultiByte(CP_ACP, flags, wide.data(), wideLen, nullptr, 0, nullptr,
                                      usedDefaultOut);
    // The measuring call already reports a replaced character, so nothing is allocated for text
    // that will be refused. With a UTF-8 code page usedDefault stays FALSE.
    if (n <= 0 || usedDefault) return false;
    std::string ansi(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, flags, wide.data(), wideLen, ansi.data(), n, nullptr, usedDefaultOut);
    if (usedDefault) return false;
    *ansiOut = std::move(ansi);
    return true;
}

bool AnsiToUtf8Exact(std::string_view ansi, std::string* utf8Out) {
    utf8Out->clear();
    bool ok = false;
    const std::wstring wide = ToWide(CP_ACP, MB_ERR_INVALID_CHARS, ansi, &ok);
    if (!ok) return false;
    *utf8Out = win32::Narrow(wide);
    return true;
}

// Unlike AnsiToUtf8Exact, this passes no MB_ERR_INVALID_CHARS, so a stray byte does not cost the
// caller the rest of the text.
std::string AnsiToUtf8(std::string_view ansi) {
    bool ok = false;
    const std::wstring wide = ToWide(CP_ACP, 0, ansi, &ok);
    if (wide.empty()) return {};
    const int wideLen = static_cast<int>(wide.size());
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLen, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string utf8(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLen, utf8.data(), n, nullptr, nullptr);
    return utf8;
}

}  // namespace plat
