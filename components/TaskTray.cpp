// TaskTray.cpp: TTaskTray and TNotifyWindow.
#include "components/TaskTray.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/vcl/Application.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/Forms.h"

static_assert(sizeof(void*) != 4 || sizeof(plat::NotifyIconRecord) == 88,
              "the shell reads the earliest record layout, 88 bytes on 32-bit Windows");

namespace {

// The unit's list lives from the unit's start (the dynamic initialisation of
// this file) to its end (the static destruction after main returns, once the
// application has destroyed the forms and their components). Made on first
// use as well, so that no other file's start-up can find it unmade.
vcl::TStringList& IconList() {
    static vcl::TStringList list;
    return list;
}
[[maybe_unused]] const bool gUnitStarted = (IconList(), true);

TNotifyWindow* gNotifyWindow = nullptr;
bool gInTrayMessage = false;

std::string Decimal(std::int64_t id) { return std::to_string(id); }

// One more than the last entry's identifier, skipping any that a live
// component took through IconID meanwhile.
int NewIdentifier() {
    const vcl::TStringList& list = IconList();
    if (list.Count() == 0) return 1;
    std::int64_t id = std::stoll(list.Strings(list.Count() - 1)) + 1;
    for (;;) {
        if (id > std::numeric_limits<std::int32_t>::max()) id = 1;
        if (list.IndexOf(Decimal(id)) < 0) return static_cast<int>(id);
        ++id;
    }
}

// The tip field holds 63 bytes and a zero. A double-byte character that would
// not fit whole is left out, so the shell never shows half a character.
std::size_t TipLength(std::string_view tip, std::size_t capacity) {
    std::size_t length = 0;
    while (length < tip.size()) {
        const bool pair = plat::IsDBCSLeadByte(static_cast<std::uint8_t>(tip[length])) && length + 1 < tip.size();
        const std::size_t width = pair ? 2 : 1;
        if (length + width > capacity) break;
        length += width;
    }
    return length;
}

// InTrayMessage is True for one dispatch, and False again however it ends.
class TrayMessageScope {
public:
    TrayMessageScope() { gInTrayMessage = true; }
    ~TrayMessageScope() { gInTrayMessage = false; }
    TrayMessageScope(const TrayMessageScope&) = delete;
    TrayMessageScope& operator=(const TrayMessageScope&) = delete;
};

}  // namespace

namespace TaskTray {

const vcl::TStringList& TrayIconList() { return IconList(); }
TNotifyWindow* NotifyWindow() { return gNotifyWindow; }
bool InTrayMessage() { return gInTrayMessage; }

}  // namespace TaskTray

// ---------------------------------------------------------------- TTaskTray

TTaskTray::TTaskTray(vcl::TComponent* AOwner) : vcl::TComponent(AOwner), FIconID(NewIdentifier()) {
    auto icon = std::make_unique<vcl::TIcon>();
    IconList().AddObject(Decimal(FIconID), this);
    FIcon = std::move(icon);
    FIcon->OnChange = vcl::Bind(this, &TTaskTray::IconChanged);
}

TTaskTray::~TTaskTray() {
    DeleteIcon();
    if (FHooked) {
        StopReAdding();
        vcl::Application->UnhookMainWindow(this);
        FHooked = false;
    }
    const int index = IconList().IndexOfObject(this);
    if (index >= 0) IconList().Delete(index);
    FIcon->OnChange = nullptr;
    FIcon.reset();
}

void TTaskTray::Loaded() {
    if (!InState(vcl::csDesigning)) UpdateIcon();
    vcl::TComponent::Loaded();
}

void TTaskTray::IconChanged(vcl::TObject* Sender) {
    (void)Sender;
    UpdateIcon();
}

