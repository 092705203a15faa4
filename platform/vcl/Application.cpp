// Application.cpp: TApplication, the message loop, the error box and the
// global object.
#include "platform/vcl/Application.h"

#include <algorithm>

#include <cstdlib>

#include "platform/IdlePath.h"
#include "platform/vcl/Exception.h"

namespace vcl {

namespace {

constexpr const char* kClassName = "TApplication";

// The code point that ends a UTF-8 text (0 when empty).
std::uint32_t LastCodePoint(std::string_view text) {
    if (text.empty()) return 0;
    std::size_t start = text.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0u) == 0x80u) --start;
    const auto lead = static_cast<unsigned char>(text[start]);
    std::uint32_t value;
    std::size_t extra;
    if (lead < 0x80u) {
        value = lead;
        extra = 0;
    } else if ((lead & 0xE0u) == 0xC0u) {
        value = lead & 0x1Fu;
        extra = 1;
    } else if ((lead & 0xF0u) == 0xE0u) {
        value = lead & 0x0Fu;
        extra = 2;
    } else {
        value = lead & 0x07u;
        extra = 3;
    }
    for (std::size_t i = 1; i <= extra && start + i < text.size(); ++i)
        value = (value << 6) | (static_cast<unsigned char>(text[start + i]) & 0x3Fu);
    return value;
}

TApplication* theApplication = nullptr;

}  // namespace

TApplication::TApplication(TComponent* AOwner)
    : TComponent(AOwner), HaltProc([](int exitCode) { std::exit(exitCode); }) {}

TApplication::~TApplication() {
    // Forms (and their components) first: they are owned by this window.
    DestroyComponents();
    if (handle_ != plat::kNoWindow) {
        DestroyObjectWindow(handle_);
        handle_ = plat::kNoWindow;
    }
}

void TApplication::SetTitle(std::string_view title) {
    title_ = title;
    if (handle_ != plat::kNoWindow) plat::SetWindowTextUtf8(handle_, title_);
}

plat::Hwnd TApplication::Handle() {
    if (handle_ == plat::kNoWindow) {
        // A zero-sized window in the middle of the screen: only its taskbar
        // button is ever seen.
        TWindowSpec spec;
        spec.ClassName = kClassName;
        spec.Caption = title_;
        spec.Style = plat::kWsPopup | plat::kWsCaption | plat::kWsClipSiblings | plat::kWsSysMenu | plat::kWsMinimizeBox;
        spec.X = plat::GetSystemMetrics(plat::kSmCxScreen) / 2;
        spec.Y = plat::GetSystemMetrics(plat::kSmCyScreen) / 2;
        handle_ = CreateObjectWindow(spec, Unowned(this));
    }
    return handle_;
}

void TApplication::WindowMessage(plat::Hwnd hwnd, TMessage& Message) {
    if (Message.Msg == plat::kWmNcCreate) handle_ = hwnd;
    if (!hooks_.empty()) {
        // A copy: a hook may add or remove hooks while it runs. One removed by
        // an earlier hook of this message is not asked.
        const std::vector<Hook> hooks = hooks_;
        for (const Hook& hook : hooks) {
            const bool stillHooked =
                std::any_of(hooks_.begin(), hooks_.end(), [&](const Hook& h) { return h.call == hook.call; });
            if (stillHooked && (*hook.call)(Message)) return;
        }
    }
    Message.Result = WndProc(Message.Msg, Message.WParam, Message.LParam);
}

void TApplication::HookMainWindow(const void* key, TWindowHook hook) {
    auto call = std::make_shared<const TWindowHook>(std::move(hook));
    const auto found = std::find_if(hooks_.begin(), hooks_.end(), [key](const Hook& h) { return h.key == key; });
    if (found != hooks_.end())
        found->call = std::move(call);  // in its place among the others
    else
        hooks_.push_back({key, std::move(call)});
}

void TApplication::UnhookMainWindow(const void* key) {
    std::erase_if(hooks_, [key](const Hook& h) { return h.key == key; });
}

plat::LResult TApplication::WndProc(plat::Msg msg, plat::WParam wParam, plat::LParam lParam) {
    switch (msg) {
        case plat::kWmQueryEndSession:
            return 1;
        case plat::kWmEndSession:
            if (wParam != 0) EndSession();
            return 0;
        case plat::kWmClose:
            if (mainForm_ != nullptr) mainForm_->Close();
            return 0;
        default:
            return plat::DefWindowProcA(handle_, msg, wParam, lParam);
    }
}

void TApplication::EndSession() {
    if (endingSession_) return;
    endingSession_ = true;
    terminated_ = true;
    DestroyComponents();
    if (HaltProc) HaltProc(0);
}

void TApplication::FormCreated(TCustomForm* form) {
    if (mainForm_ == nullptr) mainForm_ = form;
}

void TApplication::MainFormShown() {
    plat::Hwnd hwnd = Handle();
    if (!plat::IsWindowVisible(hwnd)) plat::ShowWindow(hwnd, plat::kSwShowNa);
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == mainForm_) mainForm_ = nullptr;
}

