// Ui.cpp: what the user sees and answers: icons, popup menus, message boxes,
// log-off requests, the cursor and the screen.
#include "platform/Platform.h"
#include "platform/sim/State.h"

#include <algorithm>

namespace sim {
namespace {

std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

int DefaultAnswer(std::uint32_t flags) {
    switch (flags & 0xFu) {
        case 2: return 3;  // abort/retry/ignore: IDABORT
        case 3:
        case plat::kMbYesNo: return plat::kIdYes;
        case 5: return 4;  // retry/cancel: IDRETRY
        default: return plat::kIdOk;
    }
}

}  // namespace

// The modal loop of a box the user reads for openMs: returns the answer, the
// user's or that of the button clicked meanwhile.
int RunMessageBox(State& s, std::size_t index, std::uint32_t openMs) {
    const MessageBoxCall call = s.messageBoxes[index];
    const plat::Hwnd dialog =
        s.BuildMessageBox(kOurProgram, call.captionUtf8, call.textUtf8, call.flags, call.owner).dialog;
    if (dialog == plat::kNoWindow) return 0;
    s.messageBoxes[index].dialog = dialog;
    auto answered = [&s, dialog] {
        const Window* w = s.Find(dialog);
        return !w || w->dialogResult.has_value();
    };
    const VTime deadline = s.DueIn(openMs);
    while (!answered() && s.elapsed < deadline) {
        plat::Message m;
        while (!answered() && plat::PeekMessageA(&m, true)) {
            if (m.message == plat::kWmQuit) {
                // As a dialog's loop: the box ends and leaves the quit for the program's loop.
                plat::PostQuitMessage(static_cast<int>(m.wParam));
                s.DestroyTree(dialog);
                return 0;
            }
            plat::DispatchMessageA(m);
        }
        if (answered()) break;
        s.Block(deadline, [&s, &answered] { return answered() || s.HasMessage(); }, "MessageBoxUtf8");
    }
    int answer = call.answer;
    if (const Window* w = s.Find(dialog); w && w->dialogResult) answer = *w->dialogResult;
    // EndDialog left the destruction for after the current message.
    s.programs[kOurProgram].deferred.clear();
    s.DestroyTree(dialog);
    return answer;
}

}  // namespace sim

