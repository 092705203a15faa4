// Application.h: TApplication and the global Application.
//
// The application owns the forms (first created = MainForm) and a hidden
// top-level window of its own, captioned with the title, which carries the
// program's taskbar button: it is shown whenever the main form is shown, and
// ShowWindow(Application->Handle(), SW_HIDE) takes the button away again.
//
// Run: shows the main form once (minimized or maximized when the program was
// started so), loops until the quit message is taken, then destroys the forms
// and their components, last created first. The loop only checks for the end
// between messages, so every running handler has returned by then.
//
// Order of destruction of the application: forms (with their components), then
// its own window.
//
// Log-off: WM_QUERYENDSESSION is answered yes by the application window and by
// every form; WM_ENDSESSION (wParam true) to the application window destroys
// the forms and ends the program through HaltProc.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Platform.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/WindowObjects.h"

namespace vcl {

class TApplication : public TComponent, private TWindowObject {
public:
    explicit TApplication(TComponent* AOwner = nullptr);
    ~TApplication() override;

    void Initialize() {}

    const std::string& Title() const { return title_; }
    void SetTitle(std::string_view title);  // UTF-8; also the hidden window's caption

    // Constructs the form, sets Reference, then reads the definition and runs
    // OnCreate. A failure while reading or loading destroys the form, clears
    // Reference and goes on to the caller.
    template <class T>
    void CreateForm(T*& Reference) {
        static_assert(std::is_base_of_v<TCustomForm, T>, "CreateForm makes forms");
        T* form = new T(this);
        Reference = form;
        try {
            form->CreateFromDefinition();
        } catch (...) {
            Reference = nullptr;
            form->Free();
            throw;
        }
        FormCreated(form);
    }

    TCustomForm* MainForm() const { return mainForm_; }

    void Run();
    // Handles every waiting message and returns once the queue is empty; never
    // waits. A quit message taken here only marks Terminated.
    void ProcessMessages();
    // Handles one message, waiting for one when none is there; a change watch
    // signalled during the wait has its handler run instead.
    void HandleMessage();
    // Handles messages until more than `milliseconds` have passed on the tick
    // count: at least one pass of ProcessMessages, and a look at the clock after
    // each. Only time ends it; between passes it sleeps until a message comes or
    // the time is up, never spinning. Exact across the wrap of the tick count.
    void ProcessMessagesFor(std::uint32_t milliseconds);
    // Change watches the loop waits on beside messages (in HandleMessage and
    // ProcessMessagesFor): when one is signalled, its `changed` runs in the
    // loop and must arm it again (FindNextChangeNotification). Whoever adds a
    // watch removes it before closing it.
    void AddChangeWatch(plat::Hchange watch, std::function<void()> changed);
    void RemoveChangeWatch(plat::Hchange watch);
    // How often the loop has waited. A handler that finds the count as it was
    // at its last run was called from a loop not ours (a message box's, a
    // menu's), where the watches are not waited on.
    std::uint64_t LoopWaits() const { return loopWaits_; }
    // Posts the quit message; Terminated turns true when it is taken.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // The hidden application window, made on first demand.
    plat::Hwnd Handle();
    bool HandleAllocated() const { return handle_ != plat::kNoWindow; }

    // Hooks see each message of the application window before it does, in the
    // order they were added; the first that answers true has handled it, with
    // the Result it set. A component that must hear what the system broadcasts
    // to top-level windows hooks here instead of keeping a hidden top-level
    // window of its own. One hook per key: hooking again with a key replaces
    // its hook in its place; the key unhooks it, also from within a hook.
    using TWindowHook = std::function<bool(TMessage& Message)>;
    void HookMainWindow(const void* key, TWindowHook hook);
    void UnhookMainWindow(const void* key);

    // Shows the exception being handled (call inside a catch block) in the
    // standard error box.
    void HandleException(TObject* Sender);
    void ShowException(std::string_view message);
    // The error box's text: the message, plus "." when its last character's
    // code is above that of ".".
    static std::string ErrorBoxText(std::string_view message);

    // Ends the program at log-off, after the clean-up; std::exit by default.
    // Tests replace it.
    std::function<void(int exitCode)> HaltProc;

    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void WindowMessage(plat::Hwnd hwnd, TMessage& Message) override;
    TObject* FailureSender() override { return this; }
    plat::LResult WndProc(plat::Msg msg, plat::WParam wParam, plat::LParam lParam);
    // Shows the main form as the program was started: normal, minimized or maximized.
    void ShowMainForm();
    bool ProcessMessage();
    // Waits for input, the time or a watch; runs the handler of a watch that
    // ended the wait.
    void WaitForInput(std::uint32_t timeoutMs);
    void RunWatchHandler(std::size_t watch);
    void FormCreated(TCustomForm* form);
    void EndSession();
    friend class TCustomForm;
    void MainFormShown();

    std::string title_;
    plat::Hwnd handle_{};
    TCustomForm* mainForm_ = nullptr;
    bool terminated_ = false;
    bool endingSession_ = false;
    std::vector<plat::Hchange> watches_;
    std::vector<std::function<void()>> watchHandlers_;  // one for each watch
    std::uint64_t loopWaits_ = 0;
    struct Hook {
        const void* key;
        std::shared_ptr<const TWindowHook> call;  // kept alive while it runs
    };
    std::vector<Hook> hooks_;
};

// The global application object, made on first use.
class TApplicationRef {
public:
    TApplication* operator->() const { return Get(); }
    TApplication& operator*() const { return *Get(); }
    TApplication* Get() const;
    operator TApplication*() const { return Get(); }
};
extern TApplicationRef Application;

// Destroys the application object (its forms and windows); the next use makes a
// fresh one. Tests call it between cases, before the desktop is reset.
void ResetApplication();

// The program's frame for main(): runs `program`; an exception that escapes it
// is shown as the run-time's error report (a stop box captioned "Application
// Error") and gives exit code 1. The application object is destroyed either
// way. Returns the exit code.
int RunProgram(const std::function<void()>& program);

}  // namespace vcl
