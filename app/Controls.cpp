// Controls.cpp: what the user steers from the tray: pause (the item and a
// double-click on the icon), the record of answers, the settings file and
// start with Windows.
#include <string>

#include "app/TrayIcon.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/controls/AnswerRecord.h"
#include "app/controls/OpenFiles.h"
#include "app/controls/StartWithWindows.h"
#include "app/settings/SettingsFile.h"
#include "components/TaskTray.h"
#include "platform/vcl/Application.h"
#include "resources/Resources.h"

namespace {

constexpr const char* kPausedTip = "Vennik (一時停止中)";

std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string CaptionOf(plat::Hwnd window) {
    char text[256] = {};
    const int length = plat::GetWindowTextA(window, text, sizeof text);
    return std::string(text, static_cast<std::size_t>(length > 0 ? length : 0));
}

std::string ClassOf(plat::Hwnd window) {
    char name[256] = {};
    const int length = plat::GetClassNameA(window, name, sizeof name);
    return std::string(name, static_cast<std::size_t>(length > 0 ? length : 0));
}

bool IsOursOrTheTaskbar(plat::Hwnd window) {
    std::uint32_t process = 0;
    plat::GetWindowThreadProcessId(window, &process);
    return process == plat::GetCurrentProcessId() || ClassOf(window) == "Shell_TrayWnd";
}

// The top window of another program in z-order that the user sees: visible,
// not a tool window, not the taskbar. None when there is no such window.
plat::Hwnd WindowSeenInFront() {
    for (plat::Hwnd w = plat::FindWindowExA(plat::kNoWindow, plat::kNoWindow, nullptr, nullptr);
         w != plat::kNoWindow; w = plat::FindWindowExA(plat::kNoWindow, w, nullptr, nullptr)) {
        const auto exStyle = static_cast<std::uint32_t>(plat::GetWindowLongA(w, plat::kGwlExStyle));
        if (plat::IsWindowVisible(w) && (exStyle & plat::kWsExToolWindow) == 0 && !IsOursOrTheTaskbar(w)) return w;
    }
    return plat::kNoWindow;
}

}  // namespace

void TForm1::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) {
        Timer1->SetInterval(0);
        if (pressPending_) {
            // Found but not yet pressed: never pressed, and nothing stays on screen.
            pressPending_ = false;
            Timer2->SetInterval(0);
            HideAssent();
        }
    } else {
        // The click on the icon gave the foreground to the taskbar and then to
        // us; the window the user sees in front gets it back, and is searched
        // as a new one: it may have changed its buttons meanwhile.
        const plat::Hwnd front = plat::GetForegroundWindow();
        if (IsOursOrTheTaskbar(front)) {
            const plat::Hwnd seen = WindowSeenInFront();
            if (seen != plat::kNoWindow) plat::SetForegroundWindow(seen);
        }
        LastForeground = plat::kNoWindow;
        // A command running now arms the watcher as it ends.
        if (commandsRunning_ == 0) ArmWatcher();
    }
    ShowTrayState();
}

void TForm1::ShowTrayState() {
    ShowTrayIcon(*TaskTray1, TrayIco(), FDpi);
    std::string tip;
    if (paused_) plat::Utf8ToAnsi(kPausedTip, &tip);
    TaskTray1->SetTipString(tip);
}

std::span<const std::uint8_t> TForm1::TrayIco() const { return paused_ ? res::PausedIco() : res::ProgramIco(); }

void TForm1::Pause1Click(vcl::TObject* Sender) {
    (void)Sender;
    SetPaused(!paused_);
}

void TForm1::TaskTray1DblClick(vcl::TObject* Seft, vcl::TMouseButton Button) {
    (void)Seft;
    // The shell sends one double-click message for each double-click, between
    // the clicks' own down and up messages: it switches once.
    if (Button == vcl::mbLeft) SetPaused(!paused_);
}

void TForm1::PopupMenu1Popup(vcl::TObject* Sender) {
    (void)Sender;
    Pause1->SetChecked(paused_);
    // Read as the menu opens: Task Manager may have switched it meanwhile.
    Startup1->SetChecked(ReadRunEntry() == RunEntry::kOurs);
}

void TForm1::Record1Click(vcl::TObject* Sender) {
    (void)Sender;
    OpenAnswerRecord(RecordFolder(settings_->PortableInUse()));
}

void TForm1::Settings1Click(vcl::TObject* Sender) {
    (void)Sender;
    OpenSettingsFile();
}

void TForm1::Startup1Click(vcl::TObject* Sender) {
    (void)Sender;
    ToggleStartWithWindows();
}

void TForm1::NoteFound(plat::Hwnd window, plat::Hwnd button) {
    const WatchSettings& settings = settings_->Current();
    found_.reset();
    if (!settings.recordAnswers) return;
    Answer answer;
    std::uint32_t process = 0;
    plat::GetWindowThreadProcessId(window, &process);
    std::string path;
    if (process != 0 && plat::GetProcessImagePath(process, &path)) answer.programUtf8 = FileNameOf(path);
    if (settings.recordTitles) answer.titleAnsi = CaptionOf(window);
    answer.captionAnsi = CaptionOf(button);
    answer.classAnsi = ClassOf(button);
    found_ = std::move(answer);
}

void TForm1::RecordPress(bool pressed) {
    if (!found_) return;
    found_->pressed = pressed;
    found_->time = plat::GetLocalTimeWithOffset();
    const std::string line = RecordLine(*found_, settings_->Current().recordTitles);
    found_.reset();
    if (!AppendToRecord(RecordFolder(settings_->PortableInUse()), line)) recordFailed_ = true;
}

void TForm1::ReportRecordFailure() {
    if (!recordFailed_ || recordFailureShown_) return;
    recordFailureShown_ = true;
    const std::string folder = RecordFolder(settings_->PortableInUse());
    // The standard error box; the watcher goes on while it waits for the user.
    plat::MessageBoxUtf8(plat::kNoWindow,
                         "応答の記録に書き込めませんでした。ボタンは押し続けます (この知らせはもう出しません):\n" +
                             folder + "\\" + std::string(kRecordFileName),
                         vcl::Application->Title(), plat::kMbOk | plat::kMbIconStop);
}
