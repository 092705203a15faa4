// WindowObjects.h: the one way the class library finds the object behind each
// of its windows.
//
// Every window the library makes (controls and forms, the application's own
// window, utility windows) is made by CreateObjectWindow with the object that
// answers its messages. One window procedure serves them all: it binds the
// object at WM_NCCREATE from the create parameter, hands it every message, and
// forgets it after WM_NCDESTROY. A failure that escapes the object is shown in
// the application's error box; the message's result is what the object had set.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Platform.h"

namespace vcl {

class TObject;

struct TMessage {
    plat::Msg Msg = 0;
    plat::WParam WParam = 0;
    plat::LParam LParam = 0;
    plat::LResult Result = 0;
};

// What answers the messages of one window.
class TWindowObject {
public:
    virtual ~TWindowObject() = default;
    virtual void WindowMessage(plat::Hwnd hwnd, TMessage& Message) = 0;
    // Named as the sender when a failure escapes WindowMessage.
    virtual TObject* FailureSender() { return nullptr; }
    // The window has had its last message.
    virtual void WindowDestroyed(plat::Hwnd hwnd) { (void)hwnd; }
};

struct TWindowSpec {
    std::uint32_t ExStyle = 0;
    std::string ClassName;
    std::string Caption;  // UTF-8
    std::uint32_t Style = 0;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    plat::Hwnd WndParent{};  // parent of a child window, owner of a pop-up
};

// Registers the class and makes the window, whose messages go to `object` from
// its first on. The window holds `object` until its last message; an object
// that lives on its own terms is passed through Unowned. Raises
// EOutOfResources("Error creating window") when no window can be made.
plat::Hwnd CreateObjectWindow(const TWindowSpec& spec, std::shared_ptr<TWindowObject> object);
// Destroys the window (its object sees the destroy messages) and forgets it,
// also when it was gone already.
void DestroyObjectWindow(plat::Hwnd window);
// A pointer the window holds without owning what it points to.
std::shared_ptr<TWindowObject> Unowned(TWindowObject* object);

}  // namespace vcl
