// SettingsWatch.h: tells the settings file when one of its places may have
// changed, so that a Vennik at rest asks the file system for nothing.
//
// Three folder watches, which the message loop waits on beside messages:
//   the user's Vennik folder   its files made, removed, written or resized;
//   the folder above it        folders made, removed or renamed there, so that
//                              the Vennik folder is watched as soon as it is
//                              made, and watched anew when it is made again;
//   the program's folder       its files, as the user's folder.
// A watch on the folder above reports only folders: the other programs that
// write their own files in %APPDATA% do not wake Vennik.
//
// The watches tell only the loop that waits on them. A look made from a loop
// not ours (a message box's, a menu's) cannot rely on them, and neither can a
// file system that does not report changes: Complete() says whether it can.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/Platform.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Handles.h"

class SettingsWatch {
public:
    // Watches `appDataFolder`\Vennik and `programFolder`; an empty folder name
    // is not watched. `changed` runs when a change is reported (it may be empty).
    SettingsWatch(vcl::TApplication& application, std::string appDataFolder, std::string programFolder,
                  std::function<void()> changed = {});
    ~SettingsWatch();
    SettingsWatch(const SettingsWatch&) = delete;
    SettingsWatch& operator=(const SettingsWatch&) = delete;

    // True while every folder that is there is watched.
    bool Complete() const;
    // True when the loop has waited on the watches since the last call: the
    // caller runs from our own loop, and what changed since has been reported.
    bool LoopWaitedSinceLastAsked();
    // The tick count at the first change reported since the last call, if any.
    std::optional<std::uint32_t> TakeChange();
    // A change reported and not yet taken.
    bool ChangePending() const { return changedAt_.has_value(); }

private:
    struct Watch {
        vcl::TOwnedChangeWatch handle;
        std::string folder;
        std::uint32_t filter = 0;
        bool failed = false;  // the folder is there but cannot be watched
    };
    // (Re)opens the watch on its folder; a folder that is there but cannot be
    // watched makes the watch incomplete.
    void Open(Watch& watch);
    void Close(Watch& watch);
    void Changed(Watch& watch);

    vcl::TApplication& application_;
    Watch userFolder_;
    Watch aboveUserFolder_;
    Watch programFolder_;
    std::optional<std::uint32_t> changedAt_;
    std::uint64_t loopWaitsSeen_ = 0;
    std::function<void()> changed_;
};
