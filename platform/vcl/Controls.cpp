// Controls.cpp: TControl and TGraphicControl.
#include "platform/vcl/Controls.h"

#include <algorithm>

namespace vcl {

// ---------------------------------------------------------------- TControl

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

TControl::~TControl() {
    if (parent_ != nullptr) {
        // The parent keeps plain pointers, so its list must drop this one before the memory goes.
        auto& list = parent_->controls_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        parent_ = nullptr;
    }
}

void TControl::StoreBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    left_ = ALeft;
    top_ = ATop;
    width_ = AWidth;
    height_ = AHeight;
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    if (align_ == alClient && parent_ != nullptr) {
        ALeft = 0;
        ATop = 0;
        AWidth = parent_->ClientWidth();
        AHeight = parent_->ClientHeight();
    }
    // Tested after the alClient replacement, so BoundsChanged runs only when the bounds that will
    // be stored really differ.
    if (ALeft == left_ && ATop == top_ && AWidth == width_ && AHeight == height_) return;
    const plat::Rect old{left_, top_, left_ + width_, top_ + height_};
    StoreBounds(ALeft, ATop, AWidth, AHeight);
    BoundsChanged(old);
}

// Adds what the frame takes: with Width 108 and ClientWidth 100, asking for 200 sets Width to 208.
void TControl::SetClientWidth(int value) { SetWidth(value + Width() - ClientWidth()); }
void TControl::SetClientHeight(int value) { SetHeight(value + Height() - ClientHeight()); }

void TControl::SetVisible(bool value) { visible_ = value; }

void TControl::SetParent(TWinControl* AParent) {
    if (AParent == parent_) return;
    // Asked for twice: here parent_ is still the old parent, whose area must be repainted, and at
    // the end it is the new one.
    Invalidate();
    if (parent_ != nullptr) {
        auto& list = parent_->controls_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    parent_ = AParent;
    if (parent_ != nullptr) {
        parent_->controls_.push_back(this);
        // These bounds only trigger the call; SetBounds replaces them with the parent's client
        // area.
        if (align_ == alClient) SetBounds(left_, top_, width_, height_);
    }
    Invalidate();
}

void TControl::SetAlign(TAlign value) {
    if (value == align_) return;
    align_ = value;
    if (align_ == alClient) SetBounds(left_, top_, width_, height_);
}

void TControl::Invalidate() {}

// ---------------------------------------------------------------- TGraphicControl

void TGraphicControl::BoundsChanged(const plat::Rect& old) {
    TWinControl* parent = Parent();
    // HandleAllocated is tested first because Handle() would make the window just to repaint it.
    if (parent == nullptr || !parent->HandleAllocated() || !Visible()) return;
    // The area left behind goes first; Invalidate then adds the new one, since the stored bounds
    // have already changed.
    plat::InvalidateRect(parent->Handle(), &old, true);
    Invalidate();
}

void TGraphicControl::SetVisible(bool value) {
    if (value == Visible()) return;
    TControl::SetVisible(value);
    // The area is painted anew either way: now showing the control or what lies beneath.
    TWinControl* parent = Parent();
    // Invalidate can't serve here: it returns early for a hidden control, so hiding one would
    // leave its image on screen.
    if (parent == nullptr || !parent->HandleAllocated()) return;
    const plat::Rect area{Left(), Top(), Left() + Width(), Top() + Height()};
    plat::InvalidateRect(parent->Handle(), &area, true);
}

void TGraphicControl::Invalidate() {
    TWinControl* parent = Parent();
    if (parent == nullptr || !parent->HandleAllocated() || !Visible()) return;
    const plat::Rect area{Left(), Top(), Left() + Width(), Top() + Height()};
    plat::InvalidateRect(parent->Handle(), &area, true);
}

}  // namespace vcl
