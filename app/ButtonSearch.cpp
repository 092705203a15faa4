// ButtonSearch.cpp: the tables, the caption match and the search.
#include "app/ButtonSearch.h"

#include <cstdint>
#include <vector>

namespace {

std::vector<std::string> ConvertPatterns() {
    std::vector<std::string> out;
    for (const char* pattern : AssentCaptions) {
        std::string ansi;
        // A stand-in character would match captions the pattern never meant.
        if (plat::Utf8ToAnsi(pattern, &ansi) && !ansi.empty()) out.push_back(std::move(ansi));
    }
    return out;
}

// The caption of a window in upper case, at most kCaptionBufferSize - 1 bytes;
// empty when it cannot be read.
std::string UpperCaption(plat::Hwnd window) {
    char buffer[kCaptionBufferSize] = {};
    const int length = plat::GetWindowTextA(window, buffer, kCaptionBufferSize);
    if (length <= 0) return {};
    plat::CharUpperBuffA(buffer, static_cast<std::uint32_t>(length));
    return std::string(buffer, static_cast<std::size_t>(length));
}

}  // namespace

std::span<const std::string> AnsiAssentCaptions() {
    static const std::vector<std::string> patterns = ConvertPatterns();
    return patterns;
}

bool ContainsAtCharBoundary(std::string_view text, std::string_view pattern) {
    if (pattern.empty()) return false;
    for (std::size_t i = 0; i + pattern.size() <= text.size();) {
        if (text.compare(i, pattern.size(), pattern) == 0) return true;
        i += plat::IsDBCSLeadByte(static_cast<std::uint8_t>(text[i])) ? 2 : 1;
    }
    return false;
}

plat::Hwnd FindAssentButton(plat::Hwnd parent) {
    const auto patterns = AnsiAssentCaptions();
    for (const char* className : ButtonClasses) {
        for (const std::string& pattern : patterns) {
            plat::Hwnd window = plat::FindWindowExA(parent, plat::kNoWindow, className, nullptr);
            while (window != plat::kNoWindow) {
                if (ContainsAtCharBoundary(UpperCaption(window), pattern)) return window;
                window = plat::FindWindowExA(parent, window, className, nullptr);
            }
        }
    }
    return plat::kNoWindow;
}
