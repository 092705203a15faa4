// OptInSearch.cpp: buttons by class prefix, and the nested buttons of task dialogs.
#include "app/OptInSearch.h"

#include "app/Ascii.h"
#include "app/ChildWindows.h"
#include "app/WindowFacts.h"

#include <cstdint>
#include <string>

namespace {

std::uint32_t ButtonKind(plat::Hwnd window) {
    // The kind is a number in the low style bits, not a set of flags, so it is masked out and
    // compared whole: an automatic check box is 3, which a test for the default push button's bit
    // 1 would let through.
    return static_cast<std::uint32_t>(plat::GetWindowLongA(window, plat::kGwlStyle)) & plat::kBsTypeMask;
}

bool IsPushButtonKind(std::uint32_t kind) { return kind == plat::kBsPushButton || kind == plat::kBsDefPushButton; }

constexpr const char* kTaskDialogClass = "#32770";
constexpr const char* kDirectUiClass = "DirectUIHWND";
constexpr const char* kNotifySinkClass = "CtrlNotifySink";
constexpr const char* kButtonClass = "Button";

}  // namespace

bool ClassBeginsWith(std::string_view className, std::string_view prefix) {
    if (className.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size();) {
        // Double-byte characters are compared byte for byte because a trail byte can have the
        // value of an ASCII letter; folding it would make two different characters equal.
        if (plat::IsDBCSLeadByte(static_cast<std::uint8_t>(className[i]))) {
            // A prefix ending on a lead byte is compared on that byte alone; a width of 2 would
            // take one byte more from a longer class name and fail.
            const std::size_t width = i + 1 < prefix.size() ? 2 : 1;
            if (className.compare(i, width, prefix, i, width) != 0) return false;
            i += width;
            continue;
        }
        if (LowerAscii(className[i]) != LowerAscii(prefix[i])) return false;
        ++i;
    }
    return true;
}

std::vector<plat::Hwnd> ButtonsOfClassPrefix(plat::Hwnd parent, std::string_view prefix) {
    std::vector<plat::Hwnd> out;
    for (plat::Hwnd child : ChildWindows(parent)) {
        if (!ClassBeginsWith(WindowClass(child), prefix)) continue;
        const std::uint32_t kind = ButtonKind(child);
        if (IsPushButtonKind(kind) || kind == plat::kBsOwnerDraw) out.push_back(child);
    }
    return out;
}

std::vector<plat::Hwnd> TaskDialogButtons(plat::Hwnd dialog) {
    std::vector<plat::Hwnd> out;
    if (dialog == plat::kNoWindow || WindowClass(dialog) != kTaskDialogClass) return out;
    const std::uint32_t thread = plat::GetWindowThreadProcessId(dialog, nullptr);
    if (thread == 0) return out;
    for (plat::Hwnd host : ChildWindows(dialog, kDirectUiClass)) {
        for (plat::Hwnd sink : ChildWindows(host, kNotifySinkClass)) {
            for (plat::Hwnd button : ChildWindows(sink, kButtonClass)) {
                if (IsPushButtonKind(ButtonKind(button)) && plat::IsWindowVisible(button) &&
                    plat::IsWindowEnabled(button) && plat::GetWindowThreadProcessId(button, nullptr) == thread) {
                    out.push_back(button);
                }
            }
        }
    }
    return out;
}
