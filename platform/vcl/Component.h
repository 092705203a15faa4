// Component.h: TObject and TComponent, the owner model.
//
// An owner destroys what it owns, last created first. Destroying a component,
// in this order:
//   1. it is marked csDestroying;
//   2. every component that asked for it (FreeNotification) gets
//      Notification(this, opRemove);
//   3. the components it owns are destroyed (last created first);
//   4. it leaves its owner, whose Notification(this, opRemove) reaches the
//      owner and, through it, the owner's other components.
// Free() (or destruction by the owner) runs these steps while the object is
// still whole, so receivers may test its class; a plain delete runs them from
// ~TComponent, when only its TComponent part is left.
// Joining an owner sends Notification(this, opInsert) the same way.
// A component with an owner is made with new: the owner deletes it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    // Runs BeforeDestruction, then deletes the object.
    void Free();
    // Work that must happen while the object is still whole; called once.
    virtual void BeforeDestruction() {}
};

// Frees the object and clears the variable first, so that nothing reaches a
// half-destroyed object through it.
template <class T>
void FreeAndNil(T*& object) {
    T* old = object;
    object = nullptr;
    if (old != nullptr) old->Free();
}

enum TOperation : std::uint8_t { opInsert, opRemove };

using TComponentState = std::uint32_t;
inline constexpr TComponentState csLoading = 1;
inline constexpr TComponentState csDestroying = 8;
inline constexpr TComponentState csDesigning = 16;

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    void BeforeDestruction() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string_view name) { name_ = name; }

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const;  // 0 <= index < ComponentCount
    // Destroys every owned component, last created first.
    void DestroyComponents();

    TComponentState ComponentState() const { return state_; }
    bool InState(TComponentState flags) const { return (state_ & flags) != 0; }
    // The design state is never set at run time; tests set it.
    void SetDesigning(bool designing);

    // The after-loading hook: called once the whole form definition has been
    // read and its fix-ups have run. Clears csLoading; overrides call it.
    virtual void Loaded();

    // Asks for Notification(component, opRemove) when `component` is destroyed.
    // Both ends forget the request when either goes.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);
    // Removal and insertion notices. The base forgets free-notification requests
    // of a removed component and passes the notice on to every owned component.
    virtual void Notification(TComponent* AComponent, TOperation Operation);

protected:
    void SetLoading(bool loading);

private:
    friend class TFormReader;
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    void Destroying();

    std::string name_;
    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    std::vector<TComponent*> freeNotifies_;
    TComponentState state_ = 0;
    bool destroyed_ = false;
};

}  // namespace vcl
