// Unit1.cpp: the mascot window's definition, its creation and show handlers,
// its refusal of the window-menu close, its placement, its scale, and the
// handlers of its timers, menu and tray icon.
#include "app/Unit1.h"

#include "app/DisplayScale.h"
#include "app/Placement.h"
#include "app/TrayIcon.h"
#include "app/Unit2.h"
#include "app/WindowShape.h"
#include "app/record/AnswerRecord.h"
#include "app/controls/OpenFiles.h"
#include "app/controls/StartWithWindows.h"
#include "app/settings/SettingsFile.h"
#include "components/FormRgn.h"
#include "components/TaskBarInfo.h"
#include "components/TaskTray.h"
#include "platform/IdlePath.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Icon.h"
#include "platform/vcl/Screen.h"
#include "resources/Measures.h"
#include "resources/Resources.h"

TForm1* Form1 = nullptr;

namespace {

constexpr const char* kPausedTip = "Vennik (一時停止中)";

// The background of the mascot picture, RGB (51, 255, 128), as the definition
// stores it; FormCreate replaces it with what the picture really holds.
constexpr vcl::TColor kStoredTransparentColor = 0x0080FF33;

void SetProgramIcon(vcl::TIcon& icon) {
    const auto bytes = res::ProgramIco();
    icon.LoadFromIcoBytes(bytes.data(), bytes.size());
}

}  // namespace

TForm1::TForm1(vcl::TComponent* AOwner) : TForm(AOwner), settings_(std::make_unique<SettingsFile>()) {
    BindMessage(plat::kWmSysCommand, [this](vcl::TMessage& Message) { WMSysCommand(Message); });
    BindMessage(plat::kWmDpiChanged, [this](vcl::TMessage& Message) { WMDpiChanged(Message); });
    BindMessage(plat::kWmDisplayChange, [this](vcl::TMessage& Message) { WMDisplayOrSettingChange(Message); });
    BindMessage(plat::kWmSettingChange, [this](vcl::TMessage& Message) { WMDisplayOrSettingChange(Message); });
    BindMessage(kWmAccessibleAnswer, [this](vcl::TMessage& Message) {
        watcher_.AccessibleAnswered(static_cast<plat::AccRequest>(Message.WParam));
        Message.Result = 0;
    });
    BindMessage(kWmForegroundChanged, [this](vcl::TMessage& Message) {
        watcher_.ForegroundChanged(plat::Hwnd{Message.WParam});
        Message.Result = 0;
    });
}

TForm1::~TForm1() = default;

int TForm1::Px(int value) const { return ScaleMeasure(value, FScale); }

