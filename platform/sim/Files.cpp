// Files.cpp: files and folders in memory, the user's folders, change watches,
// and the test control of them.
//
// Known differences: Windows file systems keep last-write times to 100 ns
// (NTFS) or 2 s (FAT); here they are virtual milliseconds. A change inside a
// folder is reported to watches on that folder only, not as a new last-write
// time of the folder to watches on the one above.
#include "platform/Platform.h"
#include "platform/sim/State.h"

namespace sim {
namespace {

// 2026-01-01 00:00 UTC in 100 ns units since 1601: file times look like dates.
constexpr std::uint64_t kFileTimeBase = 134'116'992'000'000'000ull;

// Builds the form in which paths are stored and compared, so "C:/Data/" and "c:\data" both become
// "c:\data". Only ASCII letters are folded, which leaves the bytes of multi-byte UTF-8 characters
// alone. Every lookup in the file, folder, read-only and watch tables has to go through it.
std::string Key(std::string_view path) {
    std::string key(path);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c == '/') c = '\\';
    }
    while (key.size() > 3 && key.back() == '\\') key.pop_back();
    return key;
}

// Expects a path already passed through Key: "c:\data\a.txt" gives "c:\data". A path without a
// backslash gives an empty string, which ends the recursion in MakeFolders.
std::string ParentOf(const std::string& key) {
    const std::size_t slash = key.rfind('\\');
    return slash == std::string::npos ? std::string() : key.substr(0, slash);
}

// The backslash added before the prefix test keeps "c:\data" from counting as above "c:\database".
// An empty key is above nothing.
bool IsSelfOrAbove(const std::string& key, const std::string& below) {
    return !key.empty() && (below == key || below.starts_with(key + "\\"));
}

// The files are sorted by key, so the first one not less than the prefix is below the folder if
// any file is. Only files are looked at, not recorded subfolders.
bool HasSomethingBelow(const State& s, const std::string& key) {
    const std::string prefix = key + "\\";
    const auto it = s.files.lower_bound(prefix);
    return it != s.files.end() && it->first.starts_with(prefix);
}

// A folder exists if it was recorded, if a file lies below it, or if it is one of the three
// configured folders or above one. Those settings hold paths as given, hence the Key calls here.
bool IsFolder(const State& s, const std::string& key) {
    return s.folders.contains(key) || HasSomethingBelow(s, key) || IsSelfOrAbove(key, Key(s.appDataFolder)) ||
           IsSelfOrAbove(key, Key(s.localAppDataFolder)) || IsSelfOrAbove(key, Key(s.programFolder));
}

// Makes the folder and those above it that are not there, each reported to
// the watches on the folder that holds it.
void MakeFolders(State& s, const std::string& key) {
    if (key.empty() || IsFolder(s, key)) return;
    const std::string parent = ParentOf(key);
    // Parents come first, so each new folder is reported in one that already exists. With only
    // "c:\a" present, making "c:\a\b\c" reports in "c:\a", then in "c:\a\b".
    MakeFolders(s, parent);
    s.folders.insert(key);
    s.NotifyChange(parent, plat::kFileNotifyChangeDirName);
}

// Writing is refused in a folder the test made read-only, and in those below it.
bool WriteRefused(const State& s, const std::string& key) {
    for (const std::string& folder : s.readOnlyFolders) {
        if (IsSelfOrAbove(folder, key)) return true;
    }
    return false;
}

