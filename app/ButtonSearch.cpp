// ButtonSearch.cpp: the caption match, the search and the ignore lists.
#include "app/ButtonSearch.h"

#include "app/Ascii.h"
#include "app/ChildWindows.h"
#include "app/OptInSearch.h"
#include "app/Paths.h"
#include "app/WindowFacts.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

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
    // Each class's buttons are read once, each caption once; the words are
    // then tried in their order over the buttons in z-order.
    for (const std::string& className : settings.buttonClasses) {
        const plat::Hwnd found = FirstWithWord(ChildWindows(parent, className.c_str()), settings.words);
        if (found != plat::kNoWindow) return found;
    }
    if (parent == plat::kNoWindow) return plat::kNoWindow;
    for (const std::string& prefix : settings.buttonClassPrefixes) {
        const plat::Hwnd found = FirstWithWord(ButtonsOfClassPrefix(parent, prefix), settings.words);
        if (found != plat::kNoWindow) return found;
    }
    if (settings.taskDialogs) return FirstWithWord(TaskDialogButtons(parent), settings.words);
    return plat::kNoWindow;
}

plat::Hwnd FirstWithWord(std::span<const plat::Hwnd> windows, const std::vector<std::string>& words) {
    std::vector<std::string> captions;
    captions.reserve(windows.size());
    for (plat::Hwnd window : windows) captions.push_back(UpperWindowText(window, kCaptionBufferSize));
    for (const std::string& pattern : words) {
        for (std::size_t i = 0; i < windows.size(); ++i) {
            if (ContainsAtCharBoundary(captions[i], pattern)) return windows[i];
        }
    }
    return plat::kNoWindow;
}

bool ProgramListed(std::string_view programPathUtf8, const std::vector<std::string>& names) {
    const std::string name = LowerAscii(FileNameOf(programPathUtf8));
    return std::find(names.begin(), names.end(), name) != names.end();
}

Leave LeaveAlone(plat::Hwnd window, const WatchSettings& settings) {
    if (window == plat::kNoWindow) return Leave::kNo;
    if (!settings.ignoreTitles.empty()) {
        const std::string title = UpperWindowText(window, kLongestTitle);
        for (const std::string& pattern : settings.ignoreTitles) {
            if (ContainsAtCharBoundary(title, pattern)) return Leave::kTitle;
        }
    }
    if (!settings.ignorePrograms.empty()) {
        const std::optional<std::string> path = WindowProgramPath(window);
        if (!path) return Leave::kProgramUnknown;
        if (ProgramListed(*path, settings.ignorePrograms)) return Leave::kProgram;
    }
    return Leave::kNo;
}
