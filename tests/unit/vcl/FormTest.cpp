// Forms: window styles, the taskbar button, showing, closing, painting,
// the window icon and per-message handlers.
#include "VclFixture.h"

#include <vector>

namespace {

// Creates forms on the simulated desktop and checks what becomes of their windows: styles, owner,
// stacking order, pixels and answers to messages. SetUp makes one main form through CreateForm,
// and ReadDefinition gives it its border, bounds and two images; tests that need a second form
// create another of the same class. Messages sent with SendMessageA are handled at once, while the
// quit message waits in the queue until ProcessMessages runs, so tests of termination have to call
// that first.
class TMascotForm : public vcl::TForm {
public:
    using TForm::TForm;
    vcl::TImage* Image1 = nullptr;
    vcl::TImage* Image2 = nullptr;
    int shows = 0;

protected:
    void ReadDefinition(vcl::TFormReader& reader) override {
        SetCaption("Vennik");
        SetBorderStyle(vcl::bsNone);
        SetFormStyle(vcl::fsStayOnTop);
        SetBounds(192, 99, 120, 128);
        OnShow = [this](vcl::TObject*) { ++shows; };
        Image1 = reader.Create<vcl::TImage>("Image1");
        // Create makes the form the owner, which settles lifetime; to be drawn and aligned in the
        // form the image needs it as parent too.
        Image1->SetParent(this);
        Image2 = reader.Create<vcl::TImage>("Image2");
        Image2->SetParent(this);
    }
};

class FormTest : public VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        vcl::Application->SetTitle("Vennik");
        // The first form created becomes the main form, so those that tests create later are
        // ordinary ones.
        vcl::Application->CreateForm(main);
    }
    plat::Hwnd App() { return vcl::Application->Handle(); }

    // Owned by the application, so the fixture never deletes it.
    TMascotForm* main = nullptr;
};

TEST_F(FormTest, BorderlessStayOnTopFormIsATopMostPopupOwnedByTheApplicationWindow) {
    const plat::Hwnd h = main->Handle();
    EXPECT_NE(desktop.Style(h) & plat::kWsPopup, 0u);
    EXPECT_EQ(desktop.Style(h) & plat::kWsCaption, 0u);
    EXPECT_TRUE(desktop.IsTopMost(h));
    EXPECT_EQ(desktop.Owner(h), App());
    EXPECT_EQ(desktop.CaptionUtf8(h), "Vennik");
    // The bounds are left, top, width and height, the rectangle holds edges: 192 + 120 = 312 and
    // 99 + 128 = 227.
    EXPECT_EQ(desktop.WindowRect(h), (plat::Rect{192, 99, 312, 227}));
    // With no border or caption the client area is as large as the window.
    EXPECT_EQ(main->ClientWidth(), 120);
    EXPECT_EQ(main->ClientHeight(), 128);
}

TEST_F(FormTest, TheApplicationWindowIsATitledTopLevelWindow) {
    EXPECT_EQ(desktop.CaptionUtf8(App()), "Vennik");
    EXPECT_EQ(desktop.Owner(App()), plat::kNoWindow);
    // It stays hidden until the main form is shown.
    EXPECT_FALSE(plat::IsWindowVisible(App()));
}

TEST_F(FormTest, ShowingTheMainFormGivesTheApplicationWindowTheOnlyTaskbarButton) {
    EXPECT_TRUE(desktop.TaskbarButtons().empty());
    main->SetVisible(true);
    // The form gets no button of its own because it is owned by the application window.
    EXPECT_EQ(desktop.TaskbarButtons(), std::vector<plat::Hwnd>{App()});
    plat::ShowWindow(App(), plat::kSwHide);
    EXPECT_TRUE(desktop.TaskbarButtons().empty());
    // Hiding an owner window does not hide the windows it owns, so the form stays on screen
    // without a button.
    EXPECT_TRUE(plat::IsWindowVisible(main->Handle()));
}

TEST_F(FormTest, OnShowRunsAtEveryShowAfterTheApplicationWindowWasShown) {
    // Replaces the counter set in ReadDefinition, so it has to count for itself. If the
    // application window were shown after this handler instead of before it, the button would be
    // back at the end.
    main->OnShow = [this](vcl::TObject*) {
        ++main->shows;
        plat::ShowWindow(App(), plat::kSwHide);
    };
    // Two rounds of show and hide and the show after them make the three calls expected.
    for (int i = 0; i < 2; ++i) {
        main->SetVisible(true);
        main->SetVisible(false);
    }
    main->SetVisible(true);
    EXPECT_EQ(main->shows, 3);
    EXPECT_TRUE(desktop.TaskbarButtons().empty());
}

