// SettingsWatch.cpp: the folder watches of the settings file's places.
#include "app/settings/SettingsWatch.h"

#include "app/Paths.h"
#include "platform/IdlePath.h"

#include <utility>

namespace {

constexpr std::uint32_t kFileChanges =
    plat::kFileNotifyChangeFileName | plat::kFileNotifyChangeSize | plat::kFileNotifyChangeLastWrite;

}  // namespace

SettingsWatch::SettingsWatch(vcl::TApplication& application, std::string appDataFolder, std::string programFolder,
                             std::function<void()> changed)
    : application_(application),
      userFolder_{{}, JoinPath(appDataFolder, "Vennik"), kFileChanges},
      aboveUserFolder_{{}, std::move(appDataFolder), plat::kFileNotifyChangeDirName},
      programFolder_{{}, std::move(programFolder), kFileChanges},
      loopWaitsSeen_(application.LoopWaits()),
      changed_(std::move(changed)) {
    for (Watch* watch : {&aboveUserFolder_, &userFolder_, &programFolder_}) Open(*watch);
}

SettingsWatch::~SettingsWatch() {
    for (Watch* watch : {&aboveUserFolder_, &userFolder_, &programFolder_}) Close(*watch);
}

VENNIK_IDLE_PATH bool SettingsWatch::Complete() const {
    return !userFolder_.failed && !aboveUserFolder_.failed && !programFolder_.failed;
}

VENNIK_IDLE_PATH bool SettingsWatch::LoopWaitedSinceLastAsked() {
    const std::uint64_t waits = application_.LoopWaits();
    const bool waited = waits != loopWaitsSeen_;
    loopWaitsSeen_ = waits;
    return waited;
}

VENNIK_IDLE_PATH std::optional<std::uint32_t> SettingsWatch::TakeChange() {
    return std::exchange(changedAt_, std::nullopt);
}

void SettingsWatch::Open(Watch& watch) {
    Close(watch);
    watch.failed = false;
    if (watch.folder.empty()) return;
    watch.handle.Reset(plat::FindFirstChangeNotificationUtf8(watch.folder, watch.filter));
    if (!watch.handle) {
        // A folder that is not there has nothing to report (the watch above
        // the user's folder tells when it comes); one that is there must be
        // watched, or changes in it would go unseen.
        plat::FileStamp stamp;
        watch.failed = plat::GetFileStamp(watch.folder, &stamp) != plat::FileStatus::kNotFound;
        return;
    }
    application_.AddChangeWatch(watch.handle.Get(), [this, &watch] { Changed(watch); });
}

void SettingsWatch::Close(Watch& watch) {
    if (!watch.handle) return;
    application_.RemoveChangeWatch(watch.handle.Get());
    watch.handle.Reset();
}

void SettingsWatch::Changed(Watch& watch) {
    if (!changedAt_) changedAt_ = plat::GetTickCount();
    // A watch whose folder went away cannot be armed again: it is opened anew,
    // on the folder of that name if there is one again.
    if (!plat::FindNextChangeNotification(watch.handle.Get())) Open(watch);
    // A folder made, removed or renamed beside the user's: it may be the
    // user's folder coming, going or coming back.
    if (&watch == &aboveUserFolder_) Open(userFolder_);
    if (changed_) changed_();
}
