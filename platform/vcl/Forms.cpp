// Forms.cpp: TCustomForm.
#include "platform/vcl/Forms.h"

#include <exception>

#include "platform/IdlePath.h"
#include "platform/vcl/Application.h"

namespace vcl {

// Keeps a form's properties in members and carries them to a top-level window in two ways:
// CreateParams and CreateWnd bring them over when the window is made, and the setters pass later
// changes on only once a handle exists. Properties can therefore be set before there is a window.
// Changes of the icon arrive through icon_.OnChange and go out through SendIcon. Showing and
// hiding run through SetVisible, which also applies the window state and raises OnShow.
TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
    // A form starts hidden, so the first SetVisible(true) counts as a change and goes on to
    // ShowWindowForState and OnShow.
    visible_ = false;
    // The big icon is shown at the system's big-icon size (Alt+Tab, a caption),
    // not from the file's first image, which may be a small one that Windows
    // would stretch.
    icon_.SetSize(plat::GetSystemMetrics(plat::kSmCxIcon));
    icon_.OnChange = [this](TObject*) { SendIcon(); };
}

TCustomForm::~TCustomForm() {
    // Components first, then the window, then (as members) the icon the
    // window was showing.
    DestroyComponents();
    DestroyHandle();
}

void TCustomForm::CreateFromDefinition() {
    SetLoading(true);
    TFormReader reader(*this);
    ReadDefinition(reader);
    reader.Finish();
    if (OnCreate) {
        try {
            OnCreate(this);
        } catch (const std::exception&) {
            Application->HandleException(this);
        }
    }
}

void TCustomForm::ReadDefinition(TFormReader& Reader) { (void)Reader; }

void TCustomForm::CreateParams(TCreateParams& Params) {
    Params.ClassName = "TForm";
    Params.Caption = caption_;
    Params.X = Left();
    Params.Y = Top();
    Params.Width = Width();
    Params.Height = Height();
    // The styles add up bit by bit: bsNone with fsStayOnTop gives kWsClipChildren | kWsPopup and,
    // as extended style, kWsExTopMost. kWsClipChildren keeps the form's own painting off its child
    // windows.
    std::uint32_t style = plat::kWsClipChildren;
    std::uint32_t exStyle = 0;
    switch (borderStyle_) {
        case bsNone: style |= plat::kWsPopup; break;
        case bsSingle: style |= plat::kWsCaption | plat::kWsSysMenu | plat::kWsMinimizeBox | plat::kWsMaximizeBox; break;
        case bsSizeable:
            style |= plat::kWsCaption | plat::kWsSysMenu | plat::kWsMinimizeBox | plat::kWsMaximizeBox |
                     plat::kWsThickFrame;
            break;
        case bsDialog: style |= plat::kWsPopup | plat::kWsCaption | plat::kWsSysMenu; break;
        case bsToolWindow:
            style |= plat::kWsCaption | plat::kWsSysMenu;
            exStyle |= plat::kWsExToolWindow;
            break;
        case bsSizeToolWin:
            style |= plat::kWsCaption | plat::kWsSysMenu | plat::kWsThickFrame;
            exStyle |= plat::kWsExToolWindow;
            break;
    }
    if (formStyle_ == fsStayOnTop) exStyle |= plat::kWsExTopMost;
    Params.Style = style;
    Params.ExStyle = exStyle;
    // Owned by the hidden application window: no taskbar button of its own.
    Params.WndParent = Application->Handle();
}

// SendIcon does nothing without a handle, so an icon loaded before the window existed is sent from
// here.
void TCustomForm::CreateWnd() { SendIcon(); }

void TCustomForm::SendIcon() {
    if (!HandleAllocated() || icon_.Empty()) return;
    plat::SendMessageA(Handle(), plat::kWmSetIcon, plat::kIconBig, static_cast<plat::LParam>(plat::Raw(icon_.Handle())));
}

