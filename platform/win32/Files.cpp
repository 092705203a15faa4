// Files.cpp: reading files and finding the folders Vennik looks in.
//
// Every call is the wide-character one, so paths of any language work; the
// seam's paths are UTF-8.
#include <shlobj.h>

#include <algorithm>

#include "platform/win32/Win32Convert.h"

namespace plat {
namespace {

// Stamps, reads, writes and replaces files, finds the program's and the user's folders, creates
// folders and wraps folder change watches. Paths come in as UTF-8, are widened for the system call
// and narrowed again where one is returned. Failure is told by a FileStatus, false, an empty
// string or kNoChangeWatch. FileHandle closes a file's handle on each way out of a method, but a
// change watch belongs to the caller: it is re-armed with FindNextChangeNotification after each
// signal and ended with FindCloseChangeNotification.
constexpr wchar_t kSeparator = L'\\';

// A malformed name or an unreachable network path counts as missing, just like an absent file.
// Errors such as access denied or a sharing violation do not, so the callers report those as
// kFailed.
bool IsMissing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME ||
           error == ERROR_BAD_NETPATH;
}

// Closes the handle when it goes.
class FileHandle {
public:
    explicit FileHandle(HANDLE h) : h_(h) {}
    ~FileHandle() {
        // CreateFileW reports failure with INVALID_HANDLE_VALUE, not null, so that is the value to
        // leave alone.
        if (h_ != INVALID_HANDLE_VALUE) ::CloseHandle(h_);
    }
    // A copy would close the same handle a second time.
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    HANDLE get() const { return h_; }

private:
    HANDLE h_;
};

std::string WithoutTrailingSeparator(std::wstring path) {
    while (path.size() > 3 && (path.back() == kSeparator || path.back() == L'/')) path.pop_back();
    return win32::Narrow(path);
}

}  // namespace

// Asks for the attributes by name, without opening the file for reading. *out is filled only when
// the answer is kOk.
FileStatus GetFileStamp(std::string_view pathUtf8, FileStamp* out) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(win32::Widen(pathUtf8).c_str(), GetFileExInfoStandard, &data)) {
        return IsMissing(GetLastError()) ? FileStatus::kNotFound : FileStatus::kFailed;
    }
    // Something is there, so this is a failure and not a missing file.
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return FileStatus::kFailed;
    // Joins the two halves of a FILETIME into one number, so that two stamps can be compared
    // directly: high 1 and low 0 give 4294967296.
    out->lastWrite = (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                     data.ftLastWriteTime.dwLowDateTime;
    out->size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return FileStatus::kOk;
}

// Takes the size first, then reads up to that many bytes into a local string. *out changes only on
// kOk, so a read that fails half way leaves the caller's old contents. An empty file is kOk with
// an empty string.
FileStatus ReadFileBytes(std::string_view pathUtf8, std::size_t maxBytes, std::string* out) {
    // Shared for reading, writing and deleting: an editor saving the file at
    // this moment must not fail because Vennik is reading it.
    FileHandle file(CreateFileW(win32::Widen(pathUtf8).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        return IsMissing(GetLastError()) ? FileStatus::kNotFound : FileStatus::kFailed;
    }
    LARGE_INTEGER size{};
    // Checked before the buffer is allocated, so a huge file costs no memory. A file of exactly
    // maxBytes still passes.
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 0 ||
        static_cast<std::uint64_t>(size.QuadPart) > maxBytes) {
        return FileStatus::kFailed;
    }
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD got = 0;
        // At most 1 MiB a call, which keeps the count within a DWORD: 2,500,000 bytes are read as
        // 1,048,576, 1,048,576 and 402,848.
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        if (!ReadFile(file.get(), bytes.data() + done, want, &got, nullptr)) return FileStatus::kFailed;
        if (got == 0) break;  // it got shorter while we read
        done += got;
    }
    // Cuts off the zeros that were never overwritten if the file shrank. Bytes added after the
    // size was taken are not read.
    bytes.resize(done);
    *out = std::move(bytes);
    return FileStatus::kOk;
}

std::string GetAppDataFolder() {
    // SHGetFolderPathW is there on every Windows that runs Vennik; the
    // known-folder call would add COM's allocator for the same answer.
    wchar_t path[MAX_PATH] = {};
    // The call writes at most MAX_PATH characters, so this buffer needs no growing loop.
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
    return WithoutTrailingSeparator(path);
}

// The folder that holds the running executable, or an empty string when its path cannot be had.
std::string GetProgramFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        // A path that fits returns its length without the ending zero, which is less than the
        // buffer. A cut path returns the full buffer size: with 260 characters, 259 is accepted,
        // but 260 doubles the buffer to 520 and asks again.
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);  // cut off: a longer path than MAX_PATH
    }
    const std::size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return {};
    path.resize(slash);
    return WithoutTrailingSeparator(path);
}

