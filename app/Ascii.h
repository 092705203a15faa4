// Ascii.h: ASCII letters without case, as Windows compares class names,
// program file names and our own keys. Bytes of UTF-8 text beyond ASCII are
// never letters; a double-byte character of the code page can have a letter
// for its trail byte, so text in the code page is walked by its characters
// by the caller (ClassBeginsWith) rather than lower-cased whole.
#pragma once

#include <string>
#include <string_view>

inline char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = LowerAscii(c);
    return out;
}

inline bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}