TEST_F(FormTest, AnotherFormShownBringsNoTaskbarButton) {
    TMascotForm* other = nullptr;
    vcl::Application->CreateForm(other);
    other->Show();
    // Only showing the main form brings up the application window, and the main form is still
    // hidden here.
    EXPECT_TRUE(desktop.TaskbarButtons().empty());
    EXPECT_EQ(desktop.Owner(other->Handle()), App());
}

TEST_F(FormTest, ShowMakesTheFormVisibleOnTopAndForeground) {
    TMascotForm* other = nullptr;
    vcl::Application->CreateForm(other);
    main->SetVisible(true);
    other->Show();
    EXPECT_TRUE(other->Visible());
    EXPECT_EQ(desktop.Foreground(), other->Handle());
    EXPECT_EQ(desktop.VisibleWindows().front(), other->Handle());
    // Both forms are stay-on-top, so which one is in front depends on the last Show alone.
    main->Show();
    EXPECT_EQ(desktop.VisibleWindows().front(), main->Handle());
}

TEST_F(FormTest, ClosingAnotherFormHidesIt) {
    TMascotForm* other = nullptr;
    vcl::Application->CreateForm(other);
    other->Show();
    other->Close();
    EXPECT_FALSE(other->Visible());
    EXPECT_FALSE(plat::IsWindowVisible(other->Handle()));
    // The same through the window's close message.
    other->Show();
    plat::SendMessageA(other->Handle(), plat::kWmClose, 0, 0);
    EXPECT_FALSE(plat::IsWindowVisible(other->Handle()));
    // Standard handling of the close message would destroy the window; the form only hides, so it
    // can be shown again.
    EXPECT_TRUE(plat::IsWindow(other->Handle()));
    // Gives a quit message, had one been posted, the chance to take effect before the check.
    vcl::Application->ProcessMessages();
    EXPECT_FALSE(vcl::Application->Terminated());
}

TEST_F(FormTest, ClosingTheMainFormEndsTheApplication) {
    main->Close();
    EXPECT_FALSE(vcl::Application->Terminated());  // the quit message waits in the queue
    vcl::Application->ProcessMessages();
    EXPECT_TRUE(vcl::Application->Terminated());
}

TEST_F(FormTest, TheWindowMenuCloseGoesThroughTheFormsDefaultHandling) {
    // Standard window handling turns this command into a close message, so it ends up where
    // Close() does.
    plat::SendMessageA(main->Handle(), plat::kWmSysCommand, plat::kScClose, 0);
    vcl::Application->ProcessMessages();
    EXPECT_TRUE(vcl::Application->Terminated());
}

TEST_F(FormTest, ABoundHandlerTakesItsMessageAndLeavesTheRestToDefaultHandling) {
    std::vector<plat::WParam> seen;
    main->BindMessage(plat::kWmSysCommand, [&](vcl::TMessage& message) {
        seen.push_back(message.WParam);
        // Leaving out DefaultHandling is what swallows the command: no close message follows from
        // it.
        if (message.WParam == plat::kScClose)
            message.Result = 0;
        else
            main->DefaultHandling(message);
    });
    plat::SendMessageA(main->Handle(), plat::kWmSysCommand, plat::kScClose, 0);
    plat::SendMessageA(main->Handle(), plat::kWmClose, 0, 0);  // not bound: the form's own handling
    vcl::Application->ProcessMessages();
    // One entry: the close message did not pass through the handler bound to the other message.
    EXPECT_EQ(seen, std::vector<plat::WParam>{plat::kScClose});
    EXPECT_TRUE(vcl::Application->Terminated());
}

TEST_F(FormTest, AFailureInAMessageHandlerIsShownAndTheWindowGoesOn) {
    // Numbers from kWmUser up are free for a window's own use, so no standard handling interferes.
    const plat::Msg kPrivate = plat::kWmUser + 7;
    main->BindMessage(kPrivate, [](vcl::TMessage&) { throw vcl::Exception("handler failed"); });
    plat::SendMessageA(main->Handle(), kPrivate, 0, 0);
    // The exception ends as a box inside the window's message handling and does not travel through
    // SendMessageA to the sender.
    EXPECT_EQ(ErrorTexts(), std::vector<std::string>{"handler failed."});
    EXPECT_TRUE(plat::IsWindow(main->Handle()));
}

TEST_F(FormTest, WindowStateSetsTheShowCommandOfEveryShow) {
    main->SetWindowState(vcl::wsMaximized);
    main->SetVisible(true);
    EXPECT_NE(desktop.Style(main->Handle()) & plat::kWsMaximize, 0u);
    main->SetVisible(false);
    main->SetVisible(true);
    EXPECT_NE(desktop.Style(main->Handle()) & plat::kWsMaximize, 0u);
}