namespace plat {

using sim::S;

// Reads the first image of a .ico file: its directory entry must point at a
// bitmap header or a PNG inside the data.
Hicon CreateIconFromIco(const std::uint8_t* data, std::size_t size) {
    if (!data || size < 6 + 16) return kNoIcon;
    if (data[0] != 0 || data[1] != 0 || data[2] != 1 || data[3] != 0 || (data[4] | data[5]) == 0) return kNoIcon;
    const std::uint8_t* entry = data + 6;
    std::uint32_t bytes = sim::Le32(entry + 8);
    std::uint32_t offset = sim::Le32(entry + 12);
    if (bytes < 8 || offset > size || bytes > size - offset) return kNoIcon;
    const std::uint8_t* image = data + offset;
    bool dib = sim::Le32(image) == 40;
    bool png = image[0] == 0x89 && image[1] == 'P' && image[2] == 'N' && image[3] == 'G';
    if (!dib && !png) return kNoIcon;
    Hicon h{sim::NewHandle()};
    S().icons[Raw(h)] = sim::IconObj{entry[0] ? entry[0] : 256, entry[1] ? entry[1] : 256};
    return h;
}

bool DestroyIcon(Hicon h) { return S().icons.erase(Raw(h)) == 1; }

Hmenu CreatePopupMenu() {
    Hmenu h{sim::NewHandle()};
    S().menus[Raw(h)] = {};
    return h;
}

bool AppendMenuUtf8(Hmenu h, std::uint32_t id, std::string_view captionUtf8) {
    auto it = S().menus.find(Raw(h));
    if (it == S().menus.end()) return false;
    it->second.items.push_back({id, std::string(captionUtf8)});
    return true;
}

bool DestroyMenu(Hmenu h) { return S().menus.erase(Raw(h)) == 1; }

// The modal menu loop: the user's answer comes from the test's handler, and for
// as long as the menu stays open our program's messages keep being dispatched.
// Without kTpmReturnCmd the choice is posted to the owner as Windows posts it.
std::uint32_t TrackPopupMenu(Hmenu h, std::uint32_t flags, int x, int y, Hwnd owner) {
    auto& s = S();
    auto menu = s.menus.find(Raw(h));
    // Windows allows one menu at a time.
    if (menu == s.menus.end() || !s.Find(owner) || s.menuOpen) return 0;
    std::vector<sim::MenuItem> items = menu->second.items;
    sim::MenuChoice choice = s.menuHandler ? s.menuHandler(items, {x, y}, owner) : sim::MenuChoice{};
    if (choice.id != 0 &&
        std::none_of(items.begin(), items.end(), [&](const sim::MenuItem& i) { return i.id == choice.id; })) {
        throw sim::Error("menu handler chose id " + std::to_string(choice.id) + ", which the menu does not have");
    }
    std::size_t index = s.menusShown.size();
    s.menusShown.push_back({items, {x, y}, owner, choice.id, s.Now()});
    s.menuOpen = true;
    struct Close {
        sim::State& s;
        ~Close() { s.menuOpen = false; }
    } close{s};

    const bool returnCommand = (flags & kTpmReturnCmd) != 0;
    sim::VTime deadline = s.DueIn(choice.openMs);
    auto cancel = [&] {
        S().menusShown[index].chosen = 0;
        return returnCommand ? 0u : 1u;
    };
    for (;;) {
        Message m;
        while (PeekMessageA(&m, true)) {
            if (m.message == kWmQuit) {
                PostQuitMessage(static_cast<int>(m.wParam));  // the menu closes and leaves the quit for the loop
                return cancel();
            }
            DispatchMessageA(m);
            if (!S().Find(owner)) return cancel();
        }
        if (S().elapsed >= deadline) break;
        S().Block(deadline, [] { return S().HasMessage(); }, "TrackPopupMenu");
    }
    if (returnCommand) return choice.id;
    if (choice.id != 0) S().Post(owner, kWmCommand, choice.id, 0);
    return 1;
}

// A box answered at once has no window (differs from Windows). A box the user
// reads for a while is a real dialog of our program with its modal loop: our
// messages keep being dispatched until the user answers or one of its buttons
// is clicked.
int MessageBoxUtf8(Hwnd owner, std::string_view textUtf8, std::string_view captionUtf8, std::uint32_t flags) {
    auto& s = S();
    if (owner != kNoWindow && !s.Find(owner)) return 0;
    sim::MessageBoxCall call{owner, std::string(captionUtf8), std::string(textUtf8), flags, 0, s.Now()};
    call.answer = s.messageBoxHandler ? s.messageBoxHandler(call) : sim::DefaultAnswer(flags);
    std::size_t index = s.messageBoxes.size();
    s.messageBoxes.push_back(call);
    if (s.messageBoxOpenMs > 0) {
        int answer = sim::RunMessageBox(s, index, s.messageBoxOpenMs);
        sim::S().messageBoxes[index].answer = answer;
    }
    sim::S().messageBoxes[index].closedAt = sim::S().Now();
    return sim::S().messageBoxes[index].answer;
}

bool ExitWindowsEx(std::uint32_t flags, std::uint32_t reason) {
    auto& s = S();
    s.exitRequests.push_back({flags, reason, s.Now()});
    return true;
}

bool GetCursorPos(Point* out) {
    auto& s = S();
    if (!out || s.failCursor) return false;
    *out = s.cursor;
    return true;
}

int GetSystemMetrics(int index) {
    if (index == kSmCxScreen) return S().screenWidth;
    if (index == kSmCyScreen) return S().screenHeight;
    return 0;
}

int GetStartupShowCommand() { return S().startupShow; }

// The colours of the classic scheme; the sim has no themes.
Color GetSysColor(int index) {
    switch (index) {
        case kColorWindowText: return Rgb(0, 0, 0);
        case kColorBtnFace: return Rgb(240, 240, 240);
        default: return Rgb(255, 255, 255);
    }
}

}  // namespace plat
