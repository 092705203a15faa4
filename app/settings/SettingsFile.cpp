// SettingsFile.cpp: finding, watching and reading the settings file.
#include "app/settings/SettingsFile.h"

#include "app/Paths.h"

#include "platform/IdlePath.h"
#include "platform/vcl/Application.h"

namespace {

// Problems listed in one box; a file of garbage must not make a box taller
// than the screen.
constexpr std::size_t kMostProblemsShown = 15;

// A file that cannot be read is tried again at the next looks; an editor may
// be holding it for a moment while it saves. Only when it still cannot be
// read a second later is the user told.
constexpr int kReadsBeforeReport = 3;

}  // namespace

SettingsFile::SettingsFile() : current_(BuiltInWatchSettings()) {}

SettingsFile::~SettingsFile() = default;

void SettingsFile::Start() {
    appDataPath_ = AppDataPath();
    portablePath_ = PortablePath();
    watch_ = std::make_unique<SettingsWatch>(*vcl::Application, plat::GetAppDataFolder(), plat::GetProgramFolder(),
                                             [this] {
                                                 if (onChangeReported_) onChangeReported_();
                                             });
}

VENNIK_IDLE_PATH bool SettingsFile::LooksPending() const {
    if (!watch_) return false;
    return changedAt_ || watch_->ChangePending() || !settled_ || !watch_->Complete();
}

std::string SettingsFile::AppDataPath() { return JoinPath(JoinPath(plat::GetAppDataFolder(), "Vennik"), "Vennik.ini"); }
std::string SettingsFile::PortablePath() { return JoinPath(plat::GetProgramFolder(), "Vennik.ini"); }

std::string SettingsFile::FileInUse() {
    SettingsFile probe;
    probe.appDataPath_ = AppDataPath();
    probe.portablePath_ = PortablePath();
    return probe.Locate().path;
}

SettingsFile::Seen SettingsFile::Locate() const {
    for (const std::string* path : {&appDataPath_, &portablePath_}) {
        if (path->empty()) continue;
        Seen found{*path, {}};
        // A file that is there but cannot be reached still is the file: it is
        // read (and fails) rather than passed over for the other place.
        if (plat::GetFileStamp(*path, &found.stamp) != plat::FileStatus::kNotFound) return found;
    }
    return {};
}

VENNIK_IDLE_PATH bool SettingsFile::LookDue(std::uint32_t now) {
    if (!lastCheck_) {
        Start();
        return true;
    }
    const bool fromOurLoop = watch_->LoopWaitedSinceLastAsked();
    if (const auto reported = watch_->TakeChange(); reported && !changedAt_) changedAt_ = reported;
    // The watches tell what changed up to the loop's last wait. A look that
    // could not take the file in (it could not be read, or went while it was
    // read) is made again at the interval, as is every look where the watches
    // cannot tell.
    if (fromOurLoop && settled_ && watch_->Complete()) {
        if (!changedAt_ || now - *changedAt_ < kSettleTime) return false;
    } else {
        const bool noFile = seen_ && seen_->path.empty();
        if (now - *lastCheck_ < (noFile ? kCheckIntervalWithoutFile : kCheckInterval)) return false;
    }
    changedAt_.reset();
    return true;
}

VENNIK_IDLE_PATH bool SettingsFile::Check(std::uint32_t now) { return LookDue(now) && Look(now); }

VENNIK_OFF_IDLE_PATH bool SettingsFile::Look(std::uint32_t now) {
    lastCheck_ = now;
    const Seen found = Locate();
    changed_ = false;
    if (!seen_ || found != *seen_) {
        if (found.path.empty()) {
            seen_ = found;
            failedReads_ = 0;
            Apply(BuiltInWatchSettings());
        } else {
            Read(found);
        }
    }
    settled_ = seen_ && found == *seen_;
    return changed_;
}

void SettingsFile::Read(const Seen& found) {
    if (found.stamp.size > kLargestFile) {
        seen_ = found;
        unreported_ = SettingsReportText(found.path, {{0, "ファイルが大きすぎます (1 MB まで)。組み込みの設定を使っています"}});
        Apply(BuiltInWatchSettings());
        return;
    }
    std::string bytes;
    const plat::FileStatus status = plat::ReadFileBytes(found.path, kLargestFile, &bytes);
    if (status == plat::FileStatus::kNotFound) return;  // gone since its stamp was read: look again next time
    if (status != plat::FileStatus::kOk) {
        if (++failedReads_ < kReadsBeforeReport) return;
        failedReads_ = 0;
        seen_ = found;  // told once; a change of the file brings a new try
        unreported_ = SettingsReportText(found.path, {{0, "ファイルを読めません。これまでの設定のままにしています"}});
        return;
    }
    failedReads_ = 0;
    seen_ = found;
    ParsedSettings parsed = ParseSettings(DecodeSettingsText(bytes, &plat::AnsiToUtf8Exact));
    WatchSettings settings = ApplySettings(parsed, SystemCodePage(), &parsed.problems);
    if (parsed.problems.empty()) {
        unreported_.reset();  // mended before its box could be shown
    } else {
        unreported_ = SettingsReportText(found.path, parsed.problems);
    }
    Apply(std::move(settings));
}

void SettingsFile::Apply(WatchSettings settings) {
    if (settings == current_) return;
    current_ = std::move(settings);
    changed_ = true;
}

VENNIK_IDLE_PATH void SettingsFile::ReportProblems() {
    if (reporting_) return;
    reporting_ = true;
    // The box runs a message loop: ticks inside it may read the file again and
    // leave a newer text, shown when this box is answered.
    while (unreported_) {
        const std::string text = std::move(*unreported_);
        unreported_.reset();
        // The standard error box, as the class library shows a failure.
        plat::MessageBoxUtf8(plat::kNoWindow, text, vcl::Application->Title(), plat::kMbOk | plat::kMbIconStop);
    }
    reporting_ = false;
}

std::string SettingsReportText(const std::string& path, const std::vector<SettingsProblem>& problems) {
    std::string text = "設定ファイルに誤りがあります:\n" + path + "\n\n";
    std::size_t shown = 0;
    for (const SettingsProblem& problem : problems) {
        if (shown == kMostProblemsShown) {
            text += "ほかに " + std::to_string(problems.size() - shown) + " 件\n";
            break;
        }
        if (problem.line > 0) text += std::to_string(problem.line) + " 行目: ";
        text += problem.what + "\n";
        ++shown;
    }
    // A file read at all applies wherever it is right.
    if (!problems.empty() && problems.front().line > 0) text += "\n誤りのある項目のほかは、ファイルの設定を使っています。";
    return text;
}
