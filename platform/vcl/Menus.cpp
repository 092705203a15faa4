// Menus.cpp: TMenuItem, TPopupMenu.
#include "platform/vcl/Menus.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "platform/Platform.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/Handles.h"
#include "platform/vcl/UtilityWindow.h"

namespace vcl {

namespace {

// The command numbers in use. A menu reports its choice in the low word of
// WM_COMMAND's wParam, and 0 there means no choice: 1 to 65535.
class CommandNumbers {
public:
    std::uint16_t Take() {
        for (std::size_t n = next_; n < used_.size(); ++n) {
            if (!used_[n]) return Claim(n);
        }
        for (std::size_t n = 1; n < next_; ++n) {
            if (!used_[n]) return Claim(n);
        }
        throw EOutOfResources("Out of system resources");
    }
    void Give(std::uint16_t n) { used_[n] = false; }

private:
    std::uint16_t Claim(std::size_t n) {
        used_[n] = true;
        next_ = n + 1 < used_.size() ? n + 1 : 1;
        return static_cast<std::uint16_t>(n);
    }
    std::vector<bool> used_ = std::vector<bool>(0x10000, false);
    std::size_t next_ = 1;
};

CommandNumbers& Commands() {
    static CommandNumbers commands;
    return commands;
}

}  // namespace

// ---------------------------------------------------------------- TMenuItem

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), command_(Commands().Take()) {}

TMenuItem::~TMenuItem() {
    std::vector<TMenuItem*> items;
    items.swap(items_);
    for (TMenuItem* item : items) {
        item->parent_ = nullptr;
        if (item->Owner() == nullptr) item->Free();
    }
    if (parent_ != nullptr) parent_->Remove(this);
    Commands().Give(command_);
}

void TMenuItem::Add(TMenuItem* item) {
    if (item == nullptr) return;
    if (item->parent_ != nullptr) item->parent_->Remove(item);
    items_.push_back(item);
    item->parent_ = this;
}

void TMenuItem::Remove(TMenuItem* item) {
    auto found = std::find(items_.begin(), items_.end(), item);
    if (found == items_.end()) return;
    items_.erase(found);
    item->parent_ = nullptr;
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
    auto found = std::find(items_.begin(), items_.end(), item);
    return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
}

void TMenuItem::Click() {
    if (OnClick) OnClick(this);
}

// ---------------------------------------------------------------- TPopupMenu

namespace {

// The live popup menus and the hidden window that owns them while they show.
// Made with the first menu's first popup and gone with the last menu, so that
// a choice or a message posted after a menu has closed still finds it.
class PopupList {
public:
    static PopupList& Get() {
        static PopupList list;
        return list;
    }
    void Add(TPopupMenu* menu) { menus_.push_back(menu); }
    void Remove(TPopupMenu* menu) {
        std::erase(menus_, menu);
        if (menus_.empty()) window_.Reset();
    }
    plat::Hwnd Window() {
        if (!window_) {
            window_.Reset(AllocateHWnd([this](plat::Msg msg, plat::WParam wParam, plat::LParam lParam) {
                return WndProc(msg, wParam, lParam);
            }));
        }
        return window_.Get();
    }

private:
    plat::LResult WndProc(plat::Msg msg, plat::WParam wParam, plat::LParam lParam) {
        // A menu's choice: the command in the low word, 0 above it, no control.
        if (msg == plat::kWmCommand && plat::HiWord(wParam) == 0 && lParam == 0) {
            const auto command = static_cast<std::uint16_t>(plat::LoWord(wParam));
            for (TPopupMenu* menu : menus_) {
                TMenuItem* item = menu->FindCommand(command);
                if (item == nullptr) continue;
                try {
                    item->Click();
                } catch (const std::exception&) {
                    Application->HandleException(item);
                }
                return 0;
            }
            return 0;  // the item went while the command waited in the queue
        }
        return plat::DefWindowProcA(window_.Get(), msg, wParam, lParam);
    }

    std::vector<TPopupMenu*> menus_;
    TOwnedUtilityWindow window_;
};

}  // namespace

// Out of line: inlined into a form's definition, GCC 12 takes the copy of a
// one-character caption for an overlapping one (-Wrestrict).
void TMenuItem::SetCaption(std::string_view caption) { caption_ = caption; }

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), items_(new TMenuItem(this)) {
    PopupList::Get().Add(this);
}

TPopupMenu::~TPopupMenu() { PopupList::Get().Remove(this); }

TMenuItem* TPopupMenu::FindCommand(std::uint16_t command) const {
    for (int i = 0; i < items_->Count(); ++i) {
        if (items_->Items(i)->Command() == command) return items_->Items(i);
    }
    return nullptr;
}

void TPopupMenu::Popup(int X, int Y) {
    // The items' states (a check mark) are brought up to date before they are shown.
    if (auto handler = OnPopup) handler(this);
    const plat::Hwnd owner = PopupList::Get().Window();
    {
        TOwnedMenu menu(plat::CreatePopupMenu());
        if (!menu) throw EOutOfResources("Out of system resources");
        for (int i = 0; i < items_->Count(); ++i) {
            const TMenuItem* item = items_->Items(i);
            if (item->IsLine()) {
                plat::AppendMenuSeparator(menu.Get());
            } else {
                plat::AppendMenuUtf8(menu.Get(), item->Command(), item->Caption(),
                                     item->Checked() ? plat::kMfChecked : plat::kMfString);
            }
        }
        plat::TrackPopupMenu(menu.Get(), plat::kTpmRightButton, X, Y, owner);
    }
    // A menu opened from a notification icon otherwise fails to close when the
    // user clicks elsewhere the next time round: its owner has to get a
    // message of its own after the menu ends.
    plat::PostMessageA(owner, plat::kWmNull, 0, 0);
}

}  // namespace vcl
