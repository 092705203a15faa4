// AccessibleSearch.h: which button of a window's accessible tree the watcher
// presses, for the dialogs that draw their buttons themselves.
//
// Such a dialog has no button windows: the search by windows finds nothing in
// it, and only its accessible tree (what screen readers read) names its
// buttons. The rule is the caption rule, on the elements' names; and since a
// tree holds far more than dialogs (a browser's whole page, a main window's
// toolbars), a button counts only inside a dialog.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"

// What one walk may cost. Under Wine a call into another program took 1.2 to
// 1.8 ms and an element costs four or five calls, so the time runs out first
// in a large tree: about 130 elements a second there, many more on Windows.
// A dialog's buttons lie within a few levels and a few dozen elements of its
// root; a tree that does not end within these is a page or a main window,
// which holds no dialog Vennik may answer, and is not asked again while it
// stays in front.
inline constexpr plat::AccLimits kAccessibleLimits{
    .maxDepth = 16,
    .maxElements = 400,
    .maxMs = 1000,
    .callMs = 500,
};

// The element of `snapshot` to press, or nothing: a push button, visible (it
// and every element above it), available, not off the screen, whose centre
// lies on `screen`, with a name that holds one of `words` (ANSI, upper case, in
// order of priority) by the caption rule; words in their order, and for one
// word the elements in tree order. Only inside a dialog: the window is one
// (`windowIsDialog`: an owned pop-up window, as every modal dialog is) or the
// tree's root is a dialog or an alert, or the button lies below an element
// that is one.
std::optional<std::size_t> ChooseAccessibleButton(const plat::AccSnapshot& snapshot,
                                                  const std::vector<std::string>& words, bool windowIsDialog,
                                                  const plat::Rect& screen);

// Whether a window is a dialog by how it was made: an owned pop-up window.
bool IsOwnedPopup(plat::Hwnd window);

// The rectangle around every monitor.
plat::Rect VirtualScreen();
