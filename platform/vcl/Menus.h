// Menus.h: TMenuItem and TPopupMenu.
//
// Items are components (owned by whoever created them, usually the form) and
// form a tree through Add. A parent item does not own its items: destroying it
// detaches them, except items without an owner, which go with it. A popup menu
// owns its root item, Items().
//
// Every item has a command number of its own, unique among the live items.
// Popup(X, Y) shows the direct items of Items() at a screen point and returns
// when the menu has closed. The choice is not acted on there: it arrives as a
// WM_COMMAND at the popup list's window, a hidden window that owns every popup
// menu and lives while any TPopupMenu does, and the message loop runs the
// item's OnClick once whatever opened the menu has returned. An exception
// from OnClick is shown in the application's error box. Nested items are not
// shown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/Component.h"
#include "platform/vcl/Events.h"

namespace vcl {

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string_view caption);  // UTF-8
    // The caption "-" makes the item a line between items.
    bool IsLine() const { return caption_ == "-"; }
    bool Checked() const { return checked_; }
    void SetChecked(bool checked) { checked_ = checked; }

    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int index) const { return items_.at(static_cast<std::size_t>(index)); }
    TMenuItem* Parent() const { return parent_; }
    // Appends an item, taking it from its previous parent.
    void Add(TMenuItem* item);
    void Remove(TMenuItem* item);
    int IndexOf(const TMenuItem* item) const;

    // Runs OnClick when assigned.
    virtual void Click();
    // The number a menu reports when this item is chosen (1 to 65535).
    std::uint16_t Command() const { return command_; }

    TNotifyEvent OnClick;

private:
    std::string caption_;
    bool checked_ = false;
    std::uint16_t command_;
    TMenuItem* parent_ = nullptr;
    std::vector<TMenuItem*> items_;
};

class TPopupMenu : public TComponent {
public:
    explicit TPopupMenu(TComponent* AOwner);
    ~TPopupMenu() override;

    TMenuItem* Items() { return items_; }
    // Runs OnPopup, then shows the items.
    virtual void Popup(int X, int Y);
    // The item of this menu's direct items with that command, nullptr when none.
    TMenuItem* FindCommand(std::uint16_t command) const;

    // Runs as the menu is about to be shown.
    TNotifyEvent OnPopup;

private:
    TMenuItem* items_;
};

}  // namespace vcl
