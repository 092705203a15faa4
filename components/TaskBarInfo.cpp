// TaskBarInfo.cpp: TkqsTaskBarInfo and SetWindowStyleBits.
#include "components/TaskBarInfo.h"

#include "platform/vcl/Screen.h"
#include "platform/vcl/UtilityWindow.h"

namespace {

constexpr const char* kDefaultWindowName = "Shell_TrayWnd";

// What SetWindowStyleBits adds to the caller's flags: touch nothing but the frame.
constexpr std::uint32_t kStyleOnlyFlags =
    plat::kSwpNoSize | plat::kSwpNoMove | plat::kSwpNoZOrder | plat::kSwpNoActivate;

// 32-bit two's complement subtraction, as the platform's integers do it.
std::int32_t Minus(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// A fresh record for a request about `window`.
plat::AppBarRecord AppBarRecordFor(plat::Hwnd window) {
    plat::AppBarRecord data{};
    data.cbSize = sizeof(plat::AppBarRecord);
    data.hWnd = window;
    return data;
}

// Tested in this order, strictly: the first that holds names the edge.
TkqsBarPosition EdgeOf(const plat::Rect& rc, std::int32_t screenWidth) {
    if (rc.top > 0) return abeBottom;
    if (rc.left > 0) return abeRight;
    if (rc.right > screenWidth) return abeTop;
    return abeLeft;
}

}  // namespace

bool SetWindowStyleBits(plat::Hwnd window, std::int32_t index, std::uint32_t clearBits,
                        std::uint32_t setBits, std::uint32_t extraFlags) {
    const auto oldStyle = static_cast<std::uint32_t>(plat::GetWindowLongA(window, index));
    const std::uint32_t newStyle = (oldStyle & ~clearBits) | setBits;
    if (newStyle == oldStyle) return false;
    plat::SetWindowLongA(window, index, static_cast<std::int32_t>(newStyle));
    if (extraFlags != 0) {
        plat::SetWindowPos(window, plat::kNoWindow, 0, 0, 0, 0, extraFlags + kStyleOnlyFlags);
    }
    return true;
}

TkqsTaskBarInfo::TkqsTaskBarInfo(vcl::TComponent* AOwner)
    : vcl::TComponent(AOwner), FBarRect(std::make_unique<TkqsBarRect>()) {
    SetWindowName(kDefaultWindowName);
    FBarWnd.Reset(vcl::AllocateHWnd(
        [this](plat::Msg msg, plat::WParam wParam, plat::LParam lParam) { return BarWndProc(msg, wParam, lParam); }));
    // The utility window is made this way already; these only make sure of it.
    const plat::Hwnd bar = FBarWnd.Get();
    SetWindowStyleBits(bar, plat::kGwlStyle, plat::kWsMaximizeBox | plat::kWsMinimizeBox | plat::kWsSysMenu, 0,
                       plat::kSwpHideWindow);
    SetWindowStyleBits(bar, plat::kGwlExStyle, plat::kWsExAppWindow, plat::kWsExToolWindow, 0);
    // The hidden window is a top-level one, so the shell's broadcast reaches it.
    FTaskbarCreated = plat::RegisterWindowMessageA("TaskbarCreated");
    RegisterAppBar();
    UpdateBarInfo();
}

// Registered only to hear the shell's notifications.
void TkqsTaskBarInfo::RegisterAppBar() {
    plat::AppBarRecord data = AppBarRecordFor(FBarWnd.Get());
    data.uCallbackMessage = BarCallbackMessage;
    plat::SHAppBarMessage(plat::kAbmNew, &data);
}

// A new shell knows nothing of the old one's registrations, and its taskbar is
// a new window, perhaps elsewhere: register again, find it, and tell the owner.
void TkqsTaskBarInfo::ShellRestarted() {
    RegisterAppBar();
    SetWindowName(FWindowName);
    DoBarChange();
}

// The shell forgets the window before it goes, then the window goes.
TkqsTaskBarInfo::~TkqsTaskBarInfo() {
    plat::AppBarRecord data = AppBarRecordFor(FBarWnd.Get());
    plat::SHAppBarMessage(plat::kAbmRemove, &data);
    FBarWnd.Reset();
    FBarRect.reset();
}

void TkqsTaskBarInfo::SetWindowName(const std::string& Value) {
    FWindowName = Value.empty() ? std::string(kDefaultWindowName) : Value;
    FTrayWnd = plat::FindWindowA(FWindowName.c_str(), nullptr);
}

void TkqsTaskBarInfo::UpdateBarInfo() {
    TkqsBarRect& rect = *FBarRect;
    if (FTrayWnd == plat::kNoWindow) {
        // Edge and flags keep what the last found taskbar said.
        FBarFound = false;
        rect.SetLeft(0);
        rect.SetTop(0);
        rect.SetRight(0);
        rect.SetBottom(0);
        FBarHeight = 0;
        FBarWidth = 0;
        return;
    }
    FBarFound = true;
    // Cleared first, so that a request the shell leaves unanswered reads as zeros.
    plat::AppBarRecord data = AppBarRecordFor(FTrayWnd);
    plat::SHAppBarMessage(plat::kAbmGetTaskbarPos, &data);
    rect.SetLeft(data.rc.left);
    rect.SetTop(data.rc.top);
    rect.SetRight(data.rc.right);
    rect.SetBottom(data.rc.bottom);
    FBarHeight = Minus(rect.Bottom(), rect.Top());
    FBarWidth = Minus(rect.Right(), rect.Left());
    const std::uintptr_t state = plat::SHAppBarMessage(plat::kAbmGetState, &data);
    FAlwaysOnTop = (state & plat::kAbsAlwaysOnTop) != 0;
    FAutoHide = (state & plat::kAbsAutoHide) != 0;
    FBarHidden = FBarHeight == 4 || FBarWidth == 4;
    FBarPosition = EdgeOf(data.rc, vcl::Screen->Width());
}

void TkqsTaskBarInfo::DoBarChange() {
    UpdateBarInfo();
    if (OnBarChange) OnBarChange(this);
}

plat::LResult TkqsTaskBarInfo::BarWndProc(plat::Msg Msg, plat::WParam WParam, plat::LParam LParam) {
    if (Msg == FTaskbarCreated && FTaskbarCreated != 0) {
        ShellRestarted();
        return 0;
    }
    if (Msg != BarCallbackMessage) return plat::DefWindowProcA(FBarWnd.Get(), Msg, WParam, LParam);
    if (WParam == plat::kAbnStateChange || WParam == plat::kAbnPosChanged) DoBarChange();
    return 1;
}
