// Assent.cpp: the assent sequence (Timer2Timer), Wait, and the commands of the
// tray menu: sign-out, about and quit.
//
// Waits handle every pending message, so ticks, callbacks and further commands
// run to their end inside them; the waiting handler then finishes its own steps
// whatever they changed. Nothing here guards against that nesting.
#include <cstdint>

#include "app/Unit1.h"
#include "app/Unit2.h"
#include "platform/vcl/Application.h"

namespace {

constexpr std::uint32_t kBeforePress = 100;
constexpr std::uint32_t kLinger = 1000;
constexpr std::uint32_t kAboutShown = 2000;

// How long one sent button message may wait for its receiver. A button answers
// a click in far less; a program that takes longer is as good as hung, and
// Vennik must not freeze with it.
constexpr std::uint32_t kSendBoundMs = 1000;

bool SendBounded(plat::Hwnd button, plat::Msg message) {
    plat::LResult result = 0;
    return plat::SendMessageTimeoutA(button, message, 0, 0, plat::kSmtoAbortIfHung, kSendBoundMs, &result);
}

// One posted command message, then two clicks, all addressed to the button
// itself with wParam 0 and lParam 0 (the button's top-left pixel). Results are
// not looked at. Once a send has failed the rest are skipped: each would wait
// again on the same unanswering receiver, and the button cannot be pressed
// anyway (a window that is gone takes no messages either). False when the
// button was gone when the press was sent.
bool PressButton(plat::Hwnd button) {
    const bool there = plat::IsWindow(button);
    plat::PostMessageA(button, plat::kWmCommand, 0, 0);
    for (plat::Msg message : {plat::kWmLButtonDown, plat::kWmLButtonUp, plat::kWmLButtonDown, plat::kWmLButtonUp}) {
        if (!SendBounded(button, message)) break;
    }
    return there;
}

// A command's run: Timer1 stays stopped while it lasts and is armed at its end.
class CommandScope {
public:
    explicit CommandScope(int& running) : running_(running) { ++running_; }
    ~CommandScope() { --running_; }
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;

private:
    int& running_;
};

}  // namespace

void TForm1::Wait(std::uint32_t Milliseconds) { vcl::Application->ProcessMessagesFor(Milliseconds); }

void TForm1::Timer2Timer(vcl::TObject* Sender) {
    (void)Sender;
    Timer2->SetInterval(0);
    {
        CommandScope scope(commandsRunning_);
        Form2->ShowPicture(Form2->Image2);
        // The paint messages are handled meanwhile: the picture is seen before the press.
        Wait(kBeforePress);
        // Paused meanwhile: the press is not sent, and the windows have gone
        // (and if resumed meanwhile too, the watcher is armed below).
        if (pressPending_) {
            pressPending_ = false;
            const bool pressed = PressButton(TargetButton);
            // After the press, never before it: the record costs the press no time.
            RecordPress(pressed);
            Wait(kLinger);
            HideAssent();
        }
    }
    ArmWatcher();
    ReportRecordFailure();
}

void TForm1::HideAssent() {
    Form2->HideBalloon();
    Form2->Image2->SetVisible(false);
    SetVisible(false);
}

void TForm1::About1Click(vcl::TObject* Sender) {
    (void)Sender;
    Timer1->SetInterval(0);
    {
        CommandScope scope(commandsRunning_);
        SetVisible(true);
        Form2->ShowBalloon(Left(), Top());
        Form2->ShowPicture(Form2->Image1);
        Wait(kAboutShown);
        Form2->HideBalloon();
        SetVisible(false);
        Form2->Image1->SetVisible(false);
    }
    ArmWatcher();
}

void TForm1::Windows1Click(vcl::TObject* Sender) {
    (void)Sender;
    Timer1->SetInterval(0);
    SetVisible(true);
    Form2->ShowBalloon(Left(), Top());
    Form2->ShowPicture(Form2->Image2);
    // The program agrees to the log-off and ends with it; nothing is restored.
    plat::ExitWindowsEx(plat::kEwxLogoff, 0);
}

void TForm1::close1Click(vcl::TObject* Sender) {
    (void)Sender;
    // The main form: closing it ends the application once every running
    // handler, one in a Wait included, has returned.
    Close();
}
