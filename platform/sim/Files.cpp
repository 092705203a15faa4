// Files.cpp: files in memory, the user's folders, and the test control of both.
//
// Known difference: Windows file systems keep last-write times to 100 ns
// (NTFS) or 2 s (FAT); here they are virtual milliseconds.
#include "platform/Platform.h"
#include "platform/sim/State.h"

namespace sim {
namespace {

// 2026-01-01 00:00 UTC in 100 ns units since 1601: file times look like dates.
constexpr std::uint64_t kFileTimeBase = 134'116'992'000'000'000ull;

std::string Key(std::string_view path) {
    std::string key(path);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c == '/') c = '\\';
    }
    return key;
}

// A folder exists when some file lies below it.
bool IsFolder(const State& s, const std::string& key) {
    const std::string prefix = key + "\\";
    const auto it = s.files.lower_bound(prefix);
    return it != s.files.end() && it->first.starts_with(prefix);
}

}  // namespace

std::uint64_t State::FileTimeNow() const { return kFileTimeBase + elapsed * 10'000ull; }

void Desktop::WriteFile(const std::string& pathUtf8, std::string bytes) {
    State& s = *state_;
    State::File& file = s.files[Key(pathUtf8)];
    file.stamp = {s.FileTimeNow(), bytes.size()};
    file.bytes = std::move(bytes);
}

bool Desktop::DeleteFile(const std::string& pathUtf8) { return state_->files.erase(Key(pathUtf8)) > 0; }

void Desktop::LockFile(const std::string& pathUtf8, bool locked) {
    const auto it = state_->files.find(Key(pathUtf8));
    if (it == state_->files.end()) throw Error("LockFile: no file " + pathUtf8);
    it->second.locked = locked;
}

void Desktop::SetAppDataFolder(std::string pathUtf8) { state_->appDataFolder = std::move(pathUtf8); }
void Desktop::SetProgramFolder(std::string pathUtf8) { state_->programFolder = std::move(pathUtf8); }
std::string Desktop::AppDataFolder() const { return state_->appDataFolder; }
std::string Desktop::ProgramFolder() const { return state_->programFolder; }
int Desktop::FileStampCalls() const { return state_->fileStampCalls; }
int Desktop::FileReads() const { return state_->fileReads; }

}  // namespace sim

namespace plat {

FileStatus GetFileStamp(std::string_view pathUtf8, FileStamp* out) {
    auto& s = sim::S();
    ++s.fileStampCalls;
    const std::string key = sim::Key(pathUtf8);
    const auto it = s.files.find(key);
    if (it == s.files.end()) return sim::IsFolder(s, key) ? FileStatus::kFailed : FileStatus::kNotFound;
    *out = it->second.stamp;
    return FileStatus::kOk;
}

FileStatus ReadFileBytes(std::string_view pathUtf8, std::size_t maxBytes, std::string* out) {
    auto& s = sim::S();
    ++s.fileReads;
    const std::string key = sim::Key(pathUtf8);
    const auto it = s.files.find(key);
    if (it == s.files.end()) return sim::IsFolder(s, key) ? FileStatus::kFailed : FileStatus::kNotFound;
    if (it->second.locked || it->second.bytes.size() > maxBytes) return FileStatus::kFailed;
    *out = it->second.bytes;
    return FileStatus::kOk;
}

std::string GetAppDataFolder() { return sim::S().appDataFolder; }
std::string GetProgramFolder() { return sim::S().programFolder; }

}  // namespace plat
