// The application's message loop: Run, ProcessMessages, the start-up show
// command, and the screen.
#include "VclFixture.h"

#include <string>
#include <vector>

namespace {

// Global because a component destroyed with its form has no other way to reach the test's log. It
// is null outside a test.
std::vector<std::string>* gLog = nullptr;

// Logs its own destruction. As a component of the form, it shows when the form's components go
// relative to the other log entries.
class Probe : public vcl::TComponent {
public:
    using TComponent::TComponent;
    ~Probe() override {
        if (gLog != nullptr) gLog->push_back("~Probe");
    }
};

// A main form with two idle timers. Each test gives them handlers and intervals to act from inside
// the loop.
class TRunForm : public vcl::TForm {
public:
    using TForm::TForm;
    vcl::TTimer* Timer1 = nullptr;
    vcl::TTimer* Ticker = nullptr;

protected:
    void ReadDefinition(vcl::TFormReader& reader) override {
        SetBorderStyle(vcl::bsNone);
        SetBounds(10, 10, 50, 50);
        Timer1 = reader.Create<vcl::TTimer>("Timer1");
        // An interval of 0 keeps the timer from ticking until a test sets another value.
        Timer1->SetInterval(0);
        Ticker = reader.Create<vcl::TTimer>("Ticker");
        Ticker->SetInterval(0);
        reader.Create<Probe>("Probe");
    }
};

class ApplicationTest : public VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        gLog = &log;
    }
    // The base class cleans up first, so a probe destroyed there can still write to the log. The
    // pointer is cleared afterwards, before the log itself goes.
    void TearDown() override {
        VclTest::TearDown();
        gLog = nullptr;
    }
    std::vector<std::string> log;
};

TEST_F(ApplicationTest, RunEndsAfterTheHandlerThatClosedTheMainFormHasReturned) {
    TRunForm* main = nullptr;
    vcl::Application->CreateForm(main);
    main->Ticker->SetInterval(50);  // keeps messages coming while the handler waits
    main->Ticker->OnTimer = [](vcl::TObject*) {};  // only a timer with a handler ticks
    main->Timer1->OnTimer = [&](vcl::TObject*) {
        // The handler runs messages itself below, so its own timer is stopped first, or it would
        // be entered again while it waits.
        main->Timer1->SetInterval(0);
        // Closing the main form only marks the end. The form must survive the 300 milliseconds of
        // nested message handling, because the handler still uses it.
        main->Close();
        log.push_back("closed");
        const std::uint32_t start = desktop.Now();
        while (desktop.Now() - start < 300) vcl::Application->HandleMessage();
        log.push_back(vcl::Application->Terminated() ? "handler done, end marked" : "handler done");
    };
    main->Timer1->SetInterval(100);
    vcl::Application->Run();
    // The probe comes last: the form is freed only after the handler has returned, not when Close
    // is called or when the nested loop sees the end.
    EXPECT_EQ(log, (std::vector<std::string>{"closed", "handler done, end marked", "~Probe"}));
    EXPECT_GE(desktop.Now(), 1400u);
    EXPECT_EQ(vcl::Application->ComponentCount(), 0);
    EXPECT_EQ(vcl::Application->MainForm(), nullptr);
}

TEST_F(ApplicationTest, RunShowsTheMainFormOnceAtTheStart) {
    TRunForm* main = nullptr;
    vcl::Application->CreateForm(main);
    int shows = 0;
    // Set after the form was created, so the count covers the shows that Run brings about.
    main->OnShow = [&](vcl::TObject*) { ++shows; };
    main->Timer1->OnTimer = [&](vcl::TObject*) {
        log.push_back(plat::IsWindowVisible(main->Handle()) ? "visible" : "hidden");
        // Run returns only once the main form is closed, so the handler has to end it.
        main->Close();
    };
    main->Timer1->SetInterval(100);
    vcl::Application->Run();
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"visible", "~Probe"}));
}

struct StartCase {
    const char* name;
    int command;
    vcl::TWindowState state;
    // The style bit expected for the state, or 0 where neither the minimize nor the maximize bit
    // may be set.
    std::uint32_t styleBit;
    friend void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }
};

class StartUpShow : public ApplicationTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartUpShow, TheStartUpShowCommandGivesTheMainFormItsStateForEveryShow) {
    const StartCase& c = GetParam();
    desktop.SetStartupShowCommand(c.command);
    TRunForm* main = nullptr;
    vcl::Application->CreateForm(main);
    std::vector<std::uint32_t> styles;
    main->Timer1->OnTimer = [&](vcl::TObject*) {
        // Masking with both bits ignores the rest of the style but still catches the wrong one of
        // the two.
        styles.push_back(desktop.Style(main->Handle()) & (plat::kWsMinimize | plat::kWsMaximize));
        main->SetVisible(false);
        main->SetVisible(true);  // a later show keeps the state
        styles.push_back(desktop.Style(main->Handle()) & (plat::kWsMinimize | plat::kWsMaximize));
        EXPECT_EQ(main->WindowState(), c.state);
        main->Close();
    };
    main->Timer1->SetInterval(100);
    vcl::Application->Run();
    // Two equal readings, before and after the hide and show. For ShowMinimized both are the
    // minimize bit, so the start-up command is not used up by the first show.
    EXPECT_EQ(styles, (std::vector<std::uint32_t>{c.styleBit, c.styleBit}));
}