void TCustomForm::SetCaption(std::string_view caption) {
    caption_ = caption;
    if (HandleAllocated()) plat::SetWindowTextUtf8(Handle(), caption_);
}

void TCustomForm::SetBorderStyle(TFormBorderStyle value) {
    if (value == borderStyle_) return;
    borderStyle_ = value;
    if (!HandleAllocated()) return;
    TCreateParams params;
    CreateParams(params);
    // CreateParams sets no kWsVisible, so the bit is taken from the live window; without it a
    // shown form would lose its visible style.
    const auto visible = static_cast<std::uint32_t>(plat::GetWindowLongA(Handle(), plat::kGwlStyle)) & plat::kWsVisible;
    plat::SetWindowLongA(Handle(), plat::kGwlStyle, static_cast<std::int32_t>(params.Style | visible));
    // Windows applies a changed frame style only with kSwpFrameChanged; the no-move and no-size
    // flags make it ignore the zeros.
    plat::SetWindowPos(Handle(), plat::kNoWindow, 0, 0, 0, 0,
                       plat::kSwpNoMove | plat::kSwpNoSize | plat::kSwpNoZOrder | plat::kSwpNoActivate |
                           plat::kSwpFrameChanged);
}

void TCustomForm::SetFormStyle(TFormStyle value) {
    if (value == formStyle_) return;
    formStyle_ = value;
    if (!HandleAllocated()) return;
    plat::SetWindowPos(Handle(), value == fsStayOnTop ? plat::kHwndTopMost : plat::kHwndNoTopMost, 0, 0, 0, 0,
                       plat::kSwpNoMove | plat::kSwpNoSize | plat::kSwpNoActivate);
}

void TCustomForm::SetWindowState(TWindowState value) {
    if (value == windowState_) return;
    windowState_ = value;
    // A hidden form only stores the state; SetVisible(true) applies it later through
    // ShowWindowForState.
    if (HandleAllocated() && Visible()) ShowWindowForState();
}

void TCustomForm::ShowWindowForState() {
    int command = plat::kSwShowNormal;
    if (windowState_ == wsMinimized) command = plat::kSwShowMinimized;
    if (windowState_ == wsMaximized) command = plat::kSwShowMaximized;
    plat::ShowWindow(Handle(), command);
}

VENNIK_IDLE_PATH void TCustomForm::SetVisible(bool value) {
    // Setting the same value again does nothing, so OnShow runs only when a hidden form becomes
    // visible.
    if (value == Visible()) return;
    TControl::SetVisible(value);
    if (!value) {
        if (HandleAllocated()) plat::ShowWindow(Handle(), plat::kSwHide);
        return;
    }
    ShowWindowForState();
    if (Application->MainForm() == this) Application->MainFormShown();
    if (OnShow) {
        try {
            OnShow(this);
        } catch (const std::exception&) {
            Application->HandleException(this);
        }
    }
}

void TCustomForm::Show() {
    SetVisible(true);
    // SetVisible returns early for a form already visible, so this call is what raises it; as
    // kSwpNoActivate is absent, it activates the window too.
    plat::SetWindowPos(Handle(), plat::kHwndTop, 0, 0, 0, 0, plat::kSwpNoMove | plat::kSwpNoSize);
}

void TCustomForm::Close() {
    if (Application->MainForm() == this)
        Application->Terminate();
    else
        Hide();
}

void TCustomForm::DefaultHandling(TMessage& Message) {
    switch (Message.Msg) {
        // Windows' default answer to WM_CLOSE destroys the window; handled here, a form other than
        // the main one is just hidden and can be shown again.
        case plat::kWmClose:
            Close();
            Message.Result = 0;
            return;
        case plat::kWmQueryEndSession:
            // A result of 1 agrees to the session ending.
            Message.Result = 1;
            return;
        default:
            TWinControl::DefaultHandling(Message);
    }
}

}  // namespace vcl
