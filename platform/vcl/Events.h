// Events.h: event types (method pointers) and the mouse vocabulary.
//
// An event is a std::function; whoever fires it tests it first, so an
// unassigned event is never called. The sender always comes first.
// Bind(object, &Class::Method) makes an event out of a member function.
#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>

namespace vcl {

class TObject;

using TNotifyEvent = std::function<void(TObject* Sender)>;

enum TMouseButton : std::uint8_t { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

// A set held in one byte; members are bit values, combine them with |.
using TShiftState = std::uint8_t;
inline constexpr TShiftState ssShift = 1;
inline constexpr TShiftState ssAlt = 2;
inline constexpr TShiftState ssCtrl = 4;
inline constexpr TShiftState ssLeft = 8;
inline constexpr TShiftState ssRight = 16;
inline constexpr TShiftState ssMiddle = 32;
inline constexpr TShiftState ssDouble = 64;

using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

// The event for a member function of a live object: Bind(this, &TForm1::Timer1Timer).
template <class O, class C, class R, class... A>
std::function<R(A...)> Bind(O* object, R (C::*method)(A...)) {
    static_assert(std::is_base_of_v<C, O>, "the method must belong to the object's class");
    C* target = object;
    return [target, method](A... args) -> R { return (target->*method)(args...); };
}
template <class O, class C, class R, class... A>
std::function<R(A...)> Bind(const O* object, R (C::*method)(A...) const) {
    static_assert(std::is_base_of_v<C, O>, "the method must belong to the object's class");
    const C* target = object;
    return [target, method](A... args) -> R { return (target->*method)(args...); };
}

}  // namespace vcl