void TTaskTray::UpdateIcon() {
    if (InState(vcl::csDesigning) || !FRegistered) return;

    if (gNotifyWindow == nullptr) {
        auto* owner = dynamic_cast<vcl::TWinControl*>(Owner());
        // Without a windowed owner the window would have no parent and no one
        // to free it.
        if (owner == nullptr) throw vcl::EInvalidOperation("Control '" + Name() + "' has no parent window");
        auto* window = new TNotifyWindow(owner);
        window->SetParent(owner);
        gNotifyWindow = window;
    }
    if (!FHooked) {
        // A restarted shell says so to every top-level window. The application
        // window, made with the owner's, hears it for the component: a window
        // of its own would be one more to make before the icon.
        FTaskbarCreated = plat::RegisterWindowMessageA("TaskbarCreated");
        vcl::Application->HookMainWindow(this, [this](vcl::TMessage& Message) { return AppWindowHook(Message); });
        FHooked = true;
    }

    // Only an add names the window and the message; a modify must not change
    // them, or the shell would no longer find the icon it holds.
    if (!FAdded) {
        FIconData.cbSize = sizeof(FIconData);
        FIconData.hWnd = gNotifyWindow->Handle();
        FIconData.uCallbackMessage = TaskTray::TrayCallbackMessage;
    }
    FIconData.uID = static_cast<std::uint32_t>(FIconID);
    // A modify without a tip leaves the shell's tip as it was: an emptied tip
    // is handed over as an empty one.
    const bool tip = !FTipString.empty() || (FAdded && FTipHeld);
    FIconData.uFlags = plat::kNifMessage | plat::kNifIcon | (tip ? plat::kNifTip : 0u);
    FIconData.hIcon = FIcon->Handle();
    const std::size_t length = TipLength(FTipString, sizeof(FIconData.szTip) - 1);
    std::memset(FIconData.szTip, 0, sizeof(FIconData.szTip));
    std::memcpy(FIconData.szTip, FTipString.data(), length);

    if (!plat::Shell_NotifyIconA(FAdded ? plat::kNimModify : plat::kNimAdd, &FIconData))
        throw vcl::EInvalidOperation("タスクトレイに登録できません");
    FAdded = true;
    FTipHeld = !FTipString.empty();
}

void TTaskTray::DeleteIcon() {
    // The record still names the window and identifier of the last add, which
    // is what the shell knows the icon by.
    if (FAdded) plat::Shell_NotifyIconA(plat::kNimDelete, &FIconData);
    FAdded = false;
    FRegistered = false;
}

// Every component hears the broadcast; each one's retry timer is its own,
// told apart by the component's address.
bool TTaskTray::AppWindowHook(vcl::TMessage& Message) {
    if (Message.Msg == FTaskbarCreated && FTaskbarCreated != 0) {
        ShellRestarted();
        return false;  // the other components and the application hear it too
    }
    if (Message.Msg == plat::kWmTimer && Message.WParam == ReAddTimerId()) {
        TryReAdd();
        Message.Result = 0;
        return true;
    }
    return false;
}

std::uintptr_t TTaskTray::ReAddTimerId() const { return reinterpret_cast<std::uintptr_t>(this); }

void TTaskTray::StopReAdding() {
    if (vcl::Application->HandleAllocated()) plat::KillTimer(vcl::Application->Handle(), ReAddTimerId());
}

// The icon is added anew from the record it was added with: same window,
// identifier, callback message, icon and tip. The delete before it is for a
// shell that announces itself but still holds the icon; a new one answers it
// with a refusal, which changes nothing.
void TTaskTray::ShellRestarted() {
    StopReAdding();
    if (FAdded) plat::Shell_NotifyIconA(plat::kNimDelete, &FIconData);
    FAdded = false;
    FReAddsLeft = TaskTray::kReAddAttempts;
    TryReAdd();
}

void TTaskTray::TryReAdd() {
    if (!FRegistered || FAdded || FReAddsLeft <= 0) {
        StopReAdding();
        return;
    }
    --FReAddsLeft;
    try {
        UpdateIcon();
        StopReAdding();
    } catch (const vcl::EInvalidOperation&) {
        const bool firstRefusal = FReAddsLeft == TaskTray::kReAddAttempts - 1;
        const bool again =
            FReAddsLeft > 0 &&
            (!firstRefusal || plat::SetTimer(vcl::Application->Handle(), ReAddTimerId(), TaskTray::kReAddInterval) != 0);
        if (!again) {
            // Given up: said once, in the error box, and the program runs on.
            StopReAdding();
            FReAddsLeft = 0;
            throw;
        }
    }
}

void TTaskTray::SetTipString(std::string_view Value) {
    if (Value == FTipString) return;
    FTipString = Value;
    UpdateIcon();
}

void TTaskTray::SetIcon(vcl::TIcon* Value) {
    if (Value == FIcon.get()) return;
    if (Value != nullptr) {
        FIcon->Assign(Value);
        UpdateIcon();
    } else {
        FIcon->Clear();
        DeleteIcon();
    }
}

void TTaskTray::SetIconID(int Value) {
    if (Value < 1) throw vcl::EInvalidOperation("0以下は指定できません");
    if (Value == FIconID) return;
    const std::string text = Decimal(Value);
    if (IconList().IndexOf(text) >= 0) throw vcl::EInvalidOperation("同じアイコン識別子が有ります");
    if (FRegistered) {
        // Leaves under the old identifier; the UpdateIcon below adds it anew.
        DeleteIcon();
        FRegistered = true;
    }
    FIconID = Value;
    const int index = IconList().IndexOfObject(this);
    if (index >= 0) IconList().Put(index, text);
    UpdateIcon();
}

void TTaskTray::SetRegistered(bool Value) {
    if (Value == FRegistered) return;
    if (Value) {
        if (FIcon->Handle() == plat::kNoIcon) throw vcl::EInvalidOperation("アイコンが指定されていません");
        FRegistered = true;
        UpdateIcon();
    } else {
        DeleteIcon();
    }
}

