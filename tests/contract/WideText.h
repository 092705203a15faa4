// WideText.h: UTF-8 to the wide characters of the Windows calls, for the
// contract tests' Windows-only helpers.
#pragma once

#include <windows.h>

#include <string>

namespace contract {

inline std::wstring Wide(const std::string& utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

}  // namespace contract
