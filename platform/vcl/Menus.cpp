// Menus.cpp: TMenuItem, TPopupMenu.
#include "platform/vcl/Menus.h"

#include <algorithm>
#include <exception>

#include "platform/Platform.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/UtilityWindow.h"

namespace vcl {

// ---------------------------------------------------------------- TMenuItem

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
    std::vector<TMenuItem*> items;
    items.swap(items_);
    for (TMenuItem* item : items) {
        item->parent_ = nullptr;
        if (item->Owner() == nullptr) item->Free();
    }
    if (parent_ != nullptr) parent_->Remove(this);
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

class MenuHandle {
public:
    MenuHandle() : menu_(plat::CreatePopupMenu()) {
        if (menu_ == plat::kNoMenu) throw EOutOfResources("Out of system resources");
    }
    ~MenuHandle() { plat::DestroyMenu(menu_); }
    MenuHandle(const MenuHandle&) = delete;
    MenuHandle& operator=(const MenuHandle&) = delete;
    plat::Hmenu Get() const { return menu_; }

private:
    plat::Hmenu menu_;
};

class UtilityWindow {
public:
    UtilityWindow()
        : hwnd_(AllocateHWnd([this](plat::Msg msg, plat::WParam wParam, plat::LParam lParam) {
              return plat::DefWindowProcA(hwnd_, msg, wParam, lParam);
          })) {}
    ~UtilityWindow() { DeallocateHWnd(hwnd_); }
    UtilityWindow(const UtilityWindow&) = delete;
    UtilityWindow& operator=(const UtilityWindow&) = delete;
    plat::Hwnd Get() const { return hwnd_; }

private:
    plat::Hwnd hwnd_{};
};

}  // namespace

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), items_(new TMenuItem(this)) {}

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::Popup(int X, int Y) {
    // Items are numbered from 1: TrackPopupMenu's 0 means nothing was chosen.
    std::vector<TMenuItem*> shown;
    std::uint32_t chosen = 0;
    {
        MenuHandle menu;
        for (int i = 0; i < items_->Count(); ++i) {
            shown.push_back(items_->Items(i));
            plat::AppendMenuUtf8(menu.Get(), static_cast<std::uint32_t>(i + 1), items_->Items(i)->Caption());
        }
        UtilityWindow owner;
        chosen = plat::TrackPopupMenu(menu.Get(), X, Y, owner.Get());
    }
    if (chosen == 0 || chosen > shown.size()) return;
    TMenuItem* item = shown[chosen - 1];
    // Messages were handled while the menu was open; the item may be gone.
    if (items_->IndexOf(item) < 0) return;
    try {
        item->Click();
    } catch (const std::exception&) {
        Application->HandleException(item);
    }
}

}  // namespace vcl
