// DrawnDialogs.h: the fixture of the tests of dialogs that draw their own
// buttons: another program's window serving an accessible tree whose buttons'
// default actions close it, the settings that switch the route on, the
// presses made and the record's lines.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "AppFixture.h"

namespace drawn {

using plat::kRoleSystemAlert;
using plat::kRoleSystemClient;
using plat::kRoleSystemDialog;
using plat::kRoleSystemDocument;
using plat::kRoleSystemGrouping;
using plat::kRoleSystemPushButton;
using sim::AccessibleHang;
using sim::AccessibleNode;

inline AccessibleNode Node(std::uint32_t role, std::string name, std::vector<AccessibleNode> children = {}) {
    AccessibleNode n;
    n.role = role;
    n.nameUtf8 = std::move(name);
    n.location = {300, 300, 600, 420};
    n.children = std::move(children);
    return n;
}

// A push button drawn at a place of the dialog; its key is its name.
inline AccessibleNode Drawn(std::string name, std::uint32_t state = 0, bool asChildId = true) {
    AccessibleNode n = Node(kRoleSystemPushButton, name);
    n.key = std::move(name);
    n.state = state;
    n.asChildId = asChildId;
    n.location = {400, 380, 480, 404};
    return n;
}

}  // namespace drawn

using namespace drawn;

class DrawnDialogTest : public AppTest {
protected:
    std::string AppDataFile() const { return desktop.AppDataFolder() + "\\Vennik\\Vennik.ini"; }
    std::string Record() const {
        return desktop.FileBytes(desktop.LocalAppDataFolder() + "\\Vennik\\Vennik.log").value_or("");
    }
    // The columns after the time of the record's lines.
    std::vector<std::string> RecordColumns() const {
        std::vector<std::string> out;
        const std::string bytes = Record();
        std::size_t at = bytes.find("\r\n");
        while (at != std::string::npos && at + 2 < bytes.size()) {
            const std::size_t end = bytes.find("\r\n", at + 2);
            const std::string line = bytes.substr(at + 2, end - at - 2);
            out.push_back(line.substr(line.find('\t') + 1));
            at = end;
        }
        return out;
    }

    void AccessibleOn() { desktop.WriteFile(AppDataFile(), "[Watch]\r\nAccessible = yes\r\n"); }

    // Another program's window whose buttons are drawn, served as `tree`; its
    // buttons' default actions close it with their place (1, 2, ...) as result.
    // An owned pop-up when `owner` is given.
    struct Drawing {
        plat::Hwnd window{};
    };
    std::shared_ptr<Drawing> DrawnDialogAt(std::uint32_t tick, AccessibleNode tree, bool ownedPopup = true,
                                           std::function<void(plat::Hwnd)> also = {}) {
        auto drawing = std::make_shared<Drawing>();
        desktop.At(tick, [this, drawing, tree = std::move(tree), ownedPopup, also]() mutable {
            plat::Hwnd owner{};
            if (ownedPopup) {
                sim::WindowSpec main;
                main.className = "MainFrame";
                main.captionUtf8 = "本体";
                main.style = plat::kWsVisible | plat::kWsPopup;
                main.rect = {0, 0, 1024, 700};
                owner = desktop.CreateWindowFor(other, main);
            }
            sim::WindowSpec spec;
            spec.className = "Chrome_WidgetWin_1";
            spec.captionUtf8 = "確認";
            spec.style = plat::kWsVisible | plat::kWsPopup;
            spec.rect = {300, 300, 600, 420};
            spec.parentOrOwner = owner;
            drawing->window = desktop.CreateWindowFor(other, spec);
            int place = 0;
            Actions(tree, drawing->window, place);
            desktop.ServeAccessible(drawing->window, tree);
            if (also) also(drawing->window);
            desktop.BringToFront(drawing->window);
        });
        return drawing;
    }

    // Each button's default action destroys the window, noting its place.
    void Actions(AccessibleNode& node, plat::Hwnd window, int& place) {
        if (node.role == kRoleSystemPushButton) {
            const int mine = ++place;
            node.action = [this, window, mine] {
                closedBy[window] = mine;
                desktop.Destroy(window);
            };
        }
        for (AccessibleNode& child : node.children) Actions(child, window, place);
    }

    // The presses' keys, in order.
    std::vector<std::string> Pressed() const {
        std::vector<std::string> keys;
        for (const auto& p : desktop.AccessiblePresses()) keys.push_back(p.key);
        return keys;
    }

    std::map<plat::Hwnd, int> closedBy;
};