VENNIK_OFF_IDLE_PATH void TApplication::ShowMainForm() {
    if (mainForm_ == nullptr) return;
    const int command = plat::GetStartupShowCommand();
    if (command == plat::kSwShowMinimized || command == plat::kSwMinimize || command == plat::kSwShowMinNoActive)
        mainForm_->SetWindowState(wsMinimized);
    else if (command == plat::kSwShowMaximized)
        mainForm_->SetWindowState(wsMaximized);
    mainForm_->SetVisible(true);
}

VENNIK_IDLE_PATH void TApplication::Run() {
    ShowMainForm();
    // The end is only looked at between messages, so every handler running
    // when the quit message was posted has returned by the time the loop ends.
    while (!terminated_) HandleMessage();
    DestroyComponents();
}

VENNIK_IDLE_PATH bool TApplication::ProcessMessage() {
    plat::Message message;
    if (!plat::PeekMessageA(&message, true)) return false;
    if (message.message == plat::kWmQuit) {
        terminated_ = true;
    } else {
        plat::TranslateMessage(message);
        plat::DispatchMessageA(message);
    }
    return true;
}

void TApplication::ProcessMessages() {
    while (ProcessMessage()) {
    }
}

void TApplication::ProcessMessagesFor(std::uint32_t milliseconds) {
    const std::uint32_t start = plat::GetTickCount();
    for (;;) {
        ProcessMessages();
        // Unsigned subtraction: exact across the wrap of the 32-bit tick count.
        const std::uint32_t elapsed = plat::GetTickCount() - start;
        if (elapsed > milliseconds) return;
        // Wake when a message arrives or the time would be over; the infinite
        // timeout value is never passed.
        const std::uint64_t remaining = std::uint64_t{milliseconds} + 1 - elapsed;
        WaitForInput(static_cast<std::uint32_t>(std::min<std::uint64_t>(remaining, plat::kInfinite - 1)));
    }
}

VENNIK_IDLE_PATH void TApplication::HandleMessage() {
    // Waits first and takes the message after: a message already queued ends
    // the wait at once, and an idle timer tick costs no peek that finds
    // nothing (under Wine a peek that finds nothing costs another round trip
    // to the server, a yield and a look at the display connection).
    WaitForInput(plat::kInfinite);
    ProcessMessage();
}

VENNIK_IDLE_PATH void TApplication::WaitForInput(std::uint32_t timeoutMs) {
    ++loopWaits_;
    const int woke = plat::WaitForMessageOrChange(watches_, timeoutMs);
    if (woke == plat::kWaitFailed) {
        // A watch closed while still listed: a fault of its owner, which must
        // not turn the loop into a spin.
        plat::WaitForMessage(timeoutMs);
        return;
    }
    if (woke >= 0 && static_cast<std::size_t>(woke) < watchHandlers_.size())
        RunWatchHandler(static_cast<std::size_t>(woke));
}

VENNIK_OFF_IDLE_PATH void TApplication::RunWatchHandler(std::size_t watch) {
    // A copy: the handler may remove its own watch.
    const std::function<void()> changed = watchHandlers_[watch];
    try {
        changed();
    } catch (...) {
        HandleException(this);
    }
}

void TApplication::AddChangeWatch(plat::Hchange watch, std::function<void()> changed) {
    watches_.push_back(watch);
    watchHandlers_.push_back(std::move(changed));
}

void TApplication::RemoveChangeWatch(plat::Hchange watch) {
    const auto it = std::find(watches_.begin(), watches_.end(), watch);
    if (it == watches_.end()) return;
    watchHandlers_.erase(watchHandlers_.begin() + (it - watches_.begin()));
    watches_.erase(it);
}

void TApplication::Terminate() { plat::PostQuitMessage(0); }

std::string TApplication::ErrorBoxText(std::string_view message) {
    std::string text(message);
    if (LastCodePoint(text) > static_cast<std::uint32_t>('.')) text += '.';
    return text;
}

void TApplication::ShowException(std::string_view message) {
    plat::MessageBoxUtf8(plat::kNoWindow, ErrorBoxText(message), title_, plat::kMbOk | plat::kMbIconStop);
}

void TApplication::HandleException(TObject* Sender) {
    (void)Sender;
    if (!std::current_exception()) return;
    try {
        throw;
    } catch (const Exception& e) {
        ShowException(e.Message());
    } catch (const std::exception& e) {
        ShowException(e.what());
    }
}

// ---------------------------------------------------------------- the global object

TApplicationRef Application;

TApplication* TApplicationRef::Get() const {
    if (theApplication == nullptr) theApplication = new TApplication(nullptr);
    return theApplication;
}

void ResetApplication() {
    if (theApplication == nullptr) return;
    // Still reachable while it goes, for code that asks for it while its forms
    // are destroyed.
    theApplication->Free();
    theApplication = nullptr;
}

int RunProgram(const std::function<void()>& program) {
    int exitCode = 0;
    try {
        program();
    } catch (const std::exception& e) {
        const auto* ours = dynamic_cast<const Exception*>(&e);
        const std::string text = TApplication::ErrorBoxText(ours != nullptr ? ours->Message() : e.what());
        plat::MessageBoxUtf8(plat::kNoWindow, text, "Application Error", plat::kMbOk | plat::kMbIconStop);
        exitCode = 1;
    }
    ResetApplication();
    return exitCode;
}

}  // namespace vcl