// ShowMinNoActive differs from ShowMinimized only in activation, so both expect the same state and
// bit.
INSTANTIATE_TEST_SUITE_P(Commands, StartUpShow,
                         ::testing::Values(StartCase{"ShowNormal", plat::kSwShowNormal, vcl::wsNormal, 0},
                                           StartCase{"ShowMinimized", plat::kSwShowMinimized, vcl::wsMinimized,
                                                     plat::kWsMinimize},
                                           StartCase{"ShowMinNoActive", plat::kSwShowMinNoActive, vcl::wsMinimized,
                                                     plat::kWsMinimize},
                                           StartCase{"ShowMaximized", plat::kSwShowMaximized, vcl::wsMaximized,
                                                     plat::kWsMaximize}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApplicationTest, ProcessMessagesHandlesWhatWaitsAndNeverWaits) {
    int handled = 0;
    // Declared before the window is made because the procedure captures it by reference and passes
    // it on to the default handling.
    plat::Hwnd window{};
    window = vcl::AllocateHWnd([&](plat::Msg msg, plat::WParam w, plat::LParam l) -> plat::LResult {
        if (msg == plat::kWmUser) ++handled;
        return plat::DefWindowProcA(window, msg, w, l);
    });
    vcl::TTimer timer(nullptr);
    int ticks = 0;
    timer.OnTimer = [&](vcl::TObject*) { ++ticks; };
    // The simulated clock moves while the loop waits. Since ProcessMessages does not wait, the 100
    // milliseconds never pass and the timer stays silent.
    timer.SetInterval(100);
    plat::PostMessageA(window, plat::kWmUser, 0, 0);
    plat::PostMessageA(window, plat::kWmUser, 0, 0);
    const std::uint32_t before = desktop.Now();
    vcl::Application->ProcessMessages();
    // Both posted messages are handled in one call, so it empties the queue and does not stop
    // after the first.
    EXPECT_EQ(handled, 2);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(desktop.Now(), before);
    vcl::Application->ProcessMessages();  // an empty queue: returns at once
    EXPECT_EQ(desktop.Now(), before);
    vcl::DeallocateHWnd(window);
}

TEST_F(ApplicationTest, AQuitTakenByProcessMessagesOnlyMarksTheEnd) {
    int handled = 0;
    plat::Hwnd window{};
    window = vcl::AllocateHWnd([&](plat::Msg msg, plat::WParam w, plat::LParam l) -> plat::LResult {
        if (msg == plat::kWmUser) ++handled;
        return plat::DefWindowProcA(window, msg, w, l);
    });
    // The end is requested before the message is posted, yet the message must still be handled:
    // the quit sets Terminated and does not cut the processing short.
    vcl::Application->Terminate();
    plat::PostMessageA(window, plat::kWmUser, 0, 0);
    vcl::Application->ProcessMessages();
    EXPECT_TRUE(vcl::Application->Terminated());
    EXPECT_EQ(handled, 1);
    vcl::DeallocateHWnd(window);
}

// A change watch wakes the loop as a message does; its handler runs in the
// loop, and a failing handler is shown like a failing message handler.
TEST_F(ApplicationTest, TheLoopRunsAWatchsHandlerWhenItsFolderChanges) {
    TRunForm* main = nullptr;
    vcl::Application->CreateForm(main);
    const std::string folder = desktop.ProgramFolder();
    vcl::TOwnedChangeWatch watch(plat::FindFirstChangeNotificationUtf8(folder, plat::kFileNotifyChangeFileName));
    ASSERT_TRUE(watch);
    std::vector<std::uint32_t> changes;
    vcl::Application->AddChangeWatch(watch.Get(), [&] {
        changes.push_back(desktop.Now());
        // A change handle stays signalled until the next change is asked for. This comes before
        // the throw, so the failing second call also leaves the watch waiting for a new change and
        // does not wake the loop again at once.
        plat::FindNextChangeNotification(watch.Get());
        if (changes.size() == 2) throw vcl::Exception("the second change failed");
    });
    const std::uint32_t start = desktop.Now();
    // The timeline, counted from the start: changes at 250 and 600, the watch removed at 700, an
    // unheard change at 900, and the form closed at 1000.
    desktop.At(start + 250, [&] { desktop.WriteFile(folder + "\\a.txt", "a"); });
    desktop.At(start + 600, [&] { desktop.WriteFile(folder + "\\b.txt", "b"); });
    main->Ticker->OnTimer = [&](vcl::TObject*) {
        main->Ticker->SetInterval(0);
        vcl::Application->RemoveChangeWatch(watch.Get());
    };
    main->Ticker->SetInterval(700);
    desktop.At(start + 900, [&] { desktop.WriteFile(folder + "\\c.txt", "c"); });
    main->Timer1->OnTimer = [&](vcl::TObject*) { main->Close(); };
    main->Timer1->SetInterval(1000);
    const std::uint64_t waitsBefore = vcl::Application->LoopWaits();
    vcl::Application->Run();

    EXPECT_EQ(changes, (std::vector<std::uint32_t>{start + 250, start + 600})) << "at once, and not once removed";
    ASSERT_EQ(desktop.MessageBoxes().size(), 1u);
    // The handler's text has no full stop; the application adds one when it shows the message. The
    // loop then goes on, since the later timers still run.
    EXPECT_EQ(desktop.MessageBoxes()[0].textUtf8, "the second change failed.");
    // A lower bound, because the timers wake the loop as well as the two changes.
    EXPECT_GE(vcl::Application->LoopWaits() - waitsBefore, 3u);
}

TEST_F(ApplicationTest, TheTitleIsTheApplicationWindowsCaption) {
    vcl::Application->SetTitle("Vennik");
    EXPECT_EQ(desktop.CaptionUtf8(vcl::Application->Handle()), "Vennik");
    // A second title replaces the first, and text outside ASCII must come back unchanged as UTF-8.
    vcl::Application->SetTitle("別名");
    EXPECT_EQ(desktop.CaptionUtf8(vcl::Application->Handle()), "別名");
}

TEST_F(ApplicationTest, HooksHearTheApplicationWindowInTurnUntilOneHandlesTheMessage) {
    const plat::Msg broadcast = plat::RegisterWindowMessageA("VennikHookTest");
    std::vector<std::string> heard;
    // Only the addresses of these variables matter: each one is the key under which a hook is
    // added, replaced or removed.
    int keyA = 0, keyB = 0, keyC = 0;
    const auto hook = [&](const char* name, bool handles) {
        // The name and the flag are copied into the hook, since the parameters are gone when it is
        // called. Only the shared list is held by reference.
        return [&heard, name, handles, broadcast](vcl::TMessage& m) {
            if (m.Msg != broadcast) return false;
            heard.push_back(name);
            // The result set by the handling hook is what SendMessage returns, hence the 42 below.
            if (handles) m.Result = 42;
            return handles;
        };
    };
    vcl::Application->HookMainWindow(&keyA, hook("a", false));
    vcl::Application->HookMainWindow(&keyB, hook("b", true));
    vcl::Application->HookMainWindow(&keyC, hook("c", false));
    const plat::Hwnd window = vcl::Application->Handle();
    EXPECT_EQ(plat::SendMessageA(window, broadcast, 0, 0), 42);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"})) << "a later hook heard a handled message";

    // A hook that unhooks a later one: that one is not asked for this message.
    heard.clear();
    // Hooking again under the same key replaces the first function and keeps its place ahead of
    // the second hook. Otherwise "a" would be heard again, or "b" would handle the message before
    // being removed.
    vcl::Application->HookMainWindow(&keyA, [&](vcl::TMessage& m) {
        if (m.Msg == broadcast) vcl::Application->UnhookMainWindow(&keyB);
        return false;
    });
    // With the handling hook gone, the third one hears the message but declines it, so the
    // window's own answer of 0 comes back.
    EXPECT_EQ(plat::SendMessageA(window, broadcast, 0, 0), 0);
    EXPECT_EQ(heard, (std::vector<std::string>{"c"}));

    // Unhooked, nothing of theirs runs; the window answers as it always has.
    heard.clear();
    // The second hook was already removed above. These two refer to variables of this test, so
    // they must go before it returns.
    vcl::Application->UnhookMainWindow(&keyA);
    vcl::Application->UnhookMainWindow(&keyC);
    EXPECT_EQ(plat::SendMessageA(window, broadcast, 0, 0), 0);
    EXPECT_TRUE(heard.empty());
}

TEST_F(ApplicationTest, ScreenSizeIsReadAnewAtEachUse) {
    desktop.SetScreenSize(800, 600);
    EXPECT_EQ(vcl::Screen->Width(), 800);
    EXPECT_EQ(vcl::Screen->Height(), 600);
    // The same screen object is asked again after the change, so a size stored at the first use
    // would fail here.
    desktop.SetScreenSize(1280, 1024);
    EXPECT_EQ(vcl::Screen->Width(), 1280);
    EXPECT_EQ(vcl::Screen->Height(), 1024);
}

}  // namespace