// Gives the file these bytes and the current time, reporting what changed.
void Write(State& s, const std::string& key, std::string bytes) {
    const std::string folder = ParentOf(key);
    // Must run before the file is entered: a file below a folder already makes IsFolder true, and
    // the folder would then be neither recorded nor reported.
    MakeFolders(s, folder);
    // Read before the subscript below, which creates the entry if it is missing.
    const bool made = !s.files.contains(key);
    State::File& file = s.files[key];
    // Compares with the old bytes, so it has to precede the move. Replacing five bytes with five
    // others reports a last-write change only.
    const bool resized = made || file.bytes.size() != bytes.size();
    file.stamp = {s.FileTimeNow(), bytes.size()};
    file.bytes = std::move(bytes);
    std::uint32_t kinds = plat::kFileNotifyChangeLastWrite;
    if (made) kinds |= plat::kFileNotifyChangeFileName;
    if (resized) kinds |= plat::kFileNotifyChangeSize;
    s.NotifyChange(folder, kinds);
}

}  // namespace

// One virtual millisecond is 10,000 units of 100 ns, so 1500 ms adds 15,000,000 to the base.
std::uint64_t State::FileTimeNow() const { return kFileTimeBase + elapsed * 10'000ull; }

void State::NotifyChange(const std::string& folderKey, std::uint32_t kinds) {
    for (auto& [raw, watch] : changeWatches) {
        // The folder must match exactly and at least one reported kind must be in the filter.
        if (watch.folder != folderKey || (watch.filter & kinds) == 0) continue;
        // The first change signals the watch, and any later one before it is re-armed sets this
        // flag. However many follow, they add up to one further signal.
        watch.more = watch.signalled;
        watch.signalled = true;
    }
}

// Makes missing folders, and writes even where the file is locked or its folder read-only.
void Desktop::WriteFile(const std::string& pathUtf8, std::string bytes) { Write(*state_, Key(pathUtf8), std::move(bytes)); }

// Returns a copy regardless of a lock and without adding to FileReads. An empty file gives an
// empty string, a missing one nullopt.
std::optional<std::string> Desktop::FileBytes(const std::string& pathUtf8) const {
    const auto it = state_->files.find(Key(pathUtf8));
    if (it == state_->files.end()) return std::nullopt;
    return it->second.bytes;
}

// Each folder is held on its own: releasing a parent does not release a subfolder that was also
// made read-only.
void Desktop::MakeReadOnly(const std::string& folderUtf8, bool readOnly) {
    if (readOnly) {
        state_->readOnlyFolders.insert(Key(folderUtf8));
    } else {
        state_->readOnlyFolders.erase(Key(folderUtf8));
    }
}

bool Desktop::DeleteFile(const std::string& pathUtf8) {
    State& s = *state_;
    const std::string key = Key(pathUtf8);
    if (s.files.erase(key) == 0) return false;
    s.NotifyChange(ParentOf(key), plat::kFileNotifyChangeFileName);
    return true;
}

void Desktop::MakeFolder(const std::string& pathUtf8) { MakeFolders(*state_, Key(pathUtf8)); }

bool Desktop::DeleteFolder(const std::string& pathUtf8) {
    State& s = *state_;
    const std::string key = Key(pathUtf8);
    // A configured folder that is neither recorded nor has files below it cannot be deleted.
    if (!s.folders.contains(key) && !HasSomethingBelow(s, key)) return false;
    std::erase_if(s.files, [&](const auto& entry) { return IsSelfOrAbove(key, entry.first); });
    std::erase_if(s.folders, [&](const std::string& folder) { return IsSelfOrAbove(key, folder); });
    // A watch on a folder that is gone reports it once and nothing after.
    for (auto& [raw, watch] : s.changeWatches) {
        if (IsSelfOrAbove(key, watch.folder)) watch.signalled = true;
    }
    s.NotifyChange(ParentOf(key), plat::kFileNotifyChangeDirName);
    return true;
}

void Desktop::RefuseChangeWatches(bool refuse) { state_->refuseChangeWatches = refuse; }

// The lock makes reads, appends and renames fail, while GetFileStamp still answers.
void Desktop::LockFile(const std::string& pathUtf8, bool locked) {
    const auto it = state_->files.find(Key(pathUtf8));
    if (it == state_->files.end()) throw Error("LockFile: no file " + pathUtf8);
    it->second.locked = locked;
}

void Desktop::SetAppDataFolder(std::string pathUtf8) { state_->appDataFolder = std::move(pathUtf8); }
void Desktop::SetProgramFolder(std::string pathUtf8) { state_->programFolder = std::move(pathUtf8); }
void Desktop::SetLocalAppDataFolder(std::string pathUtf8) { state_->localAppDataFolder = std::move(pathUtf8); }
std::string Desktop::LocalAppDataFolder() const { return state_->localAppDataFolder; }
std::string Desktop::AppDataFolder() const { return state_->appDataFolder; }
std::string Desktop::ProgramFolder() const { return state_->programFolder; }
int Desktop::FileStampCalls() const { return state_->fileStampCalls; }
int Desktop::FileReads() const { return state_->fileReads; }

}  // namespace sim