void TForm1::ReadDefinition(vcl::TFormReader& Reader) {
    // The mascot window's definition: its own values as they have always been,
    // its components in their order, and, marked apart, what Vennik has added.
    // Every pixel measure is that of 96 DPI at the drawn scale (Px).

    // Added, first of all: the taskbar's DPI and the drawn scale. The windows
    // are made at that scale from the start, so that only its pictures are
    // ever decoded.
    FDpi = TaskbarDpi();
    FScale = res::ScaleForDpi(FDpi);

    // The window.
    SetBounds(192, 99, Width(), Height());
    SetBorderStyle(vcl::bsNone);
    SetCaption("Vennik");
    SetClientWidth(Px(res::kMascotWindow.width));
    SetClientHeight(Px(res::kMascotWindow.height));
    SetColor(vcl::clBtnFace);
    vcl::TFont& font = *Font();
    font.Charset = vcl::SHIFTJIS_CHARSET;
    font.Color = vcl::clWindowText;
    font.Height = -12;
    font.Name = "ＭＳ Ｐゴシック";
    font.Style = 0;
    SetFormStyle(vcl::fsStayOnTop);
    SetProgramIcon(*Icon());
    OnCreate = vcl::Bind(this, &TForm1::FormCreate);
    OnShow = vcl::Bind(this, &TForm1::FormShow);

    // The shaped picture: the mascot, drawn for the scale.
    FormRgn1 = Reader.Create<TFormRgn>("FormRgn1");
    FormRgn1->SetParent(this);
    FormRgn1->SetBounds(0, 0, Px(res::kMascotWindow.width), Px(res::kMascotWindow.height));
    FormRgn1->SetAlign(vcl::alClient);
    const auto mascot = res::PictureBmp(res::Picture::Mascot, FScale);
    FormRgn1->Picture()->Bitmap()->LoadFromBmpBytes(mascot.data(), mascot.size());
    FormRgn1->SetTransparentColor(kStoredTransparentColor);

    // The tray icon, added to the notification area as it is read: the program
    // icon, in the image drawn for the size the taskbar's DPI asks for (added:
    // of old, the icon's one image).
    TaskTray1 = Reader.Create<TTaskTray>("TaskTray1");
    // The menu comes later in the definition.
    Reader.AddFixUp([this] { TaskTray1->SetPopupMenuR(PopupMenu1); });
    ShowTrayIcon(*TaskTray1, res::ProgramIco(), FDpi);
    TaskTray1->SetIconID(1);
    TaskTray1->SetRegistered(true);
    // Added: of old the icon had no handler; a double-click pauses.
    TaskTray1->OnDblClick = [this](vcl::TObject* Seft, vcl::TMouseButton Button) { TaskTray1DblClick(Seft, Button); };

    // The watcher's timer and the assent timer, both stopped. Moved
    // after the tray icon (of old they came before): their windows wait for it.
    Timer1 = Reader.Create<vcl::TTimer>("Timer1");
    Timer1->SetInterval(0);
    Timer1->OnTimer = vcl::Bind(this, &TForm1::Timer1Timer);

    Timer2 = Reader.Create<vcl::TTimer>("Timer2");
    Timer2->SetInterval(0);
    Timer2->OnTimer = vcl::Bind(this, &TForm1::Timer2Timer);

    // The taskbar, whose changes place the mascot again. Moved after the tray
    // icon (of old it came before): its registration and questions are three
    // round trips to the shell that the icon does not need; FormCreate places
    // the mascot by what it found.
    kqsTaskBarInfo1 = Reader.Create<TkqsTaskBarInfo>("kqsTaskBarInfo1");
    kqsTaskBarInfo1->SetWindowName("Shell_TrayWnd");
    kqsTaskBarInfo1->OnBarChange = vcl::Bind(this, &TForm1::kqsTaskBarInfo1BarChange);

    // The tray menu. Of old it held three commands: サインアウト, About Vennik
    // and Vennik の終了. Added: the checks shown as it opens, and between the
    // first command and the other two, a line, the pause, the record, the
    // settings file, start with Windows and another line.
    PopupMenu1 = Reader.Create<vcl::TPopupMenu>("PopupMenu1");
    PopupMenu1->OnPopup = vcl::Bind(this, &TForm1::PopupMenu1Popup);  // added
    const auto item = [&](const char* name, const char* caption, void (TForm1::*onClick)(vcl::TObject*)) {
        vcl::TMenuItem* created = Reader.Create<vcl::TMenuItem>(name);
        created->SetCaption(caption);
        if (onClick != nullptr) created->OnClick = vcl::Bind(this, onClick);
        PopupMenu1->Items()->Add(created);
        return created;
    };
    Windows1 = item("Windows1", "サインアウト", &TForm1::Windows1Click);
    // Added, from here to N2.
    N1 = item("N1", "-", nullptr);
    Pause1 = item("Pause1", "一時停止", &TForm1::Pause1Click);
    Record1 = item("Record1", "応答の記録を開く", &TForm1::Record1Click);
    Settings1 = item("Settings1", "設定ファイルを開く", &TForm1::Settings1Click);
    Startup1 = item("Startup1", "Windows の起動時に開始", &TForm1::Startup1Click);
    N2 = item("N2", "-", nullptr);
    // Of old again.
    About1 = item("About1", "About Vennik", &TForm1::About1Click);
    close1 = item("close1", "Vennik の終了", &TForm1::close1Click);
}

void TForm1::FormCreate(vcl::TObject* Sender) {
    // The application window carries the taskbar button; hidden, there is none.
    plat::ShowWindow(vcl::Application->Handle(), plat::kSwHide);
    ShapeToPicture(*FormRgn1);
    kqsTaskBarInfo1BarChange(Sender);
    SetVisible(false);
    watcher_.Start();
    // Vennik's folder was moved: Windows would start nothing at the next sign-in.
    RepairStaleRunEntry();
}

void TForm1::LoadMascot() {
    const auto mascot = res::PictureBmp(res::Picture::Mascot, FScale);
    FormRgn1->Picture()->Bitmap()->LoadFromBmpBytes(mascot.data(), mascot.size());
    SetClientWidth(Px(res::kMascotWindow.width));
    SetClientHeight(Px(res::kMascotWindow.height));
    FormRgn1->SetBounds(0, 0, Px(res::kMascotWindow.width), Px(res::kMascotWindow.height));
}

void TForm1::TakeDpi(int dpi) {
    if (dpi <= 0) return;
    const int before = FDpi;
    FDpi = dpi;
    const int scale = res::ScaleForDpi(dpi);
    if (scale != FScale) {
        FScale = scale;
        LoadMascot();
        ShapeToPicture(*FormRgn1);
        if (Form2 != nullptr) Form2->ScaleTo(scale);
        kqsTaskBarInfo1BarChange(this);
        if (Form2 != nullptr && Form2->Visible()) Form2->PlaceBeside(Left(), Top());
    }
    if (TrayIconSize(dpi) != TrayIconSize(before)) ShowTrayIcon(*TaskTray1, TrayIco(), dpi);
}

