// Shell.cpp: the notification icon, the app-bar messages and the log-off.
#include <cstddef>
#include <cstring>

#include "platform/win32/Win32Convert.h"

#include <shellapi.h>

namespace plat {
namespace {

// Our records are the shell's records in their earliest layout, field for field.
#define VENNIK_SAME_FIELD(Ours, Theirs, field) \
    static_assert(offsetof(Ours, field) == offsetof(Theirs, field), #field)
// Checked field by field, because equal total sizes would not show two fields that had changed
// places.
VENNIK_SAME_FIELD(NotifyIconRecord, NOTIFYICONDATAA, cbSize);
VENNIK_SAME_FIELD(NotifyIconRecord, NOTIFYICONDATAA, hWnd);
VENNIK_SAME_FIELD(NotifyIconRecord, NOTIFYICONDATAA, uID);
VENNIK_SAME_FIELD(NotifyIconRecord, NOTIFYICONDATAA, uFlags);
VENNIK_SAME_FIELD(NotifyIconRecord, NOTIFYICONDATAA, uCallbackMessage);
VENNIK_SAME_FIELD(NotifyIconRecord, NOTIFYICONDATAA, hIcon);
VENNIK_SAME_FIELD(NotifyIconRecord, NOTIFYICONDATAA, szTip);
VENNIK_SAME_FIELD(AppBarRecord, APPBARDATA, cbSize);
VENNIK_SAME_FIELD(AppBarRecord, APPBARDATA, hWnd);
VENNIK_SAME_FIELD(AppBarRecord, APPBARDATA, uCallbackMessage);
VENNIK_SAME_FIELD(AppBarRecord, APPBARDATA, uEdge);
VENNIK_SAME_FIELD(AppBarRecord, APPBARDATA, rc);
VENNIK_SAME_FIELD(AppBarRecord, APPBARDATA, lParam);
#undef VENNIK_SAME_FIELD

// The earliest layout ends after a tip of 64 characters. The header's struct may be longer, so its
// sizeof would not do here.
constexpr DWORD kNotifyIconV1Size = offsetof(NOTIFYICONDATAA, szTip) + 64;
static_assert(sizeof(NotifyIconRecord) == kNotifyIconV1Size);
static_assert(sizeof(AppBarRecord) == sizeof(APPBARDATA));
#if defined(__i386__)
// With 4-byte handles, six fields of 4 bytes and the 64-byte tip make 88; the app-bar record is
// five such fields and a 16-byte rectangle, 36.
static_assert(sizeof(NotifyIconRecord) == 88);
static_assert(sizeof(AppBarRecord) == 36);
#endif

}  // namespace

// Fills a zeroed system record from the caller's fields. The caller's own cbSize is not used.
bool Shell_NotifyIconA(std::uint32_t operation, NotifyIconRecord* record) {
    NOTIFYICONDATAA data{};
    // The shell tells the layouts apart by this size, so it must match the fields filled in below.
    data.cbSize = kNotifyIconV1Size;
    data.hWnd = win32::ToHwnd(record->hWnd);
    data.uID = record->uID;
    data.uFlags = record->uFlags;
    data.uCallbackMessage = record->uCallbackMessage;
    data.hIcon = win32::ToHicon(record->hIcon);
    // Copies the whole array, so the tip must already have its ending zero inside it.
    std::memcpy(data.szTip, record->szTip, sizeof record->szTip);
    return ::Shell_NotifyIconA(operation, &data) != FALSE;
}

// The record is both question and answer: for ABM_QUERYPOS and ABM_SETPOS the shell may change the
// rectangle, and the caller must use the one that comes back.
std::uintptr_t SHAppBarMessage(std::uint32_t message, AppBarRecord* record) {
    APPBARDATA data{};
    data.cbSize = sizeof data;
    data.hWnd = win32::ToHwnd(record->hWnd);
    data.uCallbackMessage = record->uCallbackMessage;
    data.uEdge = record->uEdge;
    data.rc = win32::ToRect(record->rc);
    data.lParam = record->lParam;
    const UINT_PTR result = ::SHAppBarMessage(message, &data);
    // ABM_GETTASKBARPOS answers in the record.
    record->uEdge = data.uEdge;
    record->rc = win32::FromRect(data.rc);
    return result;
}

// True means only that the log-off or shutdown has begun; a program may still hold it up. Anything
// beyond a log-off needs the shutdown privilege enabled first.
bool ExitWindowsEx(std::uint32_t flags, std::uint32_t reason) {
    return ::ExitWindowsEx(flags, reason) != FALSE;
}

namespace {

// ShellExecute answers with a fake instance handle: a number, above 32 on success.
int ShellAnswer(HINSTANCE answer) { return static_cast<int>(reinterpret_cast<INT_PTR>(answer)); }

}  // namespace

// Opens the file with whatever program is registered for its type, and does not wait for that
// program to end.
int ShellOpenFileUtf8(std::string_view pathUtf8) {
    return ShellAnswer(::ShellExecuteW(nullptr, L"open", win32::Widen(pathUtf8).c_str(), nullptr, nullptr,
                                       SW_SHOWNORMAL));
}

int ShellOpenInNotepadUtf8(std::string_view pathUtf8) {
    // A path cannot hold a quote, so quoted it stays one argument whatever
    // spaces it has.
    if (pathUtf8.find('"') != std::string_view::npos) return kSeErrFileNotFound;
    const std::wstring argument = L"\"" + win32::Widen(pathUtf8) + L"\"";
    // The file is passed as an argument, so Notepad opens it whatever its type is registered for.
    // C:\My Notes\a.txt arrives as one quoted argument instead of two.
    return ShellAnswer(::ShellExecuteW(nullptr, L"open", L"notepad.exe", argument.c_str(), nullptr, SW_SHOWNORMAL));
}

}  // namespace plat