namespace plat {

FileStatus GetFileStamp(std::string_view pathUtf8, FileStamp* out) {
    auto& s = sim::S();
    // Counted before the lookup, so failed calls count too, but only those made by our program.
    if (s.current == sim::kOurProgram) ++s.fileStampCalls;
    const std::string key = sim::Key(pathUtf8);
    const auto it = s.files.find(key);
    if (it == s.files.end()) {
        // The program file of the running program is there, whether or not a test wrote it.
        if (key == sim::Key(GetProgramFile())) {
            *out = FileStamp{sim::kFileTimeBase, 1};
            return FileStatus::kOk;
        }
        // A folder of that name is a failure rather than a missing file; the output is left
        // untouched in both cases.
        return sim::IsFolder(s, key) ? FileStatus::kFailed : FileStatus::kNotFound;
    }
    *out = it->second.stamp;
    return FileStatus::kOk;
}

FileStatus ReadFileBytes(std::string_view pathUtf8, std::size_t maxBytes, std::string* out) {
    auto& s = sim::S();
    if (s.current == sim::kOurProgram) ++s.fileReads;
    const std::string key = sim::Key(pathUtf8);
    const auto it = s.files.find(key);
    if (it == s.files.end()) return sim::IsFolder(s, key) ? FileStatus::kFailed : FileStatus::kNotFound;
    // A file of exactly maxBytes is still read. A longer one fails as a whole instead of being cut
    // short.
    if (it->second.locked || it->second.bytes.size() > maxBytes) return FileStatus::kFailed;
    *out = it->second.bytes;
    return FileStatus::kOk;
}

Hchange FindFirstChangeNotificationUtf8(std::string_view folderUtf8, std::uint32_t filter) {
    auto& s = sim::S();
    const std::string key = sim::Key(folderUtf8);
    if (s.refuseChangeWatches || filter == 0 || !sim::IsFolder(s, key)) return kNoChangeWatch;
    const Hchange watch{sim::NewHandle()};
    // The watch starts unsignalled, so earlier changes are not reported. It stores the current
    // program, the only one that can re-arm or close it.
    s.changeWatches[Raw(watch)] = sim::State::ChangeWatch{key, filter, false, false, s.current};
    return watch;
}

bool FindNextChangeNotification(Hchange watch) {
    auto& s = sim::S();
    const auto it = s.changeWatches.find(Raw(watch));
    if (it == s.changeWatches.end() || it->second.program != s.current) return false;
    // Changes made while it was signalled are kept for the next wait.
    it->second.signalled = it->second.more;
    // After three changes, the first call leaves the watch signalled once more and the second
    // clears it.
    it->second.more = false;
    return true;
}

bool FindCloseChangeNotification(Hchange watch) {
    auto& s = sim::S();
    const auto it = s.changeWatches.find(Raw(watch));
    if (it == s.changeWatches.end() || it->second.program != s.current) return false;
    s.changeWatches.erase(it);
    return true;
}

std::string GetAppDataFolder() { return sim::S().appDataFolder; }
std::string GetProgramFolder() { return sim::S().programFolder; }
std::string GetProgramFile() {
    auto& s = sim::S();
    // The same file GetProcessImagePath reports for our process.
    const std::string& set = s.programs[sim::kOurProgram].imagePath;
    // Without an image path of its own, the program file follows the program folder when a test
    // moves that.
    return set.empty() ? s.programFolder + "\\Vennik.exe" : set;
}
std::string GetLocalAppDataFolder() { return sim::S().localAppDataFolder; }

bool CreateFolderUtf8(std::string_view pathUtf8) {
    auto& s = sim::S();
    const std::string key = sim::Key(pathUtf8);
    if (s.files.contains(key)) return false;
    // Tested before the read-only check, since an existing folder needs no writing and succeeds
    // even there.
    if (sim::IsFolder(s, key)) return true;
    if (sim::WriteRefused(s, key)) return false;
    sim::MakeFolders(s, key);
    return true;
}

FileStatus CreateNewFileUtf8(std::string_view pathUtf8, std::string_view bytes) {
    auto& s = sim::S();
    const std::string key = sim::Key(pathUtf8);
    const std::string folder = sim::ParentOf(key);
    // Unlike Desktop::WriteFile, this does not make the folder; a missing one is reported as not
    // found.
    if (!sim::IsFolder(s, folder)) return FileStatus::kNotFound;
    if (s.files.contains(key) || sim::IsFolder(s, key) || sim::WriteRefused(s, key)) return FileStatus::kFailed;
    sim::Write(s, key, std::string(bytes));
    return FileStatus::kOk;
}

FileStatus AppendFileBytes(std::string_view pathUtf8, std::string_view bytes) {
    auto& s = sim::S();
    const std::string key = sim::Key(pathUtf8);
    const std::string folder = sim::ParentOf(key);
    if (!sim::IsFolder(s, folder)) return FileStatus::kNotFound;
    const auto it = s.files.find(key);
    if (sim::IsFolder(s, key) || sim::WriteRefused(s, key) || (it != s.files.end() && it->second.locked)) {
        return FileStatus::kFailed;
    }
    // Copied rather than moved out, because Write compares the old size with the new. Appending
    // two bytes to three stores five and reports a size change; a missing file starts empty and is
    // created.
    std::string all = it == s.files.end() ? std::string() : it->second.bytes;
    all.append(bytes);
    sim::Write(s, key, std::move(all));
    return FileStatus::kOk;
}

FileStatus ReplaceFileByRenameUtf8(std::string_view fromUtf8, std::string_view toUtf8) {
    auto& s = sim::S();
    const std::string from = sim::Key(fromUtf8);
    const std::string to = sim::Key(toUtf8);
    const auto it = s.files.find(from);
    if (it == s.files.end()) return FileStatus::kNotFound;
    if (!sim::IsFolder(s, sim::ParentOf(to))) return FileStatus::kNotFound;
    const auto target = s.files.find(to);
    // A file held without sharing can be neither renamed nor replaced.
    if (it->second.locked || sim::IsFolder(s, to) || sim::WriteRefused(s, from) || sim::WriteRefused(s, to) ||
        (target != s.files.end() && target->second.locked)) {
        return FileStatus::kFailed;
    }
    // Renaming a file to itself succeeds without reporting a change.
    if (from == to) return FileStatus::kOk;
    // Taken out before the erase destroys the entry. The stamp moves along, so the file keeps its
    // last-write time, and a file already at the target is replaced.
    sim::State::File moved = std::move(it->second);
    s.files.erase(it);
    s.files[to] = std::move(moved);
    s.NotifyChange(sim::ParentOf(from), plat::kFileNotifyChangeFileName);
    // Within one folder a single report is enough; a second would leave its watches signalled
    // again after re-arming.
    if (sim::ParentOf(to) != sim::ParentOf(from)) s.NotifyChange(sim::ParentOf(to), plat::kFileNotifyChangeFileName);
    return FileStatus::kOk;
}

}  // namespace plat
