// StartWithWindows.cpp: reading, repairing and switching the Run value.
#include "app/controls/StartWithWindows.h"

#include "app/Ascii.h"

#include <vector>

#include "platform/vcl/Exception.h"

namespace {

// Every status but kOk becomes nullopt, so callers treat a value that could not be read like one
// that is not there.
std::optional<plat::RegValue> Read(std::string_view key) {
    plat::RegValue value;
    if (plat::RegGetUserValue(key, kRunValueName, &value) != plat::RegStatus::kOk) return std::nullopt;
    return value;
}

bool FileExists(const std::string& path) {
    plat::FileStamp stamp;
    return !path.empty() && plat::GetFileStamp(path, &stamp) == plat::FileStatus::kOk;
}

// Task Manager writes 12 bytes: 02 (enabled) or 03 (disabled) and three zero
// bytes, then the time it was disabled. Enabled is written as it writes it.
std::string EnabledMark() { return std::string("\x02\0\0\0\0\0\0\0\0\0\0\0", 12); }

// Only the lowest bit of the first byte decides: 02 & 1 is 0, 03 & 1 is 1. A value that is
// missing, empty or not binary counts as not disabled.
bool MarksDisabled(const std::optional<plat::RegValue>& approved) {
    return approved && approved->type == plat::kRegBinary && !approved->data.empty() &&
           (static_cast<unsigned char>(approved->data[0]) & 1u) != 0;
}

// One value as it was before a change, to put back when a later step fails.
struct Before {
    std::string_view key;
    std::optional<plat::RegValue> value;
};

// Goes from the newest step back to the oldest. Results are not looked at, as the caller throws
// through Fail right afterwards.
void Restore(const std::vector<Before>& steps) {
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        if (!it->value) {
            plat::RegDeleteUserValue(it->key, kRunValueName);
        } else if (it->value->type == plat::kRegSz) {
            plat::RegSetUserString(it->key, kRunValueName, it->value->data);
        } else {
            plat::RegSetUserBinary(it->key, kRunValueName, it->value->data);
        }
    }
}

[[noreturn]] void Fail(const std::string& why) {
    throw vcl::Exception("Windows の起動時に開始する設定を変えられませんでした。\n" + why);
}

}  // namespace

std::string RunCommandProgram(std::string_view command) {
    while (!command.empty() && command.front() == ' ') command.remove_prefix(1);
    if (command.starts_with('"')) {
        const std::size_t end = command.find('"', 1);
        return std::string(command.substr(1, end == std::string_view::npos ? command.npos : end - 1));
    }
    // Unquoted, the program ends at an ".exe" that ends a word: a folder
    // named "x.exe.d" is part of the path.
    const std::string lower = LowerAscii(command);
    for (std::size_t exe = lower.find(".exe"); exe != std::string::npos; exe = lower.find(".exe", exe + 1)) {
        if (exe + 4 == lower.size() || lower[exe + 4] == ' ') return std::string(command.substr(0, exe + 4));
    }
    while (!command.empty() && command.back() == ' ') command.remove_suffix(1);
    return std::string(command);
}

std::string RunCommandFor(std::string_view exePath) {
    std::string command;
    command.reserve(exePath.size() + 2);
    command += '"';
    command += exePath;
    command += '"';
    return command;
}

RunEntry ClassifyRunEntry(const std::optional<plat::RegValue>& run, const std::optional<plat::RegValue>& approved,
                          std::string_view exePath, const std::function<bool(const std::string&)>& fileExists) {
    if (!run) return RunEntry::kAbsent;
    const std::string program = run->type == plat::kRegSz ? RunCommandProgram(run->data) : std::string();
    // An empty program is ruled out first: it would equal an exePath that is empty too, and pass
    // for this exe.
    if (!program.empty() && LowerAscii(program) == LowerAscii(exePath)) {
        return MarksDisabled(approved) ? RunEntry::kOursDisabled : RunEntry::kOurs;
    }
    // A value that names nothing readable is as gone as a file that was moved.
    return program.empty() || !fileExists(program) ? RunEntry::kStale : RunEntry::kOther;
}

RunEntry ReadRunEntry() {
    return ClassifyRunEntry(Read(kRunKey), Read(kStartupApprovedKey), plat::GetProgramFile(), FileExists);
}

void RepairStaleRunEntry() {
    const std::optional<plat::RegValue> run = Read(kRunKey);
    if (!run) return;
    const std::string exe = plat::GetProgramFile();
    // Whether the entry is stale does not depend on the disabled mark, so nullopt is passed and
    // that key is not read.
    if (ClassifyRunEntry(run, std::nullopt, exe, FileExists) != RunEntry::kStale) return;
    const std::string command = RunCommandFor(exe);
    if (exe.empty() || command.size() > kLongestRunCommand) return;
    plat::RegSetUserString(kRunKey, kRunValueName, command);
}

void ToggleStartWithWindows() {
    // Both values are read before any write; the same copies decide the direction and are what
    // Restore puts back.
    const std::optional<plat::RegValue> run = Read(kRunKey);
    const std::optional<plat::RegValue> approved = Read(kStartupApprovedKey);
    const std::string exe = plat::GetProgramFile();
    std::vector<Before> done;
    if (ClassifyRunEntry(run, approved, exe, FileExists) == RunEntry::kOurs) {
        // Off: Task Manager's switch first, so that a Run value never stays
        // behind without it having been asked to go.
        if (approved) {
            if (plat::RegDeleteUserValue(kStartupApprovedKey, kRunValueName) == plat::RegStatus::kFailed) {
                Fail("レジストリに書き込めません。");
            }
            // Noted only once the delete went through, so Restore undoes just what was done.
            done.push_back({kStartupApprovedKey, approved});
        }
        if (plat::RegDeleteUserValue(kRunKey, kRunValueName) == plat::RegStatus::kFailed) {
            Restore(done);
            Fail("レジストリに書き込めません。");
        }
        return;
    }
    const std::string command = RunCommandFor(exe);
    // The quotes count too, so a path of up to 258 characters fits. Checked before the first
    // write, so this failure has nothing to undo.
    if (exe.empty() || command.size() > kLongestRunCommand) {
        Fail("Vennik.exe のパスが長すぎます (" + std::to_string(kLongestRunCommand) +
             " 文字まで)。短いパスのフォルダーに移してください:\n" + exe);
    }
    if (plat::RegSetUserString(kRunKey, kRunValueName, command) != plat::RegStatus::kOk) {
        Fail("レジストリに書き込めません。");
    }
    // run is empty when there was no value before; undoing then means deleting the new one.
    done.push_back({kRunKey, run});
    if (MarksDisabled(approved) &&
        plat::RegSetUserBinary(kStartupApprovedKey, kRunValueName, EnabledMark()) != plat::RegStatus::kOk) {
        Restore(done);
        Fail("レジストリに書き込めません。");
    }
}
