// The shell: notification icons, app bars and the taskbar; other programs'
// message boxes and the press that answers them.
#include "tests/unit/sim/SimFixture.h"

#include <cstring>

using namespace plat;
using simtest::SimTest;

namespace {

// Checks the simulated shell: notification icons, app bars and the taskbar, message boxes, opened
// files and clicked buttons. The tests call the plat functions as our program would, while desk
// plays the user and the other programs, injects failures and keeps the logs that are checked
// afterwards. Record builds an icon record with every field filled, which tests then vary. Posted
// messages wait for a Pump, sent ones do not, and several checks depend on that difference.
class Shell : public SimTest {
protected:
    NotifyIconRecord Record(Hwnd h, std::uint32_t uid, std::uint32_t flags, const char* tip = "") {
        NotifyIconRecord r;
        r.cbSize = 88;
        r.hWnd = h;
        r.uID = uid;
        r.uFlags = flags;
        // The callback and the icon are filled in whatever the flags say, so a test can show that
        // a field without its flag is ignored.
        r.uCallbackMessage = 0x466;
        r.hIcon = Hicon{77};
        // Copies at most one character less than the array holds, so a long tip is cut and the
        // last byte is not written.
        std::strncpy(r.szTip, tip, sizeof r.szTip - 1);
        return r;
    }
};

struct IconStep {
    std::uint32_t operation;
    std::uint32_t uid;
    bool expected;
};

TEST_F(Shell, IconsAreKeyedByWindowAndId) {
    Hwnd h = Make();
    Hwnd other = Make();
    // The order matters, since each answer depends on the icons left by the steps before. At the
    // end window h keeps just the icon with id 2.
    const IconStep steps[] = {
        {kNimModify, 1, false},  // nothing to modify yet
        {kNimDelete, 1, false},  {kNimAdd, 1, true},     {kNimAdd, 1, false},  // an existing key
        {kNimAdd, 2, true},      {kNimModify, 1, true},  {kNimDelete, 1, true}, {kNimDelete, 1, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(::testing::Message() << "operation " << step.operation << " uid " << step.uid);
        auto r = Record(h, step.uid, kNifMessage | kNifIcon | kNifTip, "tip");
        EXPECT_EQ(Shell_NotifyIconA(step.operation, &r), step.expected);
    }
    auto r = Record(other, 2, kNifMessage);
    EXPECT_TRUE(Shell_NotifyIconA(kNimAdd, &r));  // same id, other window: another icon
    ASSERT_EQ(desk.TrayIcons().size(), 2u);
    // Calls that returned false are logged too: eight steps and the add for the other window make
    // nine.
    EXPECT_EQ(desk.TrayCalls().size(), 9u);
    EXPECT_FALSE(Shell_NotifyIconA(kNimAdd, nullptr));
}

TEST_F(Shell, ModifyHonoursTheFlagsAndKeepsTheRecord) {
    Hwnd h = Make();
    auto r = Record(h, 1, kNifMessage | kNifIcon | kNifTip, "Vennik");
    ASSERT_TRUE(Shell_NotifyIconA(kNimAdd, &r));
    auto changed = Record(h, 1, kNifTip, "changed");
    // The icon and callback are changed in the record but not named in its flags, so the modify
    // must leave both as they were.
    changed.hIcon = Hicon{99};
    changed.uCallbackMessage = 0x999;
    ASSERT_TRUE(Shell_NotifyIconA(kNimModify, &changed));
    const auto icon = desk.TrayIcons().at(0);
    EXPECT_EQ(icon.tipAnsi, "changed");
    EXPECT_EQ(icon.icon, Hicon{77});          // NIF_ICON was not given
    EXPECT_EQ(icon.callbackMessage, 0x466u);  // nor NIF_MESSAGE
    EXPECT_EQ(icon.lastRecord.cbSize, 88u);
    // The last record is kept as it was passed, while the icon's own fields merge what the calls
    // named in their flags.
    EXPECT_EQ(icon.lastRecord.uFlags, kNifTip);

    desk.RefuseTrayIcons(1);
    // The single refusal is spent here, so the same call succeeds on the next line.
    EXPECT_FALSE(Shell_NotifyIconA(kNimModify, &r));
    EXPECT_TRUE(Shell_NotifyIconA(kNimModify, &r));
}

TEST_F(Shell, RefusedIconsAreTheNextNAddsAndModifiesNotDeletes) {
    const Hwnd h = Make();
    NotifyIconRecord r = Record(h, 1, kNifMessage | kNifIcon);
    desk.RefuseTrayIcons(2);
    EXPECT_FALSE(Shell_NotifyIconA(kNimAdd, &r));
    EXPECT_FALSE(Shell_NotifyIconA(kNimDelete, &r)) << "no icon to delete, and no refusal spent";
    EXPECT_FALSE(Shell_NotifyIconA(kNimAdd, &r)) << "the second";
    EXPECT_TRUE(desk.TrayIcons().empty());
    EXPECT_TRUE(Shell_NotifyIconA(kNimAdd, &r)) << "the third is taken";
    EXPECT_EQ(desk.TrayIcons().size(), 1u);
    // The delete passes without using up the refusal, which is still there for the add that
    // follows.
    desk.RefuseTrayIcons(1);
    EXPECT_TRUE(Shell_NotifyIconA(kNimDelete, &r)) << "a delete is never refused";
    EXPECT_FALSE(Shell_NotifyIconA(kNimAdd, &r));
}

TEST_F(Shell, PressingTheIconPostsItsCallback) {
    Hwnd h = Make();
    auto r = Record(h, 5, kNifMessage);
    ASSERT_TRUE(Shell_NotifyIconA(kNimAdd, &r));
    // Returns true because an icon with id 5 exists and has a callback; true does not mean that
    // the window has already heard of it.
    ASSERT_TRUE(desk.PressTrayIcon(5, kWmRButtonDown));
    EXPECT_EQ(Count(h, 0x466), 0);  // posted: it waits for our program to pump
    desk.Pump();
    EXPECT_EQ(Count(h, 0x466), 1);
    ASSERT_FALSE(simtest::g_received.empty());
    const auto& got = simtest::g_received.back();
    EXPECT_EQ(got.message, 0x466u);
    // The callback carries the icon's id in wParam and the mouse message in lParam, which lets one
    // callback message serve several icons.
    EXPECT_EQ(got.wParam, 5u);
    EXPECT_EQ(got.lParam, static_cast<LParam>(kWmRButtonDown));
    EXPECT_FALSE(desk.PressTrayIcon(6, kWmRButtonDown));
    // Record still fills in 0x466 here. The press fails because kNifMessage is missing from the
    // flags, not because the number is.
    auto noCallback = Record(h, 6, kNifTip);
    ASSERT_TRUE(Shell_NotifyIconA(kNimAdd, &noCallback));
    EXPECT_FALSE(desk.PressTrayIcon(6, kWmRButtonDown));
}

TEST_F(Shell, AppBarsRegisterOnceAndHearNotifications) {
    Hwnd bar = Make();
    AppBarRecord r;
    r.cbSize = 36;
    r.hWnd = bar;
    r.uCallbackMessage = 0x470;
    EXPECT_EQ(SHAppBarMessage(kAbmNew, &r), 1u);
    // A second registration answers 0 and adds no second entry, so the list below holds the bar
    // once.
    EXPECT_EQ(SHAppBarMessage(kAbmNew, &r), 0u);
    EXPECT_EQ(desk.AppBars(), (std::vector<sim::AppBar>{{bar, 0x470}}));

    desk.NotifyAppBars(kAbnPosChanged);
    // There is no Pump before this check: the notification has already reached the window when
    // NotifyAppBars returns.
    ASSERT_FALSE(simtest::g_received.empty());
    EXPECT_EQ(simtest::g_received.back().message, 0x470u);
    EXPECT_EQ(simtest::g_received.back().wParam, kAbnPosChanged);

    desk.SetTaskbar({-2, 738, 1026, 770}, kAbsAutoHide | kAbsAlwaysOnTop);
    AppBarRecord pos;
    pos.cbSize = 36;
    pos.hWnd = FindWindowA("Shell_TrayWnd", nullptr);
    EXPECT_EQ(SHAppBarMessage(kAbmGetTaskbarPos, &pos), 1u);
    EXPECT_EQ(pos.rc, (Rect{-2, 738, 1026, 770}));
    // The two state flags together: 1 for auto-hide plus 2 for always on top.
    EXPECT_EQ(SHAppBarMessage(kAbmGetState, &pos), 3u);

    EXPECT_EQ(SHAppBarMessage(kAbmRemove, &r), 1u);
    // Removing a bar that is no longer registered answers 1 as well, so the result does not tell
    // whether it was there.
    EXPECT_EQ(SHAppBarMessage(kAbmRemove, &r), 1u);
    EXPECT_TRUE(desk.AppBars().empty());
    simtest::g_received.clear();
    desk.NotifyAppBars(kAbnStateChange);
    EXPECT_TRUE(simtest::g_received.empty());

    // Without a taskbar its window cannot be found and both queries answer 0. For the state, that
    // looks the same as a taskbar with neither flag set.
    desk.RemoveTaskbar();
    EXPECT_EQ(FindWindowA("Shell_TrayWnd", nullptr), kNoWindow);
    pos.rc = {};
    EXPECT_EQ(SHAppBarMessage(kAbmGetTaskbarPos, &pos), 0u);
    EXPECT_EQ(SHAppBarMessage(kAbmGetState, &pos), 0u);
    // Calls that answered 0 count as well: two new, two remove, two position and two state calls.
    EXPECT_EQ(desk.AppBarCalls().size(), 8u);
}

TEST_F(Shell, AppBarCallsRecordWhetherTheWindowWasLive) {
    Hwnd bar = Make();
    AppBarRecord r;
    r.cbSize = 36;
    r.hWnd = bar;
    r.uCallbackMessage = 0x470;
    EXPECT_EQ(SHAppBarMessage(kAbmNew, &r), 1u);
    EXPECT_EQ(SHAppBarMessage(kAbmNew, &r), 0u);  // a second registration of the same window
    // The window goes before its bar is removed. The remove still answers 1, so the windowLive
    // field of the log is what reveals the wrong order.
    ASSERT_TRUE(DestroyWindow(bar));
    EXPECT_EQ(SHAppBarMessage(kAbmRemove, &r), 1u);  // too late: the window is gone
    // The state query works without a record; having no window, it is logged as not live.
    EXPECT_EQ(SHAppBarMessage(kAbmGetState, nullptr), kAbsAlwaysOnTop);
    std::vector<std::pair<std::uint32_t, bool>> seen;
    for (const auto& call : desk.AppBarCalls()) seen.push_back({call.message, call.windowLive});
    EXPECT_EQ(seen, (std::vector<std::pair<std::uint32_t, bool>>{
                        {kAbmNew, true}, {kAbmNew, true}, {kAbmRemove, false}, {kAbmGetState, false}}));
}

struct BoxCase {
    const char* name;
    std::uint32_t type;
    // captions and results run in parallel: pressing the button at index i must give results[i].
    std::vector<std::string> captions;
    std::vector<int> results;
};

class MessageBoxes : public SimTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(MessageBoxes, ButtonsAreCaptionedAsJapaneseWindowsAndPressingAnswers) {
    const auto& c = GetParam();
    for (std::size_t i = 0; i < c.captions.size(); ++i) {
        // Pressing a button closes the box, so each button gets a desktop and a box of its own.
        // The plat calls below act on this desktop, although the fixture's desk exists too.
        sim::Desktop fresh;
        sim::ProgramId app = fresh.AddProgram("app");
        auto box = fresh.ShowMessageBox(app, "確認", "よろしいですか", c.type);
        ASSERT_EQ(box.buttons.size(), c.captions.size());
        EXPECT_EQ(GetForegroundWindow(), box.dialog);
        EXPECT_EQ(fresh.CaptionUtf8(box.buttons[i]), c.captions[i]);
        // Searching after the previous button must find the next one, so the child order has to
        // match the order of box.buttons. The first search starts from no window.
        EXPECT_EQ(FindWindowExA(box.dialog, i ? box.buttons[i - 1] : kNoWindow, "Button", nullptr), box.buttons[i]);
        // The press as the watcher sends it.
        fresh.ClearMessageLog();
        // Posted, so it waits in the queue, while the two sends take effect at once; the result is
        // checked before any Pump.
        PostMessageA(box.buttons[i], kWmCommand, 0, 0);
        SendMessageA(box.buttons[i], kWmLButtonDown, 0, 0);
        SendMessageA(box.buttons[i], kWmLButtonUp, 0, 0);
        EXPECT_EQ(fresh.DialogResult(box.dialog), c.results[i]);
        EXPECT_FALSE(IsWindowVisible(box.dialog));
        // The answered box is hidden but its windows still exist, so a second press is delivered.
        // The box is gone after the Pump.
        SendMessageA(box.buttons[i], kWmLButtonDown, 0, 0);
        SendMessageA(box.buttons[i], kWmLButtonUp, 0, 0);
        fresh.Pump();
        EXPECT_FALSE(IsWindow(box.dialog));
        std::vector<std::pair<Msg, bool>> toButton;
        for (const auto& m : fresh.MessagesTo(box.buttons[i])) {
            // The destroy messages come from the box closing, not from the press, and are left out
            // of the comparison.
            if (m.message != kWmDestroy && m.message != kWmNcDestroy) toButton.push_back({m.message, m.posted});
        }
        // The command was posted first but arrives last: both sent pairs go straight through, and
        // the queue is read at the Pump.
        std::vector<std::pair<Msg, bool>> expected{{kWmLButtonDown, false}, {kWmLButtonUp, false},
                                                   {kWmLButtonDown, false}, {kWmLButtonUp, false},
                                                   {kWmCommand, true}};
        EXPECT_EQ(toButton, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Types, MessageBoxes,
    ::testing::Values(BoxCase{"Ok", kMbOk, {"OK"}, {kIdOk}},
                      BoxCase{"OkCancel", kMbOkCancel, {"OK", "キャンセル"}, {kIdOk, kIdCancel}},
                      BoxCase{"YesNo", kMbYesNo, {"はい(&Y)", "いいえ(&N)"}, {kIdYes, kIdNo}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Shell, OurMessageBoxesAndLogOffsAreLoggedAndAnswered) {
    // With no handler set the simulator answers by itself: OK here, and Yes for the Yes/No box on
    // the next line.
    EXPECT_EQ(MessageBoxUtf8(kNoWindow, "テキスト", "Vennik", kMbOk | kMbIconStop), kIdOk);
    EXPECT_EQ(MessageBoxUtf8(kNoWindow, "t", "c", kMbYesNo), kIdYes);
    // From here the handler's answer replaces the built-in one; the call is logged all the same.
    desk.SetMessageBoxHandler([](const sim::MessageBoxCall&) { return kIdNo; });
    EXPECT_EQ(MessageBoxUtf8(kNoWindow, "t", "c", kMbYesNo), kIdNo);
    ASSERT_EQ(desk.MessageBoxes().size(), 3u);
    EXPECT_EQ(desk.MessageBoxes()[0].captionUtf8, "Vennik");
    EXPECT_EQ(desk.MessageBoxes()[0].textUtf8, "テキスト");
    EXPECT_EQ(desk.MessageBoxes()[0].flags, kMbOk | kMbIconStop);
    // The request to log off is recorded and answered with true, and the test simply goes on.
    EXPECT_TRUE(ExitWindowsEx(kEwxLogoff, 0));
    ASSERT_EQ(desk.ExitRequests().size(), 1u);
    EXPECT_EQ(desk.ExitRequests()[0].flags, kEwxLogoff);

    Point p;
    desk.SetCursorPos({300, 400});
    ASSERT_TRUE(GetCursorPos(&p));
    EXPECT_EQ(p.x, 300);
    EXPECT_EQ(p.y, 400);
    desk.FailGetCursorPos(true);
    EXPECT_FALSE(GetCursorPos(&p));
}

// Opening a file as Explorer does: by its kind's program, a missing file, no
// program for the kind, and every open failing while a test says so.
TEST_F(Shell, OpensFollowTheAssociationsAndAnInjectedFailureAnswersEveryOpen) {
    desk.WriteFile("C:\\F\\a.log", "a");
    desk.WriteFile("C:\\F\\b.INI", "b");
    desk.WriteFile("C:\\F.d\\plain", "c");
    desk.WriteFile("C:\\F\\c.xyz", "d");
    // As with ShellExecute, a result above 32 means success and smaller values are error codes.
    EXPECT_GT(ShellOpenFileUtf8("C:\\F\\a.log"), 32) << ".log opens in Notepad by default";
    EXPECT_GT(ShellOpenFileUtf8("C:\\F\\b.INI"), 32) << "an extension is found without case";
    EXPECT_EQ(ShellOpenFileUtf8("C:\\F.d\\plain"), kSeErrNoAssoc) << "a dot in a folder's name is no extension";
    EXPECT_EQ(ShellOpenFileUtf8("C:\\F\\c.xyz"), kSeErrNoAssoc);
    EXPECT_EQ(ShellOpenFileUtf8("C:\\F\\none.log"), kSeErrFileNotFound);
    // Registered in upper case and found for c.xyz, so the case of an extension is ignored on this
    // side too.
    desk.SetShellAssociation(".XYZ", "viewer");
    desk.SetShellAssociation(".log", "");
    EXPECT_GT(ShellOpenFileUtf8("C:\\F\\c.xyz"), 32);
    EXPECT_EQ(ShellOpenFileUtf8("C:\\F\\a.log"), kSeErrNoAssoc) << "removed";
    EXPECT_GT(ShellOpenInNotepadUtf8("C:\\F\\a.log"), 32) << "Notepad opens whatever is associated";
    EXPECT_GT(ShellOpenInNotepadUtf8("C:\\F\\new.txt"), 32) << "and offers to make a missing file";
    EXPECT_EQ(ShellOpenInNotepadUtf8("C:\\F\\a\"b.log"), kSeErrFileNotFound) << "a quote cannot be passed quoted";
    // 32 is the largest value that still counts as a failure, so it tests the edge of the rule.
    desk.FailShellOpens(32);
    EXPECT_EQ(ShellOpenFileUtf8("C:\\F\\c.xyz"), 32);
    EXPECT_EQ(ShellOpenInNotepadUtf8("C:\\F\\a.log"), 32);
    EXPECT_EQ(ShellOpenFileUtf8("C:\\F\\c.xyz"), 32) << "every open while set";
    desk.FailShellOpens(0);
    EXPECT_GT(ShellOpenFileUtf8("C:\\F\\c.xyz"), 32);

    const auto& opens = desk.ShellOpens();
    ASSERT_EQ(opens.size(), 13u) << "the refused quoted path is no open";
    // Positions count the opens above from 0, failed ones included: 5 is c.xyz once it has a
    // viewer, 7 the first Notepad open, 10 the Notepad open that failed with 32.
    const struct {
        std::size_t at;
        bool inNotepad;
        const char* program;
    } expected[] = {{0, false, "notepad"}, {2, false, ""}, {5, false, "viewer"}, {7, true, "notepad"},
                    {10, true, ""},       {12, false, "viewer"}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.at);
        EXPECT_EQ(opens[e.at].inNotepad, e.inNotepad);
        EXPECT_EQ(opens[e.at].program, e.program);
        EXPECT_EQ(opens[e.at].time, desk.Now());
    }
    EXPECT_EQ(opens[2].pathUtf8, "C:\\F.d\\plain");
    EXPECT_EQ(opens[10].result, 32);
}

TEST_F(Shell, TheStartupShowCommandAndTheProgramFileAreWhatTheTestSet) {
    EXPECT_EQ(GetStartupShowCommand(), kSwShowNormal);
    desk.SetStartupShowCommand(kSwShowMinNoActive);
    EXPECT_EQ(GetStartupShowCommand(), kSwShowMinNoActive);
    EXPECT_EQ(GetProgramFile(), desk.ProgramFolder() + "\\Vennik.exe");
    // Changing the program's file must show in both ways of asking: by process id and through
    // GetProgramFile.
    desk.SetProgramFile(sim::kOurProgram, "D:\\Elsewhere\\V.exe");
    std::string path;
    ASSERT_TRUE(GetProcessImagePath(GetCurrentProcessId(), &path));
    EXPECT_EQ(path, "D:\\Elsewhere\\V.exe");
    EXPECT_EQ(GetProgramFile(), path) << "the same file both ways";
}

TEST_F(Shell, AClickOnAButtonIsItsProgramsDownAndUpAtItsCentre) {
    const sim::Dialog dialog = desk.ShowDialog(desk.AddProgram("Setup"), {.buttons = {sim::DialogButton("OK")}});
    ASSERT_EQ(dialog.buttons.size(), 1u);
    // Read before the click, because the click answers the dialog and the button may then be gone.
    const Rect r = desk.WindowRect(dialog.buttons[0]);
    // Empties the log, so that the first two entries for the button are the click itself.
    desk.ClearMessageLog();
    EXPECT_TRUE(desk.ClickButton(dialog.buttons[0]));
    EXPECT_TRUE(desk.OutgoingMessages().empty()) << "the user's click is not our program's";
    desk.Pump();
    const auto to = desk.MessagesTo(dialog.buttons[0]);
    ASSERT_GE(to.size(), 2u);
    // The position is relative to the button's own corner, not the screen: a button 75 wide and 23
    // high gives (37, 11).
    const LParam centre = MakeLParam((r.right - r.left) / 2, (r.bottom - r.top) / 2);
    EXPECT_EQ(to[0].message, kWmLButtonDown);
    EXPECT_EQ(to[0].lParam, centre);
    EXPECT_TRUE(to[0].posted);
    EXPECT_EQ(to[1].message, kWmLButtonUp);
    EXPECT_EQ(to[1].lParam, centre);
    EXPECT_EQ(desk.DialogResult(dialog.dialog), kIdOk) << "the built-in button answers its dialog";
    // The answered dialog may already have closed itself, so either a successful Destroy or a
    // window that is gone will do.
    ASSERT_TRUE(desk.Destroy(dialog.dialog) || !IsWindow(dialog.dialog));
    EXPECT_FALSE(desk.ClickButton(dialog.buttons[0])) << "a button that is gone";
}

}  // namespace