void TForm1::WMDpiChanged(vcl::TMessage& Message) {
    // Both words carry the new DPI; the suggested rectangle is not taken: the
    // mascot's place follows the taskbar, not the old place scaled.
    TakeDpi(static_cast<int>(plat::LoWord(Message.WParam)));
    Message.Result = 0;
}

void TForm1::WMDisplayOrSettingChange(vcl::TMessage& Message) {
    TakeDpi(TaskbarDpi());
    DefaultHandling(Message);
}

void TForm1::FormShow(vcl::TObject* Sender) {
    (void)Sender;
    // Showing the main form shows the application window too; take it away again.
    plat::ShowWindow(vcl::Application->Handle(), plat::kSwHide);
}

void TForm1::WMSysCommand(vcl::TMessage& Message) {
    // The window-menu close and Alt+F4 never close the mascot; only the quit
    // command does.
    if (Message.WParam == plat::kScClose) {
        Message.Result = 0;
        return;
    }
    DefaultHandling(Message);
}

void TForm1::kqsTaskBarInfo1BarChange(vcl::TObject* Sender) {
    (void)Sender;
    // A change of scale told while the icon is added, before the taskbar's
    // component is read: FormCreate places the mascot.
    if (kqsTaskBarInfo1 == nullptr) return;
    const plat::Point at =
        MascotPlacement(kqsTaskBarInfo1->BarFound(), kqsTaskBarInfo1->BarPosition(), kqsTaskBarInfo1->BarWidth(),
                        kqsTaskBarInfo1->BarHeight(), vcl::Screen->Width(), vcl::Screen->Height(), FScale);
    // Two moves, as the window has always been placed: first across, then down.
    SetLeft(at.x);
    SetTop(at.y);
}

// ---------------------------------------------------------------- the tray icon's state

void TForm1::ShowTrayState(bool paused) {
    ShowTrayIcon(*TaskTray1, TrayIco(), FDpi);
    std::string tip;
    if (paused) plat::Utf8ToAnsi(kPausedTip, &tip);
    TaskTray1->SetTipString(tip);
}

std::span<const std::uint8_t> TForm1::TrayIco() const { return Paused() ? res::PausedIco() : res::ProgramIco(); }

// ---------------------------------------------------------------- the watcher's view of the windows

VENNIK_IDLE_PATH void TForm1::SetWatchTimer(std::uint32_t ms) { Timer1->SetInterval(ms); }

VENNIK_IDLE_PATH void TForm1::SetMascotVisible(bool visible) { SetVisible(visible); }

void TForm1::SetAssentTimer(std::uint32_t ms) { Timer2->SetInterval(ms); }

void TForm1::ShowBalloon() { Form2->ShowBalloon(Left(), Top()); }

void TForm1::HideBalloon() { Form2->HideBalloon(); }

namespace {

vcl::TImage* PictureOf(BalloonPicture picture) {
    return picture == BalloonPicture::kAbout ? Form2->Image1 : Form2->Image2;
}

}  // namespace

void TForm1::ShowPicture(BalloonPicture picture) { Form2->ShowPicture(PictureOf(picture)); }

void TForm1::HidePicture(BalloonPicture picture) { PictureOf(picture)->SetVisible(false); }

// ---------------------------------------------------------------- handlers: forwards

void TForm1::Wait(std::uint32_t Milliseconds) { vcl::Application->ProcessMessagesFor(Milliseconds); }

VENNIK_IDLE_PATH void TForm1::Timer1Timer(vcl::TObject* Sender) {
    (void)Sender;
    watcher_.Tick();
}

void TForm1::Timer2Timer(vcl::TObject* Sender) {
    (void)Sender;
    watcher_.AssentDue();
}

void TForm1::About1Click(vcl::TObject* Sender) {
    (void)Sender;
    watcher_.About();
}

void TForm1::Windows1Click(vcl::TObject* Sender) {
    (void)Sender;
    watcher_.SignOut();
}

void TForm1::close1Click(vcl::TObject* Sender) {
    (void)Sender;
    // The main form: closing it ends the application once every running
    // handler, one in a Wait included, has returned.
    Close();
}

void TForm1::Pause1Click(vcl::TObject* Sender) {
    (void)Sender;
    SetPaused(!Paused());
}

void TForm1::TaskTray1DblClick(vcl::TObject* Seft, vcl::TMouseButton Button) {
    (void)Seft;
    // The shell sends one double-click message for each double-click, between
    // the clicks' own down and up messages: it switches once.
    if (Button == vcl::mbLeft) SetPaused(!Paused());
}

void TForm1::PopupMenu1Popup(vcl::TObject* Sender) {
    (void)Sender;
    Pause1->SetChecked(Paused());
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
