// ButtonSearch.cpp: the caption match, the search and the ignore lists.
#include "app/ButtonSearch.h"

#include "app/OptInSearch.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The text of a window in upper case, at most capacity - 1 bytes; empty when
// it cannot be read.
std::string UpperText(plat::Hwnd window, int capacity) {
    std::vector<char> buffer(static_cast<std::size_t>(capacity), '\0');
    const int length = plat::GetWindowTextA(window, buffer.data(), capacity);
    // Zero stands for an empty caption as well as for a failed read; the empty string returned for
    // both contains no word, so such a window is passed over.
    if (length <= 0) return {};
    plat::CharUpperBuffA(buffer.data(), static_cast<std::uint32_t>(length));
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

// A title is read whole (up to a limit no real title reaches), not cut at a
// caption's 255 bytes: an ignored word at its end must still count.
constexpr int kLongestTitle = 4096;

}  // namespace

std::span<const std::string> AnsiAssentCaptions() { return BuiltInWatchSettings().words; }

// Walks the text one character at a time, so a trail byte is never tried as a start. In code page
// 932 the bytes 83 41 are one character: for the pattern "A" (41) the step from 0 goes to 2 and
// the answer is false.
bool ContainsAtCharBoundary(std::string_view text, std::string_view pattern) {
    // An empty pattern would compare equal at position 0 and so match every window.
    if (pattern.empty()) return false;
    // Added rather than subtracted: text.size() - pattern.size() would wrap to a huge number when
    // the pattern is longer than the text.
    for (std::size_t i = 0; i + pattern.size() <= text.size();) {
        if (text.compare(i, pattern.size(), pattern) == 0) return true;
        i += plat::IsDBCSLeadByte(static_cast<std::uint8_t>(text[i])) ? 2 : 1;
    }
    return false;
}

plat::Hwnd FindAssentButton(plat::Hwnd parent, const WatchSettings& settings) {
    for (const std::string& className : settings.buttonClasses) {
        for (const std::string& pattern : settings.words) {
            plat::Hwnd window = plat::FindWindowExA(parent, plat::kNoWindow, className.c_str(), nullptr);
            while (window != plat::kNoWindow) {
                if (ContainsAtCharBoundary(UpperText(window, kCaptionBufferSize), pattern)) return window;
                window = plat::FindWindowExA(parent, window, className.c_str(), nullptr);
            }
        }
    }
    if (parent == plat::kNoWindow) return plat::kNoWindow;
    for (const std::string& prefix : settings.buttonClassPrefixes) {
        // All words are tried on one prefix's buttons before the next prefix, so an earlier prefix
        // with a late word beats a later prefix with the first word.
        const plat::Hwnd found = FirstWithWord(ButtonsOfClassPrefix(parent, prefix), settings.words);
        if (found != plat::kNoWindow) return found;
    }
    if (settings.taskDialogs) return FirstWithWord(TaskDialogButtons(parent), settings.words);
    return plat::kNoWindow;
}

plat::Hwnd FirstWithWord(std::span<const plat::Hwnd> windows, const std::vector<std::string>& words) {
    std::vector<std::string> captions;
    captions.reserve(windows.size());
    for (plat::Hwnd window : windows) captions.push_back(UpperText(window, kCaptionBufferSize));
    // Words outside, windows inside: with captions "NO", "YES" and words "YES", "NO" the second
    // window is returned.
    for (const std::string& pattern : words) {
        for (std::size_t i = 0; i < windows.size(); ++i) {
            if (ContainsAtCharBoundary(captions[i], pattern)) return windows[i];
        }
    }
    return plat::kNoWindow;
}

bool ProgramListed(std::string_view programPathUtf8, const std::vector<std::string>& names) {
    const std::size_t slash = programPathUtf8.find_last_of("\\/");
    std::string name(slash == std::string_view::npos ? programPathUtf8 : programPathUtf8.substr(slash + 1));
    // Only the bytes of A to Z change; every byte of a multi-byte UTF-8 character is 0x80 or above
    // and stays as it is. "C:\Tools\App.EXE" is looked up as "app.exe" and must equal a listed
    // name whole.
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return std::find(names.begin(), names.end(), name) != names.end();
}

Leave LeaveAlone(plat::Hwnd window, const WatchSettings& settings) {
    if (window == plat::kNoWindow) return Leave::kNo;
    if (!settings.ignoreTitles.empty()) {
        const std::string title = UpperText(window, kLongestTitle);
        for (const std::string& pattern : settings.ignoreTitles) {
            if (ContainsAtCharBoundary(title, pattern)) return Leave::kTitle;
        }
    }
    if (!settings.ignorePrograms.empty()) {
        std::uint32_t process = 0;
        std::string path;
        plat::GetWindowThreadProcessId(window, &process);
        if (process == 0 || !plat::GetProcessImagePath(process, &path)) return Leave::kProgramUnknown;
        if (ProgramListed(path, settings.ignorePrograms)) return Leave::kProgram;
    }
    return Leave::kNo;
}