TEST_F(FormTest, TheFormsIconBecomesTheWindowsIcon) {
    const auto ico = IcoOfSizes({16, 32, 48});
    main->Icon()->LoadFromIcoBytes(ico.data(), ico.size());
    EXPECT_NE(main->Icon()->Handle(), plat::kNoIcon);
    EXPECT_EQ(desktop.WindowIcon(main->Handle(), plat::kIconBig), main->Icon()->Handle());
    // An icon that names no size is sent at the big-icon size, whatever the
    // file's first image is.
    EXPECT_EQ(desktop.IconSize(main->Icon()->Handle()), (plat::Point{32, 32}));
    // A window made later gets it too.
    TMascotForm* other = nullptr;
    vcl::Application->CreateForm(other);
    other->SetIcon(main->Icon());
    // Compared with the handle of this form's own icon, not with that of the main form.
    EXPECT_EQ(desktop.WindowIcon(other->Handle(), plat::kIconBig), other->Icon()->Handle());
}

TEST_F(FormTest, PaintingFillsWithColorThenDrawsImagesLaterAboveEarlier) {
    const std::vector<plat::Color> red(16, plat::Rgb(255, 0, 0));
    const std::vector<plat::Color> blue(16, plat::Rgb(0, 0, 255));
    main->Image1->Picture()->Bitmap()->LoadFromPixels(4, 4, red.data());
    main->Image1->SetBounds(0, 0, 4, 4);
    main->Image2->Picture()->Bitmap()->LoadFromPixels(4, 4, blue.data());
    // Covers 2 to 5 on both axes, the red image 0 to 3. So (1, 1) is red only, (3, 3) lies in both
    // and shows the later image, and (5, 5) is blue only.
    main->Image2->SetBounds(2, 2, 4, 4);
    main->SetVisible(true);
    // Paints now what is waiting to be painted; the pixels are read straight afterwards.
    plat::UpdateWindow(main->Handle());
    const plat::Hwnd h = main->Handle();
    EXPECT_EQ(desktop.WindowPixel(h, 1, 1), plat::Rgb(255, 0, 0));
    EXPECT_EQ(desktop.WindowPixel(h, 3, 3), plat::Rgb(0, 0, 255));
    // clBtnFace names a system colour, so it has to be resolved to RGB before it can equal a
    // pixel.
    EXPECT_EQ(desktop.WindowPixel(h, 50, 50), vcl::ColorToRGB(vcl::clBtnFace));

    // Hiding must also have the uncovered area painted again: red returns where the images
    // overlapped, the form's colour where only blue was.
    main->Image2->SetVisible(false);
    plat::UpdateWindow(h);
    EXPECT_EQ(desktop.WindowPixel(h, 3, 3), plat::Rgb(255, 0, 0));
    EXPECT_EQ(desktop.WindowPixel(h, 5, 5), vcl::ColorToRGB(vcl::clBtnFace));
}

TEST_F(FormTest, AnImageAlignedToTheClientFillsTheForm) {
    main->Image1->SetAlign(vcl::alClient);
    EXPECT_EQ(main->Image1->Width(), 120);
    EXPECT_EQ(main->Image1->Height(), 128);
    // The image follows the new size without a second SetAlign.
    main->SetBounds(0, 0, 60, 70);
    EXPECT_EQ(main->Image1->Left(), 0);
    EXPECT_EQ(main->Image1->Width(), 60);
    EXPECT_EQ(main->Image1->Height(), 70);
}

TEST_F(FormTest, FormsAnswerYesToTheEndOfTheSession) {
    // An answer of 0 would object to the end of the session. The application window is asked
    // separately, as it receives the message itself.
    EXPECT_EQ(plat::SendMessageA(main->Handle(), plat::kWmQueryEndSession, 0, 0), 1);
    EXPECT_EQ(plat::SendMessageA(App(), plat::kWmQueryEndSession, 0, 0), 1);
}

TEST_F(FormTest, TheEndOfTheSessionDestroysTheFormsAndHalts) {
    std::vector<int> halts;
    // Records the exit code in place of halting, so the test can go on and look at the state left
    // behind.
    vcl::Application->HaltProc = [&](int code) { halts.push_back(code); };
    // Kept because the form is destroyed below, after which main must not be used.
    const plat::Hwnd form = main->Handle();
    // A wParam of 1 says the session really ends; 0 would mean the end was called off.
    plat::SendMessageA(App(), plat::kWmEndSession, 1, 0);
    EXPECT_EQ(halts, std::vector<int>{0});
    EXPECT_FALSE(plat::IsWindow(form));
    EXPECT_EQ(vcl::Application->ComponentCount(), 0);
    EXPECT_TRUE(vcl::Application->Terminated());
}

}  // namespace
