// Shell.cpp: the taskbar, app-bar registrations, the notification area and
// log-off requests.
#include "platform/Platform.h"
#include "platform/sim/State.h"

#include <algorithm>
#include <cstring>

namespace sim {
namespace {

// Plays the shell for the simulated desktop: it owns the taskbar window, registers app bars, keeps
// the notification icons and answers requests to open files or end the session. SHAppBarMessage,
// Shell_NotifyIconA, ExitWindowsEx and Open work on the shared State and append a timed record of
// the request to a list there, failed requests included, so tests can check what was asked as well
// as what came of it. Associations and forced answers set through Desktop decide how Open replies.
constexpr plat::Color kTaskbarColor = plat::Rgb(192, 192, 192);

void Paint(Window& w, plat::Color c) {
    std::fill(w.surface.begin(), w.surface.end(), c);
}

// An icon is identified by window and uid together, so two windows may use the same uid. The
// iterator is good only until trayIcons is next added to or erased from.
std::vector<TrayIcon>::iterator FindIcon(State& s, plat::Hwnd h, std::uint32_t uid) {
    return std::find_if(s.trayIcons.begin(), s.trayIcons.end(),
                        [&](const TrayIcon& i) { return i.hwnd == h && i.uid == uid; });
}

// Only flagged fields change: a modify with kNifTip alone keeps the icon and the callback.
// lastRecord is replaced whole, unflagged fields included.
void Apply(TrayIcon& icon, const plat::NotifyIconRecord& r) {
    if (r.uFlags & plat::kNifMessage) {
        icon.hasCallback = true;
        icon.callbackMessage = r.uCallbackMessage;
    }
    if (r.uFlags & plat::kNifIcon) icon.icon = r.hIcon;
    // The length is bounded by the array, so a tip that fills szTip without a terminating zero is
    // not read past its end.
    if (r.uFlags & plat::kNifTip) icon.tipAnsi.assign(r.szTip, strnlen(r.szTip, sizeof r.szTip));
    icon.lastRecord = r;
}

// The screen edge a taskbar rectangle stands on (ABE_LEFT 0, TOP 1, RIGHT 2,
// BOTTOM 3), as the shell reports it with the rectangle.
std::uint32_t TaskbarEdge(const plat::Rect& rc) {
    // A bar at least as wide as it is high counts as horizontal. On a screen 1080 high, a bar from
    // (0, 1040) to (1920, 1080) has its top above 0 and gives 3; one 60 wide at left 0 and running
    // the full height gives 0.
    if (rc.right - rc.left >= rc.bottom - rc.top) return rc.top <= 0 ? 1u : 3u;
    return rc.left <= 0 ? 0u : 2u;
}

}  // namespace

// The shell's taskbar: another program's top-most tool window, painted grey.
// It never handles a message of its own.
void State::CreateTaskbar() {
    // As in Windows, creation goes on only if WM_NCCREATE is answered with nonzero; everything
    // else gets 0.
    Proc proc = [](plat::Hwnd, plat::Msg m, plat::WParam, plat::LParam) -> plat::LResult {
        return m == plat::kWmNcCreate ? 1 : 0;
    };
    taskbar = Create(kShellProgram, plat::kWsExToolWindow | plat::kWsExTopMost, "Shell_TrayWnd", "",
                     plat::kWsPopup | plat::kWsClipChildren, taskbarRect, plat::kNoWindow, nullptr, 0, proc);
    Window* w = Find(taskbar);
    w->style |= plat::kWsVisible;  // shown without taking the foreground
    Paint(*w, kTaskbarColor);
    // Must follow Create: it removes the messages logged for the taskbar so far, so that the log
    // does not begin with them.
    std::erase_if(log, [&](const LoggedMessage& m) { return m.hwnd == taskbar; });
}

}  // namespace sim

