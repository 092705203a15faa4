// Forms.h: TCustomForm and TForm, top-level windows read from a definition.
//
// A form's window is a top-level window owned by the application's hidden
// window, so no form has a taskbar button of its own. bsNone makes a WS_POPUP
// without frame; fsStayOnTop makes it WS_EX_TOPMOST.
//
// Creation (TApplication::CreateForm calls CreateFromDefinition):
//   ReadDefinition -> fix-ups -> Loaded() on form and components -> OnCreate.
// A failure while reading or loading goes to the caller; a failure in
// OnCreate is shown in the application's error box and creation goes on.
//
// Painting: WM_PAINT fills the client area with Color, then paints the visible
// graphic controls in the order they joined (later above earlier).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Events.h"
#include "platform/vcl/FormReader.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Icon.h"

namespace vcl {

enum TFormBorderStyle : std::uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TFormStyle : std::uint8_t { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TWindowState : std::uint8_t { wsNormal, wsMinimized, wsMaximized };

class TCustomForm : public TWinControl {
public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;

    // Reads the definition and runs OnCreate (see the file comment).
    void CreateFromDefinition();

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string_view caption);  // UTF-8

    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle value);
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle value);
    TWindowState WindowState() const { return windowState_; }
    void SetWindowState(TWindowState value);

    TFont* Font() { return &font_; }
    TIcon* Icon() { return &icon_; }
    void SetIcon(const TIcon* icon) { icon_.Assign(icon); }

    // Visible = true shows the window with the command of its WindowState,
    // which activates it; OnShow then runs. Visible = false hides it.
    void SetVisible(bool value) override;
    // Visible, then brought to the front.
    void Show();
    // The main form ends the application (Application->Terminate); any other
    // form is hidden.
    void Close();

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;

    void DefaultHandling(TMessage& Message) override;

protected:
    // The form's definition; the base reads nothing.
    virtual void ReadDefinition(TFormReader& Reader);
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;

private:
    void ShowWindowForState();
    void SendIcon();

    std::string caption_;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TFormStyle formStyle_ = fsNormal;
    TWindowState windowState_ = wsNormal;
    TFont font_;
    TIcon icon_;
};

class TForm : public TCustomForm {
public:
    using TCustomForm::TCustomForm;
};

}  // namespace vcl