// Uses the same growing buffer as GetProgramFolder, but keeps the file name.
std::string GetProgramFile() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        if (n < path.size()) {
            path.resize(n);
            return win32::Narrow(path);
        }
        path.resize(path.size() * 2);
    }
}

// This folder stays on the machine, whereas the one from GetAppDataFolder can roam with the user's
// profile.
std::string GetLocalAppDataFolder() {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
    return WithoutTrailingSeparator(path);
}

// Makes missing parents by calling itself on the parent and then trying again. For C:\a\b with
// neither there, the first try fails with ERROR_PATH_NOT_FOUND, C:\a is made, then C:\a\b. A
// folder that already exists counts as success.
bool CreateFolderUtf8(std::string_view pathUtf8) {
    const std::wstring path = win32::Widen(pathUtf8);
    if (CreateDirectoryW(path.c_str(), nullptr)) return true;
    if (GetLastError() == ERROR_PATH_NOT_FOUND) {
        const std::size_t slash = path.find_last_of(L"\\/");
        // Ends the recursion: in C:\a the last separator is at position 2, so no parent is left to
        // make.
        if (slash == std::wstring::npos || slash < 3) return false;
        if (!CreateFolderUtf8(win32::Narrow(path.substr(0, slash)))) return false;
        if (CreateDirectoryW(path.c_str(), nullptr)) return true;
    }
    // The name may be taken already, perhaps by another process a moment ago. Only a folder counts
    // as success; a file of that name gives false.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

namespace {

// Writes in pieces of at most 1 MiB. A write that succeeds with zero bytes is a failure too, or
// the loop would never end. Whatever was written before a failure stays in the file.
FileStatus WriteAll(HANDLE file, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD wrote = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        if (!WriteFile(file, bytes.data() + done, want, &wrote, nullptr) || wrote == 0) return FileStatus::kFailed;
        done += wrote;
    }
    return FileStatus::kOk;
}

// Narrower than IsMissing: only an absent folder on the way is kNotFound. A file that CREATE_NEW
// refuses because it exists is kFailed.
FileStatus OpenFailure() {
    const DWORD error = GetLastError();
    return error == ERROR_PATH_NOT_FOUND ? FileStatus::kNotFound : FileStatus::kFailed;
}

}  // namespace

// Never overwrites: CREATE_NEW fails if the name is taken. While it writes, others may read or
// delete the file but not open it for writing. If the write fails, the new file remains, possibly
// incomplete.
FileStatus CreateNewFileUtf8(std::string_view pathUtf8, std::string_view bytes) {
    FileHandle file(CreateFileW(win32::Widen(pathUtf8).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) return OpenFailure();
    return WriteAll(file.get(), bytes);
}

// Creates the file if it is absent, but not its folder, whose absence gives kNotFound.
FileStatus AppendFileBytes(std::string_view pathUtf8, std::string_view bytes) {
    // Append-only access: every write lands at the end, whoever else writes.
    FileHandle file(CreateFileW(win32::Widen(pathUtf8).c_str(), FILE_APPEND_DATA | SYNCHRONIZE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) return OpenFailure();
    return WriteAll(file.get(), bytes);
}

// Replaces an existing target file. Both paths must be on one volume, as MOVEFILE_COPY_ALLOWED is
// not given. kNotFound can mean the source or the target's folder.
FileStatus ReplaceFileByRenameUtf8(std::string_view fromUtf8, std::string_view toUtf8) {
    if (MoveFileExW(win32::Widen(fromUtf8).c_str(), win32::Widen(toUtf8).c_str(), MOVEFILE_REPLACE_EXISTING)) {
        return FileStatus::kOk;
    }
    return IsMissing(GetLastError()) ? FileStatus::kNotFound : FileStatus::kFailed;
}

// Watches the folder itself and not its subfolders, which is what FALSE asks for.
Hchange FindFirstChangeNotificationUtf8(std::string_view folderUtf8, std::uint32_t filter) {
    const HANDLE watch = FindFirstChangeNotificationW(win32::Widen(folderUtf8).c_str(), FALSE, filter);
    return watch == INVALID_HANDLE_VALUE ? kNoChangeWatch : win32::FromNative<Hchange>(watch);
}

// Must be called after each signal: until then the handle stays signalled, and
// WaitForMessageOrChange would return for it at once.
bool FindNextChangeNotification(Hchange watch) {
    return ::FindNextChangeNotification(reinterpret_cast<HANDLE>(Raw(watch))) != FALSE;
}

bool FindCloseChangeNotification(Hchange watch) {
    return ::FindCloseChangeNotification(reinterpret_cast<HANDLE>(Raw(watch))) != FALSE;
}

}  // namespace plat
