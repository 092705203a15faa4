// ScratchFilesWin32.cpp: scratch files in the temporary folder, written with
// the wide-character calls.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/contract/ScratchFiles.h"
#include "tests/contract/WideText.h"

namespace contract {
namespace {

// Makes and removes real folders, files and registry keys for the tests through the wide-character
// Windows calls. Paths arrive as UTF-8 and are widened for each call; Narrow turns the scratch
// folder's path back. A held file's handle waits in a map between HoldFile and ReleaseFile, found
// by the path's exact text, so both must be given the same spelling.
std::string Narrow(const std::wstring& wide) {
    // The first call only measures, the second fills. The length is passed in, so no terminating
    // zero is counted.
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::map<std::string, HANDLE>& Held() {
    static std::map<std::string, HANDLE> held;
    return held;
}

}  // namespace

std::string MakeScratchFolder() {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    // The temporary path ends in a backslash already. The name is the same for each call in one
    // process, so a folder must be removed before the next is asked for.
    std::wstring folder = std::wstring(temp) + L"契約テスト-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    return Narrow(folder);
}

namespace {

void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            // In a do-while loop, continue still runs FindNextFileW. Without this test the folder
            // would recurse into itself through its dot entry.
            if (name == L"." || name == L"..") continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(folder + L"\\" + name);
            } else {
                DeleteFileW((folder + L"\\" + name).c_str());
            }
        } while (FindNextFileW(search, &found));
        // Closed before the folder is removed, as an open search can keep it in use;
        // RemoveDirectoryW also needs it empty.
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

}  // namespace

void RemoveScratchFolder(const std::string& folder) { RemoveTree(Wide(folder)); }

void MakeFolder(const std::string& pathUtf8) {
    ASSERT_TRUE(CreateDirectoryW(Wide(pathUtf8).c_str(), nullptr)) << pathUtf8;
}

void PutFile(const std::string& pathUtf8, const std::string& bytes) {
    // Folders on the way are made, as the simulated desktop has them.
    const std::wstring wide = Wide(pathUtf8);
    // Starting at 3 passes over the drive's root: C:\a\b\f.txt makes C:\a, then C:\a\b. A folder
    // that exists already just makes the call fail, which is ignored.
    for (std::size_t at = wide.find(L'\\', 3); at != std::wstring::npos; at = wide.find(L'\\', at + 1)) {
        CreateDirectoryW(wide.substr(0, at).c_str(), nullptr);
    }
    HANDLE file = CreateFileW(Wide(pathUtf8).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << pathUtf8;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    // Checked after the handle is closed, because a failed assertion returns at once and would
    // leave the file open.
    ASSERT_EQ(written, bytes.size());
}

void HoldFile(const std::string& pathUtf8) {
    // The share mode of zero is what holds the file: other attempts to open it for reading or
    // writing fail until this handle is closed.
    HANDLE file = CreateFileW(Wide(pathUtf8).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << pathUtf8;
    Held()[pathUtf8] = file;
}

std::string MakeScratchRegistryKey() {
    static int made = 0;
    return "Software\\VennikContract-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++made);
}

void RemoveScratchRegistryKey(const std::string& subKey) {
    // Results are not checked, since a test that wrote nothing has no key to remove.
    RegDeleteTreeW(HKEY_CURRENT_USER, Wide(subKey).c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, Wide(subKey).c_str());
}

void ReleaseFile(const std::string& pathUtf8) {
    const auto it = Held().find(pathUtf8);
    // A path that is not held, or was released before, is let pass.
    if (it == Held().end()) return;
    CloseHandle(it->second);
    Held().erase(it);
}

}  // namespace contract
