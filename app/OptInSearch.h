// OptInSearch.h: the searches the settings file can switch on, beyond the
// direct children of the exact button classes.
//
// Both are off unless the user asks for them, because they reach further than
// the watcher's rule that a button nested in a panel of a dialog is left
// alone. Both return candidates in the order the platform lists the windows;
// which of them is pressed is FirstWithWord's choice, by the words.
#pragma once

#include <string_view>
#include <vector>

#include "platform/Platform.h"

// The direct children of `parent` whose class name begins with `prefix`
// (without case, as Windows compares class names) and whose kind is a push
// button, a default push button or an owner-drawn button (WinForms draws its
// own), in z-order. Check boxes, radio buttons, group boxes and command links
// are left out.
std::vector<plat::Hwnd> ButtonsOfClassPrefix(plat::Hwnd parent, std::string_view prefix);

// The push buttons of a task dialog as Windows builds one, in the order the
// platform lists them, depth first: `dialog` of class "#32770" -> a direct
// child of class "DirectUIHWND" -> its direct child of class "CtrlNotifySink"
// -> its direct child of class "Button" of the push-button kind (plain or
// default; never a command link, check box or radio button), visible, enabled
// and made by the dialog's own thread. No other depth and no other chain of
// classes counts.
std::vector<plat::Hwnd> TaskDialogButtons(plat::Hwnd dialog);

// Whether `className` begins with `prefix`: ASCII letters without case, a
// double-byte character of the code page byte for byte.
bool ClassBeginsWith(std::string_view className, std::string_view prefix);
