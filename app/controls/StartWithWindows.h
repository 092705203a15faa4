// StartWithWindows.h: "Windows の起動時に開始", the Run value of the user's
// registry that makes Windows start Vennik at sign-in.
//
// The item is on when HKCU\...\Run holds the value "Vennik" naming this exe
// (its full path, quoted) and Task Manager has not disabled it: Task Manager
// keeps its switch in ...\Explorer\StartupApproved\Run, a binary value whose
// first byte is odd while the entry is disabled. Turning the item on writes
// the Run value and, where Task Manager had disabled it, marks it enabled;
// turning it off removes both. A change is whole or not at all: when a later
// write fails, the earlier ones are undone.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Platform.h"

inline constexpr std::string_view kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr std::string_view kStartupApprovedKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";
inline constexpr std::string_view kRunValueName = "Vennik";
// Windows starts no Run entry longer than this.
inline constexpr std::size_t kLongestRunCommand = 260;

// What the Run value says about this exe.
enum class RunEntry {
    kAbsent,        // no value "Vennik"
    kOurs,          // names this exe, not disabled: the item is checked
    kOursDisabled,  // names this exe; Task Manager disabled it
    kStale,         // names a file that is no longer there (Vennik's folder was moved)
    kOther,         // names another file that is there: someone else's, left alone
};

// The program file a Run command names: the quoted part, or the command up to
// its first ".exe" when it is not quoted.
std::string RunCommandProgram(std::string_view command);
// The value as Vennik writes it: the path in quotes.
std::string RunCommandFor(std::string_view exePath);

// Pure: what the values say, given this exe's path and a way to ask whether a
// file is there.
RunEntry ClassifyRunEntry(const std::optional<plat::RegValue>& run, const std::optional<plat::RegValue>& approved,
                          std::string_view exePath, const std::function<bool(const std::string&)>& fileExists);

// The values as the registry holds them now, for this exe.
RunEntry ReadRunEntry();

// At start: a value naming a file that is gone is made to name this exe.
// Nothing else is touched; a failure is left unsaid (nobody asked for it).
void RepairStaleRunEntry();

// The item chosen: on when it is off, off when it is on. Throws vcl::Exception
// with the text for the error box when it cannot be done; then nothing has
// changed.
void ToggleStartWithWindows();