void TTaskTray::SetPopupMenuL(vcl::TPopupMenu* Value) {
    FPopupMenuL = Value;
    if (Value != nullptr) Value->FreeNotification(this);
}

void TTaskTray::SetPopupMenuR(vcl::TPopupMenu* Value) {
    FPopupMenuR = Value;
    if (Value != nullptr) Value->FreeNotification(this);
}

void TTaskTray::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
    vcl::TComponent::Notification(AComponent, Operation);
    if (Operation != vcl::opRemove || AComponent == nullptr) return;
    // Compared by address: a menu that is deleted rather than freed is no
    // longer whole enough here to be asked its class, and only a menu can
    // equal a menu reference.
    if (AComponent == FPopupMenuL) FPopupMenuL = nullptr;
    if (AComponent == FPopupMenuR) FPopupMenuR = nullptr;
}

void TTaskTray::DblClick(vcl::TMouseButton Button) {
    if (auto handler = OnDblClick) handler(this, Button);
}

void TTaskTray::MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) {
    if (auto* form = dynamic_cast<vcl::TForm*>(Owner())) {
        // A menu opened by a program that is not in the foreground does not
        // close when the user clicks elsewhere.
        plat::SetForegroundWindow(form->Handle());
        vcl::Application->ProcessMessages();
    }
    if (auto handler = OnMouseDown) handler(this, Button, Shift, X, Y);
    if (Button == vcl::mbLeft && FPopupMenuL != nullptr) FPopupMenuL->Popup(X, Y);
    if (Button == vcl::mbRight && FPopupMenuR != nullptr) FPopupMenuR->Popup(X, Y);
}

void TTaskTray::MouseMove(int X, int Y) {
    if (auto handler = OnMouseMove) handler(this, 0, X, Y);
}

void TTaskTray::MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) {
    if (auto handler = OnMouseUp) handler(this, Button, Shift, X, Y);
}

// ---------------------------------------------------------------- TNotifyWindow

TNotifyWindow::TNotifyWindow(vcl::TComponent* AOwner) : vcl::TWinControl(AOwner) {
    BindMessage(TaskTray::TrayCallbackMessage, [this](vcl::TMessage& Message) { WMTrayNotify(Message); });
}

TNotifyWindow::~TNotifyWindow() {
    // Gone with its owner: the next registration makes a new one.
    if (gNotifyWindow == this) gNotifyWindow = nullptr;
}

void TNotifyWindow::CreateParams(vcl::TCreateParams& Params) {
    vcl::TWinControl::CreateParams(Params);
    Params.ClassName = "TNotifyWindow";
}

void TNotifyWindow::WMTrayNotify(vcl::TMessage& Message) {
    // Where the cursor is now. GetCursorPos fails only when the input desktop
    // is not ours (a locked workstation), where no menu can show anyway.
    plat::Point at{};
    if (!plat::GetCursorPos(&at)) at = plat::Point{};

    const auto id = static_cast<std::int32_t>(static_cast<std::uint32_t>(Message.WParam));
    const int index = IconList().IndexOf(Decimal(id));
    if (index < 0) return;
    // One dispatch at a time: what arrives while a menu is open or while
    // MouseDown lets messages through is dropped.
    if (gInTrayMessage) return;
    auto* tray = static_cast<TTaskTray*>(IconList().Objects(index));

    TrayMessageScope scope;
    switch (Message.LParam) {
        case plat::kWmMouseMove:
            tray->MouseMove(at.x, at.y);
            break;
        case plat::kWmLButtonDown:
            tray->MouseDown(vcl::mbLeft, vcl::ssLeft, at.x, at.y);
            break;
        case plat::kWmLButtonUp:
            tray->MouseUp(vcl::mbLeft, vcl::ssLeft, at.x, at.y);
            break;
        case plat::kWmLButtonDblClk:
            tray->DblClick(vcl::mbLeft);
            break;
        case plat::kWmRButtonDown:
            tray->MouseDown(vcl::mbRight, vcl::ssRight, at.x, at.y);
            break;
        case plat::kWmRButtonUp:
            tray->MouseUp(vcl::mbRight, vcl::ssRight, at.x, at.y);
            break;
        case plat::kWmRButtonDblClk:
            tray->DblClick(vcl::mbRight);
            break;
        case plat::kWmMButtonDown:
            tray->MouseDown(vcl::mbMiddle, vcl::ssMiddle, at.x, at.y);
            break;
        case plat::kWmMButtonUp:
            tray->MouseUp(vcl::mbMiddle, vcl::ssMiddle, at.x, at.y);
            break;
        default:
            break;  // the middle double click and everything else
    }
}
