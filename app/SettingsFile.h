// SettingsFile.h: Vennik's settings file: where it is, when it changed, what
// it says, and telling the user what is wrong with it.
//
// The file is %APPDATA%\Vennik\Vennik.ini, or, when that is not there,
// Vennik.ini beside Vennik.exe (a portable copy). Vennik only reads it. While
// there is none, the built-in settings apply and nothing is shown.
//
// The watcher calls Check at every tick; it looks at the file's stamp (last-
// write time and size, one call without opening the file) and reads the file
// only when the stamp changed. While there is a file it looks twice a second:
// a change must be in force, and a button pressed by it, within two seconds,
// and the press itself comes 800 ms after the find. While neither place has a
// file it looks every 1.5 s: asking for a file that is not there costs several
// times more (under Wine, a search of the folder without case), and a new file
// still counts within two seconds. What a reading finds wrong is shown once per reading, in the
// standard error box; a box of ours that is open is never joined by a second
// one: a reading made meanwhile is reported when it closes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/SettingsParser.h"
#include "app/WatchSettings.h"
#include "platform/Platform.h"

class SettingsFile {
public:
    // How often the file's stamp is looked at, in milliseconds: while there is
    // one, and while there is none.
    static constexpr std::uint32_t kCheckInterval = 500;
    static constexpr std::uint32_t kCheckIntervalWithoutFile = 1500;
    // A larger file is no settings file.
    static constexpr std::size_t kLargestFile = 1 << 20;

    // The two places, from the seam's folders.
    SettingsFile();

    // Looks at the file when the interval has passed since the last look (the
    // first call always looks). True when the settings in force changed.
    bool Check(std::uint32_t now);
    const WatchSettings& Current() const { return current_; }

    // Shows the problems of the last reading, if it had any and they have not
    // been shown; returns when the user has answered. Does nothing when called
    // while a box of ours is open (from a tick inside its message loop).
    void ReportProblems();

    const std::string& AppDataPath() const { return appDataPath_; }
    const std::string& PortablePath() const { return portablePath_; }

private:
    struct Seen {
        std::string path;  // empty: no file
        plat::FileStamp stamp;
        friend bool operator==(const Seen&, const Seen&) = default;
    };
    Seen Locate() const;
    void Read(const Seen& found);
    void Apply(WatchSettings settings);

    std::string appDataPath_;
    std::string portablePath_;
    std::optional<std::uint32_t> lastCheck_;
    std::optional<Seen> seen_;  // nullopt until the first look
    WatchSettings current_;
    bool changed_ = false;
    int failedReads_ = 0;
    std::optional<std::string> unreported_;  // the box text of a reading not yet shown
    bool reporting_ = false;
};

// The text of the error box: the file, then each problem with its line.
std::string SettingsReportText(const std::string& path, const std::vector<SettingsProblem>& problems);
