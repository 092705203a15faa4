// The window rules other layers rely on: z-order enumeration, destruction,
// activation and the create messages.
#include "tests/unit/sim/SimFixture.h"

#include <algorithm>
#include <string>

using namespace plat;
using simtest::SimTest;

namespace {

// Checks the simulated desktop's window rules by making the same calls a program would make and
// comparing what they return with what the desktop itself reports. The tests create windows either
// for our own program or, through an added program and a window spec, for another one, since
// ownership decides what may be destroyed and what is logged. Message order is checked through two
// globals: g_received holds what the windows got, and g_react lets a test answer messages itself.
// Both must be set or cleared before the step under test.
class Windows : public SimTest {};

// The dialog gets a button, a static and a second button, so a search by class has something to
// step over. Each search resumes after the child passed as the second argument, and kNoWindow
// there starts from the top.
TEST_F(Windows, FindWindowExEnumeratesChildrenInZOrderByClass) {
    sim::ProgramId other = desk.AddProgram("other");
    sim::WindowSpec spec;
    spec.className = "#32770";
    spec.captionUtf8 = "dialog";
    spec.style = kWsPopup | kWsVisible;
    Hwnd dialog = desk.CreateWindowFor(other, spec);
    Hwnd first = desk.CreateButton(other, dialog, "first", 10);
    sim::WindowSpec text;
    text.className = "Static";
    text.style = kWsChild | kWsVisible;
    text.parentOrOwner = dialog;
    desk.CreateWindowFor(other, text);
    Hwnd second = desk.CreateButton(other, dialog, "second", 11);

    // Children come in creation order; a non-matching class between them is skipped.
    EXPECT_EQ(FindWindowExA(dialog, kNoWindow, "Button", nullptr), first);
    // The lower-case name checks that class names match without regard to case.
    EXPECT_EQ(FindWindowExA(dialog, first, "button", nullptr), second);
    EXPECT_EQ(FindWindowExA(dialog, second, "Button", nullptr), kNoWindow);
    // Raising a child changes the order.
    ASSERT_TRUE(SetWindowPos(second, kHwndTop, 0, 0, 0, 0, kSwpNoMove | kSwpNoSize | kSwpNoActivate));
    // The order is now second, first, static, so the same walk gives the two buttons the other way
    // round.
    EXPECT_EQ(FindWindowExA(dialog, kNoWindow, "Button", nullptr), second);
    EXPECT_EQ(FindWindowExA(dialog, second, "Button", nullptr), first);
    // A previous child that is not a child of this parent finds nothing.
    EXPECT_EQ(FindWindowExA(dialog, dialog, "Button", nullptr), kNoWindow);
    // Parent 0: the top-level windows, here the newest first.
    EXPECT_EQ(FindWindowExA(kNoWindow, kNoWindow, "#32770", nullptr), dialog);
    EXPECT_EQ(FindWindowA("Shell_TrayWnd", nullptr), desk.Taskbar());
}

TEST_F(Windows, TopMostWindowsStayAboveNormalOnes) {
    Hwnd normal = Make(kWsPopup | kWsVisible);
    Hwnd top = Make(kWsPopup | kWsVisible, kNoWindow, {0, 0, 10, 10}, kWsExTopMost);
    Hwnd later = Make(kWsPopup | kWsVisible);
    auto order = desk.TopLevelWindows();
    // The position counts from the front, so a smaller number means nearer the top. The lambda
    // holds order by reference and therefore searches the new list after each reassignment below.
    // A handle that is not in the list gets the list's size.
    auto pos = [&](Hwnd h) { return std::find(order.begin(), order.end(), h) - order.begin(); };
    // The window made last still goes below the topmost one, but above the older normal one.
    EXPECT_LT(pos(top), pos(later));
    EXPECT_LT(pos(later), pos(normal));

    ASSERT_TRUE(SetWindowPos(normal, kHwndTopMost, 0, 0, 0, 0, kSwpNoMove | kSwpNoSize));
    order = desk.TopLevelWindows();
    EXPECT_TRUE(desk.IsTopMost(normal));
    // Becoming topmost also puts the window in front of the topmost window that was there before.
    EXPECT_EQ(order.front(), normal);

    ASSERT_TRUE(SetWindowPos(normal, kHwndNoTopMost, 0, 0, 0, 0, kSwpNoMove | kSwpNoSize));
    order = desk.TopLevelWindows();
    EXPECT_FALSE(desk.IsTopMost(normal));
    // Losing the topmost state drops the window below those that still have it.
    EXPECT_LT(pos(top), pos(normal));
    // SetWindowLongA cannot change the topmost bit.
    SetWindowLongA(normal, kGwlExStyle, static_cast<std::int32_t>(kWsExTopMost));
    EXPECT_FALSE(desk.IsTopMost(normal));
}

TEST_F(Windows, CreateMessagesCarryTheUserDataAndFailuresCleanUp) {
    int marker = 0;
    void* seen[2] = {};
    // The lambda leaves the handled flag alone and only looks at the messages. It writes to a
    // local array by reference, so it must not be called after this test ends; the second reaction
    // below replaces it.
    simtest::g_react = [&](Hwnd, Msg m, WParam, LParam l, bool*) -> LResult {
        if (m == kWmNcCreate) seen[0] = CreateMessageUserData(l);
        if (m == kWmCreate) seen[1] = CreateMessageUserData(l);
        return 0;
    };
    Hwnd h = Make(kWsPopup, kNoWindow, {0, 0, 10, 10}, 0, &marker);
    ASSERT_NE(h, kNoWindow);
    EXPECT_EQ(seen[0], &marker);
    EXPECT_EQ(seen[1], &marker);
    // This is the window's whole record, so an extra message fails the test as surely as a missing
    // one. The size and move messages come even though the window is never shown.
    std::vector<Msg> expected{kWmNcCreate, kWmCreate, kWmSize, kWmMove};
    EXPECT_EQ(ReceivedBy(h), expected);

    // WM_CREATE returning -1: no window, and it got WM_DESTROY and WM_NCDESTROY.
    simtest::g_received.clear();
    simtest::g_react = [](Hwnd, Msg m, WParam, LParam, bool* handled) -> LResult {
        *handled = m == kWmCreate;
        // The -1 counts only for WM_CREATE, the one message marked as handled.
        return -1;
    };
    // The first window is still alive, so the count is compared with its value before the attempt
    // and not with zero.
    int before = desk.Live().windows;
    EXPECT_EQ(Make(), kNoWindow);
    EXPECT_EQ(desk.Live().windows, before);
    // Entries 0 and 1 are the two create messages, which leaves 2 and 3 for the destruction.
    ASSERT_EQ(simtest::g_received.size(), 4u);
    EXPECT_EQ(simtest::g_received[2].message, kWmDestroy);
    EXPECT_EQ(simtest::g_received[3].message, kWmNcDestroy);

    EXPECT_EQ(CreateWindowUtf8(0, "NoSuchClass", "", kWsPopup, 0, 0, 1, 1, kNoWindow, nullptr), kNoWindow);
    EXPECT_EQ(Make(kWsChild, Hwnd{12345}), kNoWindow);
}

TEST_F(Windows, DestroyTakesChildrenAndOwnedWindowsAndHandlesStayInvalid) {
    Hwnd owner = Make(kWsPopup | kWsVisible);
    Hwnd child = Make(kWsChild | kWsVisible, owner);
    Hwnd grandchild = Make(kWsChild | kWsVisible, child);
    Hwnd owned = Make(kWsPopup | kWsVisible, owner);
    // The timer sits on the child, so the timer count at the end shows that timers go with a
    // window destroyed through its parent.
    ASSERT_TRUE(SetTimer(child, 1, 100));
    simtest::g_received.clear();

    ASSERT_TRUE(DestroyWindow(owner));
    for (Hwnd h : {owner, child, grandchild, owned}) EXPECT_FALSE(IsWindow(h));
    // Owned window first; then WM_DESTROY parent first, WM_NCDESTROY children first.
    std::vector<std::pair<Hwnd, Msg>> got;
    // Only the two destroy messages are kept; anything else the windows hear while going down does
    // not affect the comparison.
    for (const auto& r : simtest::g_received) {
        if (r.message == kWmDestroy || r.message == kWmNcDestroy) got.push_back({r.hwnd, r.message});
    }
    std::vector<std::pair<Hwnd, Msg>> expected{
        {owned, kWmDestroy},       {owned, kWmNcDestroy},       {owner, kWmDestroy}, {child, kWmDestroy},
        {grandchild, kWmDestroy},  {grandchild, kWmNcDestroy},  {child, kWmNcDestroy}, {owner, kWmNcDestroy}};
    EXPECT_EQ(got, expected);
    EXPECT_EQ(desk.Live().windows, 0);
    EXPECT_EQ(desk.Live().timers, 0);

    // Every call on a dead handle fails as on Windows, and new handles never reuse it.
    Rect r;
    // The buffer starts non-empty so that the check below can tell that a failing GetWindowTextA
    // still writes the terminator.
    char text[8] = "x";
    EXPECT_FALSE(DestroyWindow(owner));
    EXPECT_FALSE(ShowWindow(owner, kSwShow));
    EXPECT_FALSE(GetWindowRect(owner, &r));
    EXPECT_FALSE(PostMessageA(owner, kWmNull, 0, 0));
    EXPECT_EQ(GetWindowTextA(owner, text, 8), 0);
    EXPECT_EQ(text[0], '\0');
    EXPECT_EQ(SetTimer(owner, 1, 10), 0u);
    for (int i = 0; i < 5; ++i) EXPECT_NE(Make(), owner);
}

// DestroyWindow acts as our program and is refused, while the desktop's own Destroy acts from
// outside and succeeds on the same handle.
TEST_F(Windows, OurProgramCannotDestroyAnotherProgramsWindow) {
    sim::ProgramId other = desk.AddProgram("other");
    sim::WindowSpec spec;
    spec.className = "Other";
    Hwnd h = desk.CreateWindowFor(other, spec);
    EXPECT_FALSE(DestroyWindow(h));
    EXPECT_TRUE(IsWindow(h));
    EXPECT_TRUE(desk.Destroy(h));
    EXPECT_FALSE(IsWindow(h));
}

TEST_F(Windows, ShowingActivatesUnlessToldNotTo) {
    Hwnd a = Make();
    Hwnd b = Make();
    // ShowWindow returns whether the window was visible before, not whether the call worked, so
    // false is the right answer for a window shown for the first time.
    EXPECT_FALSE(ShowWindow(a, kSwShow));
    EXPECT_EQ(GetForegroundWindow(), a);
    EXPECT_FALSE(ShowWindow(b, kSwShowNa));
    EXPECT_EQ(GetForegroundWindow(), a);
    EXPECT_TRUE(IsWindowVisible(b));
    ASSERT_TRUE(SetWindowPos(b, kHwndTop, 0, 0, 0, 0, kSwpNoMove | kSwpNoSize | kSwpNoActivate));
    EXPECT_EQ(GetForegroundWindow(), a);
    // This is the same call without kSwpNoActivate, and that flag alone decides whether the raised
    // window takes the foreground.
    ASSERT_TRUE(SetWindowPos(b, kHwndTop, 0, 0, 0, 0, kSwpNoMove | kSwpNoSize));
    EXPECT_EQ(GetForegroundWindow(), b);
    // Activation is reported to both windows.
    EXPECT_EQ(Count(a, kWmActivate), 2);
    // The first window counts two because it was activated and then deactivated; this one has only
    // been activated so far.
    EXPECT_EQ(Count(b, kWmActivate), 1);

    // Hiding the foreground window hands the foreground on.
    EXPECT_TRUE(ShowWindow(b, kSwHide));
    EXPECT_EQ(GetForegroundWindow(), a);
    // The window is still hidden here, and being hidden does not stop it from taking the
    // foreground.
    EXPECT_TRUE(SetForegroundWindow(b));
    EXPECT_EQ(GetForegroundWindow(), b);
    EXPECT_FALSE(SetForegroundWindow(Hwnd{7}));
}

TEST_F(Windows, AMessageOnlyWindowHearsNoBroadcastAndIsNeverShownNorInFront) {
    const Hwnd front = Make();
    ShowWindow(front, kSwShow);
    // An ordinary hidden window serves as the control: it hears both broadcasts, so their absence
    // at the message-only window is not due to its being hidden.
    const Hwnd hidden = Make();
    const Hwnd only = Make(kWsPopup, kHwndMessage);
    ASSERT_NE(only, kNoWindow);
    const Msg taskbarCreated = RegisterWindowMessageA("TaskbarCreated");
    desk.BroadcastDisplayChange();
    desk.RestartShell();
    // The broadcasts are counted only after the queue has been pumped.
    desk.Pump();
    EXPECT_EQ(Count(hidden, kWmDisplayChange), 1);
    EXPECT_EQ(Count(hidden, taskbarCreated), 1);
    EXPECT_EQ(Count(only, kWmDisplayChange), 0);
    EXPECT_EQ(Count(only, taskbarCreated), 0);
    EXPECT_TRUE(PostMessageA(only, kWmUser, 0, 0));
    desk.Pump();
    EXPECT_EQ(Count(only, kWmUser), 1) << "what is posted to it comes";

    const auto& tops = desk.TopLevelWindows();
    EXPECT_EQ(std::count(tops.begin(), tops.end(), only), 0);
    EXPECT_FALSE(ShowWindow(only, kSwShow));
    // The call reports success although its show flag has no effect, so visibility has to be
    // checked separately.
    EXPECT_TRUE(SetWindowPos(only, kHwndTop, 0, 0, 0, 0, kSwpNoMove | kSwpNoSize | kSwpShowWindow));
    EXPECT_FALSE(IsWindowVisible(only));
    EXPECT_FALSE(SetForegroundWindow(only));
    EXPECT_EQ(GetForegroundWindow(), front);
    // A message-only window is found only by naming kHwndMessage as the parent, since it is not
    // among the top-level windows.
    EXPECT_EQ(FindWindowExA(kHwndMessage, kNoWindow, "SimTestWindow", nullptr), only);
    EXPECT_EQ(GetWindow(only, kGwHwndNext), kNoWindow);
    EXPECT_TRUE(DestroyWindow(only));
    // With neither class nor caption given any window would match, so finding none means the
    // message-only list is empty.
    EXPECT_EQ(FindWindowExA(kHwndMessage, kNoWindow, nullptr, nullptr), kNoWindow);
}

// A button needs a visible window that is neither a tool window nor owned. The application-window
// style gives an owned window its button back.
TEST_F(Windows, TaskbarButtonsFollowOwnerAndToolWindowRules) {
    Hwnd plain = Make(kWsPopup | kWsVisible);
    Hwnd tool = Make(kWsPopup | kWsVisible, kNoWindow, {0, 0, 1, 1}, kWsExToolWindow);
    Hwnd owned = Make(kWsPopup | kWsVisible, plain);
    Hwnd ownedApp = Make(kWsPopup | kWsVisible, plain, {0, 0, 1, 1}, kWsExAppWindow);
    Hwnd hidden = Make(kWsPopup);
    auto buttons = desk.TaskbarButtons();
    auto has = [&](Hwnd h) { return std::find(buttons.begin(), buttons.end(), h) != buttons.end(); };
    EXPECT_TRUE(has(plain));
    EXPECT_FALSE(has(tool));
    EXPECT_FALSE(has(owned));
    EXPECT_TRUE(has(ownedApp));
    EXPECT_FALSE(has(hidden));
    EXPECT_FALSE(has(desk.Taskbar()));
}

TEST_F(Windows, CaptionsAreCodePage932BytesCutToTheCapacity) {
    Hwnd h = Make();
    ASSERT_TRUE(SetWindowTextUtf8(h, "はいOK"));
    // The length counts code page bytes: two kana of two bytes each plus two letters make 6.
    EXPECT_EQ(GetWindowTextLengthA(h), 6);
    char buffer[16];
    EXPECT_EQ(GetWindowTextA(h, buffer, sizeof buffer), 6);
    EXPECT_EQ(std::string(buffer), "\x82\xCD\x82\xA2OK");
    // A capacity of 4 leaves 3 bytes and the terminator. The cut ignores character boundaries, so
    // the second kana loses its trail byte and only its lead byte stays.
    EXPECT_EQ(GetWindowTextA(h, buffer, 4), 3);
    EXPECT_EQ(std::string(buffer), "\x82\xCD\x82");
    // A character the code page lacks reads as "?", as the ANSI calls show it.
    ASSERT_TRUE(SetWindowTextUtf8(h, "a€b"));
    EXPECT_EQ(GetWindowTextA(h, buffer, sizeof buffer), 3);
    EXPECT_EQ(std::string(buffer), "a?b");
    // The character is lost when the caption is set, not when it is read: the desktop's own UTF-8
    // copy has the question mark too.
    EXPECT_EQ(desk.CaptionUtf8(h), "a?b");
}

TEST_F(Windows, ChildRectsAreRelativeToTheParent) {
    Hwnd parent = Make(kWsPopup, kNoWindow, {100, 200, 300, 400});
    Hwnd child = Make(kWsChild, parent, {10, 20, 40, 60});
    Rect r;
    ASSERT_TRUE(GetWindowRect(child, &r));
    // The parent's corner at 100, 200 is added to both corners of the child: 10+100, 20+200,
    // 40+100, 60+200.
    EXPECT_EQ(r, (Rect{110, 220, 140, 260}));
    ASSERT_TRUE(GetClientRect(child, &r));
    EXPECT_EQ(r, (Rect{0, 0, 30, 40}));
    EXPECT_EQ(GetParent(child), parent);
    Hwnd popup = Make(kWsPopup, child);
    EXPECT_EQ(GetParent(popup), parent);  // owners are top-level; a pop-up's parent is its owner
    EXPECT_EQ(GetWindowLongA(child, kGwlStyle), static_cast<std::int32_t>(kWsChild));
    // SetWindowLongA returns the value it replaces, here the style without the disabled bit.
    EXPECT_EQ(SetWindowLongA(child, kGwlStyle, static_cast<std::int32_t>(kWsChild | kWsDisabled)),
              static_cast<std::int32_t>(kWsChild));
    EXPECT_EQ(desk.Style(child), kWsChild | kWsDisabled);
}

TEST_F(Windows, StyleAndPositionWritesOfOurProgramAreLogged) {
    Hwnd h = Make(kWsPopup, kNoWindow, {10, 20, 110, 70});
    desk.SetTime(500);
    SetWindowLongA(h, kGwlExStyle, static_cast<std::int32_t>(kWsExToolWindow));
    SetWindowPos(h, kHwndTopMost, 30, 40, 50, 60, kSwpNoActivate);
    // This call and the next one fail on purpose, since failed writes must be logged as well.
    SetWindowPos(Hwnd{9}, kNoWindow, 0, 0, 0, 0, kSwpNoZOrder);
    SetWindowLongA(h, 1234, 5);  // an index the window does not have
    ASSERT_EQ(desk.WindowChanges().size(), 4u);

    const auto& style = desk.WindowChanges()[0];
    EXPECT_EQ(style.call, sim::WindowChange::Call::SetWindowLong);
    EXPECT_EQ(style.hwnd, h);
    EXPECT_EQ(style.index, kGwlExStyle);
    EXPECT_EQ(style.oldValue, 0u);
    EXPECT_EQ(style.newValue, kWsExToolWindow);
    EXPECT_TRUE(style.ok);
    EXPECT_EQ(style.time, 500u);

    const auto& pos = desk.WindowChanges()[1];
    EXPECT_EQ(pos.call, sim::WindowChange::Call::SetWindowPos);
    EXPECT_EQ(pos.insertAfter, kHwndTopMost);
    EXPECT_EQ((std::vector<int>{pos.x, pos.y, pos.cx, pos.cy}), (std::vector<int>{30, 40, 50, 60}));
    EXPECT_EQ(pos.flags, kSwpNoActivate);
    EXPECT_EQ(pos.oldRect, (Rect{10, 20, 110, 70}));
    // The call gives a width and a height, the log gives edges: 30+50 is 80 and 40+60 is 100.
    EXPECT_EQ(pos.newRect, (Rect{30, 40, 80, 100}));
    EXPECT_TRUE(pos.ok);

    EXPECT_FALSE(desk.WindowChanges()[2].ok);
    EXPECT_FALSE(desk.WindowChanges()[3].ok);
    // The write to the unknown handle 9 is left out; the failed one with the bad index still
    // belongs to this window.
    EXPECT_EQ(desk.WindowChangesOf(h).size(), 3u);
    desk.ClearWindowChanges();
    EXPECT_TRUE(desk.WindowChanges().empty());
}

TEST_F(Windows, AnotherProgramsWritesAreNotLogged) {
    sim::ProgramId other = desk.AddProgram("other");
    sim::WindowSpec spec;
    spec.className = "Other";
    spec.proc = [](Hwnd h, Msg m, WParam w, LParam l) -> LResult {
        if (m == kWmUser) {
            // These writes run inside the other program's window procedure, so they count as that
            // program's even though our SendMessageA sets them off.
            SetWindowLongA(h, kGwlStyle, static_cast<std::int32_t>(kWsPopup));
            SetWindowPos(h, kNoWindow, 5, 5, 0, 0, kSwpNoSize | kSwpNoZOrder);
            return 0;
        }
        return sim::Desktop::BuiltinProc(h, m, w, l);
    };
    Hwnd theirs = desk.CreateWindowFor(other, spec);
    ASSERT_TRUE(desk.Move(theirs, {0, 0, 10, 10}));
    SendMessageA(theirs, kWmUser, 0, 0);
    // The move kept the 10 by 10 size, which proves that the writes took effect and that the empty
    // log below does not just mean nothing happened.
    EXPECT_EQ(desk.WindowRect(theirs), (Rect{5, 5, 15, 15}));
    EXPECT_TRUE(desk.WindowChanges().empty());
}

}  // namespace