namespace plat {

using sim::S;

std::uintptr_t SHAppBarMessage(std::uint32_t message, AppBarRecord* record) {
    auto& s = S();
    // The record is copied before the switch, so the log keeps what the caller passed in, not the
    // rectangle and edge that kAbmGetTaskbarPos fills in.
    sim::AppBarCall call{message, record ? *record : AppBarRecord{}, 0, s.Now()};
    call.windowLive = record && s.Find(record->hWnd);
    const sim::Window* bar = s.Find(s.taskbar);
    std::uintptr_t result = 0;
    switch (message) {
        case kAbmNew:
            // A null record, a dead window or a window already registered leaves the result at 0
            // and the list as it was.
            if (record && s.Find(record->hWnd) &&
                std::none_of(s.appBars.begin(), s.appBars.end(),
                             [&](const sim::AppBar& a) { return a.hwnd == record->hWnd; })) {
                s.appBars.push_back({record->hWnd, record->uCallbackMessage});
                result = 1;
            }
            break;
        case kAbmRemove:
            if (record) std::erase_if(s.appBars, [&](const sim::AppBar& a) { return a.hwnd == record->hWnd; });
            result = 1;  // as Windows: also for a window that was never registered
            break;
        case kAbmGetTaskbarPos:
            if (record && bar) {
                GetWindowRect(s.taskbar, &record->rc);
                record->uEdge = sim::TaskbarEdge(record->rc);
                result = 1;
            }
            break;
        case kAbmGetState:
            result = bar ? s.taskbarState : 0;
            break;
        // Unknown messages answer 0 but are still logged below.
        default:
            break;
    }
    call.result = result;
    s.appBarCalls.push_back(call);
    return result;
}

// Differs from Windows: neither cbSize nor the window is checked, and an icon
// stays when its window is destroyed (Windows keeps it until the mouse passes).
bool Shell_NotifyIconA(std::uint32_t operation, NotifyIconRecord* record) {
    auto& s = S();
    sim::TrayCall call{operation, record ? *record : NotifyIconRecord{}, false, s.Now()};
    // Stays false for a null record, an add of an icon that exists, a modify or delete of one that
    // does not, and an unknown operation.
    bool ok = false;
    if (record) {
        auto it = sim::FindIcon(s, record->hWnd, record->uID);
        bool exists = it != s.trayIcons.end();
        // refuseTray counts down: at 2, the next two adds or modifies fail and the third is
        // handled normally. Deletes are neither refused nor counted.
        bool refused = (operation == kNimAdd || operation == kNimModify) && s.refuseTray > 0;
        if (refused) {
            --s.refuseTray;
        } else if (operation == kNimAdd && !exists) {
            sim::TrayIcon icon;
            icon.hwnd = record->hWnd;
            icon.uid = record->uID;
            sim::Apply(icon, *record);
            s.trayIcons.push_back(icon);
            ok = true;
        } else if (operation == kNimModify && exists) {
            sim::Apply(*it, *record);
            ok = true;
        } else if (operation == kNimDelete && exists) {
            s.trayIcons.erase(it);
            ok = true;
        }
    }
    call.result = ok;
    s.trayCalls.push_back(call);
    return ok;
}

// Only records the request and reports success; nothing is closed here.
bool ExitWindowsEx(std::uint32_t flags, std::uint32_t reason) {
    auto& s = S();
    s.exitRequests.push_back({flags, reason, s.Now()});
    return true;
}

}  // namespace plat

namespace sim {
namespace {

// The extension in lower case with its dot, or empty if there is none. A dot counts only after the
// last separator: "C:/x/Note.TXT" gives ".txt", while "C:/a.b/readme" gives nothing.
std::string Extension(std::string_view path) {
    const std::size_t slash = path.find_last_of("\\/");
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    std::string ext(path.substr(dot));
    for (char& c : ext) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return ext;
}

constexpr int kStarted = 42;  // what ShellExecute answers for a program it started

// The order of the tests decides which answer wins. A forced answer comes before everything, even
// for Notepad, and a missing file is reported as not found before its extension is looked up.
int Open(std::string_view pathUtf8, bool inNotepad) {
    auto& s = S();
    ShellOpen call{std::string(pathUtf8), inNotepad, 0, {}, s.Now()};
    plat::FileStamp stamp;
    if (s.failShellOpen != 0) {
        call.result = s.failShellOpen;
    } else if (inNotepad) {
        // Notepad starts whatever the file: it offers to make a missing one.
        call.result = kStarted;
        call.program = "notepad";
    } else if (plat::GetFileStamp(pathUtf8, &stamp) != plat::FileStatus::kOk) {
        call.result = plat::kSeErrFileNotFound;
    } else if (const auto it = s.shellAssociations.find(Extension(pathUtf8)); it == s.shellAssociations.end()) {
        call.result = plat::kSeErrNoAssoc;
    } else {
        call.result = kStarted;
        call.program = it->second;
    }
    s.shellOpens.push_back(call);
    return call.result;
}

}  // namespace

// The extension must carry its dot, as in ".txt", because that is the form Extension looks up.
// Case does not matter, and an empty program removes the association.
void Desktop::SetShellAssociation(const std::string& extension, std::string program) {
    std::string ext = extension;
    for (char& c : ext) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (program.empty()) {
        state_->shellAssociations.erase(ext);
    } else {
        state_->shellAssociations[ext] = std::move(program);
    }
}
// The answer holds for every later open that reaches Open, until it is set back to 0.
void Desktop::FailShellOpens(int answer) { state_->failShellOpen = answer; }
// Refers to the live list, so opens made later show up in it too.
const std::vector<ShellOpen>& Desktop::ShellOpens() const { return state_->shellOpens; }

}  // namespace sim

namespace plat {

int ShellOpenFileUtf8(std::string_view pathUtf8) { return sim::Open(pathUtf8, false); }
int ShellOpenInNotepadUtf8(std::string_view pathUtf8) {
    // A double quote cannot be part of a Windows file name. Such a path is turned away before
    // Open, so it is not logged and a forced answer does not apply to it.
    if (pathUtf8.find('"') != std::string_view::npos) return kSeErrFileNotFound;
    return sim::Open(pathUtf8, true);
}

}  // namespace plat
