// Menus.cpp: popup menus and their modal loop.
#include "platform/Platform.h"
#include "platform/sim/State.h"

#include <algorithm>

namespace plat {

using sim::S;

Hmenu CreatePopupMenu() {
    Hmenu h{sim::NewHandle()};
    S().menus[Raw(h)] = {};
    return h;
}

bool AppendMenuUtf8(Hmenu h, std::uint32_t id, std::string_view captionUtf8, std::uint32_t flags) {
    auto it = S().menus.find(Raw(h));
    if (it == S().menus.end()) return false;
    it->second.items.push_back({id, std::string(captionUtf8), (flags & kMfChecked) != 0, false});
    return true;
}

bool AppendMenuSeparator(Hmenu h) {
    auto it = S().menus.find(Raw(h));
    if (it == S().menus.end()) return false;
    it->second.items.push_back({0, {}, false, true});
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
    if (choice.id != 0 && std::none_of(items.begin(), items.end(), [&](const sim::MenuItem& i) {
            return i.id == choice.id && !i.separator;
        })) {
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

}  // namespace plat
