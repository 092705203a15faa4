// SettingsFile.h: Vennik's settings file: where it is, when it changed, what
// it says, and telling the user what is wrong with it.
//
// The file is %APPDATA%\Vennik\Vennik.ini, or, when that is not there,
// Vennik.ini beside Vennik.exe (a portable copy). Vennik only reads it. While
// there is none, the built-in settings apply and nothing is shown.
//
// The watcher calls Check at every tick. Vennik watches the folders of both
// places (SettingsWatch): while nothing changes there, Check asks the file
// system for nothing; after a change it looks at the file's stamp (last-write
// time and size, one call without opening the file) at the first tick 100 ms
// on, so that a file still being written is read once it is whole, and reads
// the file only when the stamp changed. Where the folders cannot be watched,
// and in ticks that come from a loop not ours (a message box's, a menu's),
// it looks now and then instead: twice a second while there is a file (a change
// must be in force, and a button pressed by it, within two seconds, and the
// press itself comes 800 ms after the find), every 1.5 s while there is none
// (asking for a file that is not there costs several times more: under Wine, a
// search of the folder without case). What a reading finds wrong is shown once
// per reading, in the standard error box; a box of ours that is open is never
// joined by a second one: a reading made meanwhile is reported when it closes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/settings/SettingsParser.h"
#include "app/settings/SettingsWatch.h"
#include "app/settings/WatchSettings.h"
#include "platform/Platform.h"

class SettingsFile {
public:
    // How often the file's stamp is looked at without the watches, in
    // milliseconds: while there is one, and while there is none.
    static constexpr std::uint32_t kCheckInterval = 500;
    static constexpr std::uint32_t kCheckIntervalWithoutFile = 1500;
    // How long after a change is reported the file is looked at.
    static constexpr std::uint32_t kSettleTime = 100;
    // A larger file is no settings file.
    static constexpr std::size_t kLargestFile = 1 << 20;

    SettingsFile();
    ~SettingsFile();

    // Looks at the file when a change was reported or, without the watches,
    // when the interval has passed since the last look. The first call finds
    // the two places, starts watching them and looks. True when the settings
    // in force changed.
    bool Check(std::uint32_t now);
    const WatchSettings& Current() const { return current_; }
    // The file in force is the one beside Vennik.exe (a portable copy).
    bool PortableInUse() const { return seen_ && !seen_->path.empty() && seen_->path == portablePath_; }

    // The settings file as it is found now (not as last read): its path, empty
    // when there is none in either place.
    static std::string FileInUse();
    // Where a new settings file goes, %APPDATA%\Vennik\Vennik.ini; and the
    // portable copy's, beside Vennik.exe. Empty when the folder is unknown.
    static std::string AppDataPath();
    static std::string PortablePath();

    // Runs when a watch reports a change in one of the places (from our
    // loop's wait), so that a caller that looks only now and then knows to
    // look again.
    void SetOnChangeReported(std::function<void()> changed) { onChangeReported_ = std::move(changed); }
    // Whether Check must still be called again without a change reported: a
    // change is waiting for its settle time, the last look could not take
    // the file in, or the places cannot be watched (and are looked at at the
    // interval). False before the first look: that one is due anyway.
    bool LooksPending() const;

    // Shows the problems of the last reading, if it had any and they have not
    // been shown; returns when the user has answered. Does nothing when called
    // while a box of ours is open (from a tick inside its message loop).
    void ReportProblems();

private:
    struct Seen {
        std::string path;  // empty: no file
        plat::FileStamp stamp;
        friend bool operator==(const Seen&, const Seen&) = default;
    };
    // The places and their watches; made at the first look rather than at
    // start-up, which asks the system for the user's folders.
    void Start();
    bool LookDue(std::uint32_t now);
    // Takes the file in when it changed; true when the settings changed. Kept out
    // of Check, which runs at every idle tick.
    bool Look(std::uint32_t now);
    Seen Locate() const;
    void Read(const Seen& found);
    void Apply(WatchSettings settings);

    std::string appDataPath_;
    std::string portablePath_;
    std::unique_ptr<SettingsWatch> watch_;
    std::optional<std::uint32_t> lastCheck_;
    std::optional<std::uint32_t> changedAt_;  // a change reported and not yet looked at
    std::optional<Seen> seen_;  // nullopt until the first look
    bool settled_ = false;  // the last look took in what it found
    WatchSettings current_;
    bool changed_ = false;
    int failedReads_ = 0;
    std::optional<std::string> unreported_;  // the box text of a reading not yet shown
    bool reporting_ = false;
    std::function<void()> onChangeReported_;
};

// The text of the error box: the file, then each problem with its line.
std::string SettingsReportText(const std::string& path, const std::vector<SettingsProblem>& problems);
