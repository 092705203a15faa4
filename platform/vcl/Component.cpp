// Component.cpp: ownership and removal notices.
#include "platform/vcl/Component.h"

#include <algorithm>

#include "platform/vcl/Exception.h"

namespace vcl {

void TObject::Free() {
    // Virtual, so a derived class does its part while still whole; the destructor's later call of
    // Destroying then finds the work done.
    BeforeDestruction();
    delete this;
}

TComponent::TComponent(TComponent* AOwner) {
    // This runs inside the base constructor, so the owner and its components hear opInsert before
    // the derived parts of this object exist; receivers may keep the pointer but can't yet test
    // its class.
    if (AOwner != nullptr) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    // A plain delete: the notices go out now, from the TComponent part.
    Destroying();
}

void TComponent::BeforeDestruction() { Destroying(); }

void TComponent::Destroying() {
    if (destroyed_) return;
    destroyed_ = true;
    state_ |= csDestroying;
    // Those who asked to be told; each forgets us as it hears.
    while (!freeNotifies_.empty()) {
        // Both ends drop the link before the call, so a receiver that changes its requests while
        // it hears finds no entry for this object. The last entry is read anew each round because
        // the list may have changed.
        TComponent* other = freeNotifies_.back();
        freeNotifies_.pop_back();
        auto& theirs = other->freeNotifies_;
        theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
        other->Notification(this, opRemove);
    }
    DestroyComponents();
    if (owner_ != nullptr) owner_->RemoveComponent(this);
}

TComponent* TComponent::Components(int index) const {
    if (index < 0 || index >= ComponentCount())
        throw Exception("List index out of bounds (" + std::to_string(index) + ")");
    return components_[static_cast<std::size_t>(index)];
}

void TComponent::DestroyComponents() {
    while (!components_.empty()) {
        TComponent* last = components_.back();
        // Free removes it from components_ through RemoveComponent.
        last->Free();
        if (!components_.empty() && components_.back() == last) components_.pop_back();
    }
}

void TComponent::SetDesigning(bool designing) {
    if (designing)
        state_ |= csDesigning;
    else
        state_ &= ~csDesigning;
}

void TComponent::SetLoading(bool loading) {
    if (loading)
        state_ |= csLoading;
    else
        state_ &= ~csLoading;
}

void TComponent::Loaded() { SetLoading(false); }

void TComponent::FreeNotification(TComponent* component) {
    if (component == nullptr || component == this) return;
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), component) == freeNotifies_.end())
        freeNotifies_.push_back(component);
    // The link is stored at both ends, so whichever of the two is destroyed first, the other hears
    // opRemove and neither list keeps a dead pointer.
    auto& theirs = component->freeNotifies_;
    if (std::find(theirs.begin(), theirs.end(), this) == theirs.end()) theirs.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
    if (component == nullptr) return;
    freeNotifies_.erase(std::remove(freeNotifies_.begin(), freeNotifies_.end(), component),
                        freeNotifies_.end());
    auto& theirs = component->freeNotifies_;
    theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opRemove && AComponent != nullptr) RemoveFreeNotification(AComponent);
    // Counting down copes with components that leave while they hear it.
    for (int i = ComponentCount(); i-- > 0;) {
        // With three components, if the one at 2 takes two of them away, index 1 fails this test
        // and 0 is still served.
        if (i < ComponentCount()) components_[static_cast<std::size_t>(i)]->Notification(AComponent, Operation);
    }
}

void TComponent::InsertComponent(TComponent* component) {
    // Listed before the notice, so the base Notification passes opInsert to the newcomer too.
    components_.push_back(component);
    component->owner_ = this;
    Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
    component->owner_ = nullptr;
    // Taken off the list before the notice, so the owner's pass over its components doesn't reach
    // the one that leaves.
    components_.erase(std::remove(components_.begin(), components_.end(), component), components_.end());
    Notification(component, opRemove);
}

}  // namespace vcl
