// Windows of our own: creation, styles, visibility, lookup, captions.
#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tests/contract/ContractFixture.h"
#include "tests/contract/WhichWine.h"

namespace contract {
namespace {

using namespace plat;

using WindowContract = SeamTest;

// Pins how windows behave through their life: class registration, creation, styles, position,
// lookup, captions, focus and painting, with a short check of the system colours at the end. Tests
// make windows with MakeWindow, act on them and read the result back through another call, so a
// backend must keep its state consistent and not just report success. Where the effect is a
// message, they look at what the window procedure recorded in CreateData() and Painted(). This
// procedure must never run: any message that reaches it fails the test.
LResult IntruderProc(Hwnd hwnd, Msg msg, WParam wParam, LParam lParam) {
    ADD_FAILURE() << "a second registration of a class replaced the first (message " << msg << ")";
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

TEST_F(WindowContract, RegisteringAClassAgainSucceedsAndKeepsTheFirstProcedure) {
    // The class must be registered before this line, or this call would be the first one and would
    // install IntruderProc. Success is still expected for the repetition.
    EXPECT_TRUE(RegisterWindowClass(kTestClass, IntruderProc));
    const Hwnd w = MakeWindow();
    // Only the first procedure gives this answer, so the reply shows which one the window really
    // uses.
    EXPECT_EQ(SendMessageA(w, kWmUser + 1, 5, 0), UserAnswer(5));
}

// A procedure per class, answering its own number: more of them than a
// backend may set aside room for.
constexpr int kNumberedClasses = 12;
constexpr Msg kWhoAreYou = kWmUser + 0x300;

// The number is part of the type, so each instance is a separate function that can identify itself
// without any state. Everything else goes to the default procedure, which lets window creation
// succeed.
template <int N>
LResult NumberedProc(Hwnd hwnd, Msg msg, WParam wParam, LParam lParam) {
    return msg == kWhoAreYou ? N : DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Expands the sequence 0 to 11 into an array in which element n points to NumberedProc<n>.
template <int... N>
std::array<WndProc, sizeof...(N)> NumberedProcs(std::integer_sequence<int, N...>) {
    return {&NumberedProc<N>...};
}

TEST_F(WindowContract, EachClassReachesItsOwnProcedureHoweverManyThereAre) {
    const auto procs = NumberedProcs(std::make_integer_sequence<int, kNumberedClasses>{});
    std::vector<std::string> names;
    for (int n = 0; n < kNumberedClasses; ++n) {
        names.push_back("VennikContractNumbered" + std::to_string(n));
        ASSERT_TRUE(RegisterWindowClass(names.back().c_str(), procs[static_cast<std::size_t>(n)]));
    }
    // Made in the opposite order, so that no answer can come from the order of making.
    for (int n = kNumberedClasses - 1; n >= 0; --n) {
        const Hwnd w = MakeWindow(kWsPopup, {}, {0, 0, 10, 10}, "", names[static_cast<std::size_t>(n)].c_str());
        EXPECT_EQ(SendMessageA(w, kWhoAreYou, 0, 0), n) << names[static_cast<std::size_t>(n)];
    }
}

TEST_F(WindowContract, UserDataReachesNcCreateAndCreate) {
    int object = 0;
    MakeWindow(kWsPopup, {}, {0, 0, 50, 50}, "", kTestClass, 0, &object);
    // An ASSERT, because the two lines below would read past the end if a message had not arrived.
    ASSERT_EQ(CreateData().size(), 2u);
    EXPECT_EQ(CreateData()[0], &object);  // WM_NCCREATE: where a window object binds itself
    EXPECT_EQ(CreateData()[1], &object);  // WM_CREATE
}

TEST_F(WindowContract, DestroyedWindowsStopBeingValid) {
    const Hwnd parent = MakeWindow();
    const Hwnd child = MakeWindow(kWsChild | kWsVisible, parent, {0, 0, 10, 10});
    EXPECT_TRUE(IsWindow(parent));
    EXPECT_TRUE(IsWindow(child));
    EXPECT_EQ(GetParent(child), parent);
    EXPECT_EQ(GetParent(parent), kNoWindow);
    // The same argument means two things: a parent for a child window, an owner for a pop-up. Both
    // kinds must go when the parent is destroyed.
    const Hwnd owned = MakeWindow(kWsPopup, parent, {0, 0, 10, 10});
    EXPECT_EQ(GetParent(owned), parent) << "for a pop-up, Windows answers its owner";
    EXPECT_TRUE(DestroyWindow(parent));
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child)) << "children die with their parent";
    EXPECT_FALSE(IsWindow(owned)) << "owned windows die with their owner";
    // A handle that is no longer valid is refused, not ignored.
    EXPECT_FALSE(DestroyWindow(parent));
    EXPECT_FALSE(IsWindow(kNoWindow));
}

TEST_F(WindowContract, StylesReadBackAsWrittenAndSetReturnsTheOldValue) {
    const Hwnd w = MakeWindow(kWsPopup, {}, {0, 0, 50, 50}, "", kTestClass, kWsExToolWindow);
    const auto style = static_cast<std::uint32_t>(GetWindowLongA(w, kGwlStyle));
    const auto exStyle = static_cast<std::uint32_t>(GetWindowLongA(w, kGwlExStyle));
    // Single bits are tested and not the whole value, since the system may add styles of its own.
    EXPECT_TRUE(style & kWsPopup);
    EXPECT_FALSE(style & (kWsVisible | kWsCaption | kWsChild));
    EXPECT_TRUE(exStyle & kWsExToolWindow);
    EXPECT_FALSE(exStyle & (kWsExAppWindow | kWsExTopMost));

    // Swaps one bit for another and keeps the rest, so the exact comparison at the end also
    // notices a lost bit.
    const auto newEx = static_cast<std::int32_t>((exStyle & ~kWsExToolWindow) | kWsExAppWindow);
    EXPECT_EQ(static_cast<std::uint32_t>(SetWindowLongA(w, kGwlExStyle, newEx)), exStyle);
    EXPECT_EQ(GetWindowLongA(w, kGwlExStyle), newEx);
}

TEST_F(WindowContract, TopMostIsSetAndClearedThroughSetWindowPos) {
    const Hwnd w = MakeWindow();
    // Reads the style afresh at each call, so it sees the change made just before.
    const auto topmost = [&] { return (static_cast<std::uint32_t>(GetWindowLongA(w, kGwlExStyle)) & kWsExTopMost) != 0; };
    // The four zeros have no effect, because the flags tell the call to keep position and size.
    EXPECT_TRUE(SetWindowPos(w, kHwndTopMost, 0, 0, 0, 0, kSwpNoMove | kSwpNoSize | kSwpNoActivate));
    EXPECT_TRUE(topmost());
    EXPECT_TRUE(SetWindowPos(w, kHwndNoTopMost, 0, 0, 0, 0, kSwpNoMove | kSwpNoSize | kSwpNoActivate));
    EXPECT_FALSE(topmost());
}

TEST_F(WindowContract, ShowWindowReportsWhetherTheWindowWasVisible) {
    const Hwnd w = MakeWindow();
    const Hwnd child = MakeWindow(kWsChild | kWsVisible, w, {0, 0, 10, 10});
    EXPECT_FALSE(IsWindowVisible(w));
    EXPECT_FALSE(IsWindowVisible(child)) << "a child is visible only while its parent is";
    // The result is the earlier state and not success: false on the first show, true on the second
    // and on hiding, false when already hidden.
    EXPECT_FALSE(ShowWindow(w, kSwShowNoActivate));
    EXPECT_TRUE(IsWindowVisible(w));
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_TRUE(ShowWindow(w, kSwShowNoActivate));
    EXPECT_TRUE(ShowWindow(w, kSwHide));
    EXPECT_FALSE(IsWindowVisible(w));
    EXPECT_FALSE(ShowWindow(w, kSwHide));
}

TEST_F(WindowContract, RectanglesAreScreenAndClientCoordinates) {
    const Hwnd w = MakeWindow(kWsPopup, {}, {100, 120, 260, 220});
    // A child's rectangle is relative to the client area of its parent. With the parent at (100,
    // 120), the child's (10, 20, 40, 60) lies at (110, 140, 140, 180) on the screen.
    const Hwnd child = MakeWindow(kWsChild, w, {10, 20, 40, 60});
    Rect r;
    ASSERT_TRUE(GetWindowRect(w, &r));
    EXPECT_EQ(r, (Rect{100, 120, 260, 220}));
    ASSERT_TRUE(GetClientRect(w, &r));
    EXPECT_EQ(r, (Rect{0, 0, 160, 100})) << "a borderless pop-up is all client area";
    ASSERT_TRUE(GetWindowRect(child, &r));
    EXPECT_EQ(r, (Rect{110, 140, 140, 180}));

    // Only the position changes. The size of 160 by 100 is kept, so the far corner moves to (460,
    // 410).
    EXPECT_TRUE(SetWindowPos(w, kNoWindow, 300, 310, 0, 0, kSwpNoSize | kSwpNoZOrder | kSwpNoActivate));
    ASSERT_TRUE(GetWindowRect(w, &r));
    EXPECT_EQ(r, (Rect{300, 310, 460, 410}));
    // Only the size changes: from (300, 310), 50 by 40 ends at (350, 350).
    EXPECT_TRUE(SetWindowPos(w, kNoWindow, 0, 0, 50, 40, kSwpNoMove | kSwpNoZOrder | kSwpNoActivate));
    ASSERT_TRUE(GetWindowRect(w, &r));
    EXPECT_EQ(r, (Rect{300, 310, 350, 350}));
    // Stands for a handle that belongs to no window.
    EXPECT_FALSE(GetWindowRect(Hwnd{0x7FF0}, &r));
}

// The watcher walks the buttons of a dialog this way.
TEST_F(WindowContract, FindWindowExWalksDirectChildrenOfOneClassInZOrder) {
    const Hwnd parent = MakeWindow();
    const Hwnd first = MakeWindow(kWsChild | kWsVisible, parent, {0, 0, 10, 10}, "", kOtherClass);
    const Hwnd between = MakeWindow(kWsChild | kWsVisible, parent, {0, 0, 10, 10}, "", kTestClass);
    // Has the class that is searched for but sits one level deeper, so a search that went below
    // direct children would return it.
    const Hwnd grandchild = MakeWindow(kWsChild | kWsVisible, between, {0, 0, 5, 5}, "", kOtherClass);
    const Hwnd second = MakeWindow(kWsChild | kWsVisible, parent, {0, 0, 10, 10}, "", kOtherClass);
    (void)grandchild;

    // New children go below their older siblings.
    EXPECT_EQ(FindWindowExA(parent, kNoWindow, kOtherClass, nullptr), first);
    // The search goes on behind the sibling passed in. Feeding each result back in visits every
    // match once and ends with kNoWindow.
    EXPECT_EQ(FindWindowExA(parent, first, kOtherClass, nullptr), second);
    EXPECT_EQ(FindWindowExA(parent, second, kOtherClass, nullptr), kNoWindow);
    EXPECT_EQ(FindWindowExA(parent, kNoWindow, kTestClass, nullptr), between);
    EXPECT_EQ(FindWindowExA(parent, kNoWindow, "NoSuchVennikClass", nullptr), kNoWindow);

    // Bringing one to the top changes the walk.
    EXPECT_TRUE(SetWindowPos(second, kHwndTop, 0, 0, 0, 0, kSwpNoMove | kSwpNoSize | kSwpNoActivate));
    // The order is read at the time of each call, so moving a window during a walk can repeat or
    // skip others.
    EXPECT_EQ(FindWindowExA(parent, kNoWindow, kOtherClass, nullptr), second);
    EXPECT_EQ(FindWindowExA(parent, second, kOtherClass, nullptr), first);
}

// The searches walk a window's children, and the top-level windows, one
// sibling after another.
TEST_F(WindowContract, GetWindowWalksSiblingsInZOrderBelowTheTopOne) {
    const Hwnd parent = MakeWindow();
    const Hwnd first = MakeWindow(kWsChild | kWsVisible, parent, {0, 0, 10, 10}, "", kOtherClass);
    const Hwnd second = MakeWindow(kWsChild | kWsVisible, parent, {0, 0, 10, 10}, "", kTestClass);
    MakeWindow(kWsChild | kWsVisible, second, {0, 0, 5, 5}, "", kOtherClass);
    const Hwnd third = MakeWindow(kWsChild | kWsVisible, parent, {0, 0, 10, 10}, "", kOtherClass);

    EXPECT_EQ(GetTopWindow(parent), first);
    EXPECT_EQ(GetWindow(first, kGwHwndNext), second);
    EXPECT_EQ(GetWindow(second, kGwHwndNext), third) << "a grandchild is no sibling";
    EXPECT_EQ(GetWindow(third, kGwHwndNext), kNoWindow);
    EXPECT_EQ(GetTopWindow(third), kNoWindow) << "a window without children";
    EXPECT_EQ(GetWindow(Hwnd{0x7FF0}, kGwHwndNext), kNoWindow);

    EXPECT_TRUE(SetWindowPos(third, kHwndTop, 0, 0, 0, 0, kSwpNoMove | kSwpNoSize | kSwpNoActivate));
    EXPECT_EQ(GetTopWindow(parent), third);
    EXPECT_EQ(GetWindow(third, kGwHwndNext), first);

    // Without a parent: the top-level windows, this one among them.
    bool seen = false;
    for (Hwnd w = GetTopWindow(kNoWindow); w != kNoWindow && !seen; w = GetWindow(w, kGwHwndNext)) seen = w == parent;
    EXPECT_TRUE(seen) << "the walk of the top-level windows missed ours";
}

// The opt-in searches walk every child and read its class.
TEST_F(WindowContract, FindWindowExWithoutAClassWalksEveryChildAndClassesIgnoreCase) {
    const Hwnd parent = MakeWindow();
    const Hwnd first = MakeWindow(kWsChild | kWsVisible, parent, {0, 0, 10, 10}, "", kOtherClass);
    const Hwnd second = MakeWindow(kWsChild | kWsVisible, parent, {0, 0, 10, 10}, "", kTestClass);
    // Must not turn up below: the walk after the second child has to end there.
    MakeWindow(kWsChild | kWsVisible, second, {0, 0, 5, 5}, "", kOtherClass);
    EXPECT_EQ(FindWindowExA(parent, kNoWindow, nullptr, nullptr), first);
    EXPECT_EQ(FindWindowExA(parent, first, nullptr, nullptr), second);
    EXPECT_EQ(FindWindowExA(parent, second, nullptr, nullptr), kNoWindow) << "a grandchild is no child";
    EXPECT_EQ(FindWindowExA(parent, kNoWindow, "VENNIKCONTRACTWINDOW", nullptr), second);
    EXPECT_EQ(FindWindowExA(parent, kNoWindow, "vennikcontractother", nullptr), first);
}

TEST_F(WindowContract, ClassNamesReadBackAndAreCutToTheCapacity) {
    const Hwnd w = MakeWindow(kWsPopup, {}, {0, 0, 10, 10}, "", kOtherClass);
    // The capacity includes the terminating zero. The name has 19 letters, so 20 holds all of it,
    // 19 leaves room for 18 and 1 for the zero alone.
    const struct {
        int capacity;
        const char* text;
    } cases[] = {{64, "VennikContractOther"}, {20, "VennikContractOther"}, {19, "VennikContractOthe"}, {2, "V"}, {1, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capacity);
        char buffer[64];
        // Filled with letters, so a missing terminator shows up as extra characters in the
        // comparison.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(GetClassNameA(w, buffer, c.capacity), static_cast<int>(std::strlen(c.text)));
        EXPECT_STREQ(buffer, c.text);
    }
    // Not empty at the start, so the check below proves that a failed call clears the buffer.
    char buffer[8] = "x";
    EXPECT_EQ(GetClassNameA(Hwnd{0x7FF0}, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
}

TEST_F(WindowContract, EnabledIsTheWindowsOwnDisabledStyle) {
    const Hwnd parent = MakeWindow(kWsPopup | kWsDisabled);
    const Hwnd child = MakeWindow(kWsChild | kWsVisible, parent, {0, 0, 10, 10});
    EXPECT_FALSE(IsWindowEnabled(parent));
    EXPECT_TRUE(IsWindowEnabled(child)) << "a disabled parent does not count";
    const auto style = static_cast<std::uint32_t>(GetWindowLongA(parent, kGwlStyle));
    // Takes out the one bit and writes the others back, since the call replaces the whole style.
    SetWindowLongA(parent, kGwlStyle, static_cast<std::int32_t>(style & ~kWsDisabled));
    EXPECT_TRUE(IsWindowEnabled(parent));
    // The child and visible bits are repeated here, because leaving them out would remove them.
    SetWindowLongA(child, kGwlStyle, static_cast<std::int32_t>(kWsChild | kWsVisible | kWsDisabled));
    EXPECT_FALSE(IsWindowEnabled(child));
    EXPECT_FALSE(IsWindowEnabled(Hwnd{0x7FF0}));
}

TEST_F(WindowContract, ParentZeroMeansTopLevelWindowsOnly) {
    const Hwnd top = MakeWindow(kWsPopup, {}, {0, 0, 20, 20}, "", kOtherClass);
    const Hwnd holder = MakeWindow(kWsPopup, {}, {0, 0, 20, 20}, "", kTestClass);
    // Shares the class of the top-level window, so only its place below a parent can keep it out
    // of the results.
    MakeWindow(kWsChild, holder, {0, 0, 5, 5}, "", kOtherClass);
    EXPECT_EQ(FindWindowExA(kNoWindow, kNoWindow, kOtherClass, nullptr), top);
    // Holds only while no other top-level window of this class is left over, so windows of earlier
    // tests must be gone.
    EXPECT_EQ(FindWindowExA(kNoWindow, top, kOtherClass, nullptr), kNoWindow);
    EXPECT_EQ(FindWindowA(kOtherClass, nullptr), top);
    DestroyWindow(top);
    EXPECT_EQ(FindWindowA(kOtherClass, nullptr), kNoWindow) << "a child is no top-level window";
}

// The timers' windows: they take what is posted to them and their ticks, and
// no search of the top-level windows meets them.
TEST_F(WindowContract, AMessageOnlyWindowTakesPostsAndTicksAndIsNoTopLevelWindow) {
    const Hwnd w = MakeWindow(kWsPopup, kHwndMessage, {0, 0, 0, 0}, "", kOtherClass, kWsExToolWindow);
    ASSERT_NE(w, kNoWindow);
    EXPECT_TRUE(IsWindow(w));
    EXPECT_FALSE(IsWindowVisible(w));
    if (WineMajorVersion() != 0) {
        // Windows' FindWindowA passes message-only windows by. Wine departs from
        // it: its search of the top-level windows finds them too.
        EXPECT_EQ(FindWindowA(kOtherClass, nullptr), w) << "this Wine now does what Windows does";
    } else {
        EXPECT_EQ(FindWindowA(kOtherClass, nullptr), kNoWindow) << "found among the top-level windows";
    }
    EXPECT_EQ(FindWindowExA(kHwndMessage, kNoWindow, kOtherClass, nullptr), w);
    bool seen = false;
    for (Hwnd t = GetTopWindow(kNoWindow); t != kNoWindow && !seen; t = GetWindow(t, kGwHwndNext)) seen = t == w;
    EXPECT_FALSE(seen) << "met in the walk of the top-level windows";

    Pump();
    Log().clear();
    EXPECT_TRUE(PostMessageA(w, kWmUser + 4, 9, 0));
    EXPECT_NE(SetTimer(w, 3, 20), 0u);
    const std::uint32_t start = GetTickCount();
    while (LoggedMessages(w).size() < 2 && GetTickCount() - start < 3000) {
        WaitForMessage(3000);
        Pump();
    }
    EXPECT_TRUE(KillTimer(w, 3));
    ASSERT_GE(LoggedMessages(w).size(), 2u);
    EXPECT_EQ(LoggedMessages(w)[0], kWmUser + 4);
    EXPECT_EQ(Log()[0].wParam, 9u);
    EXPECT_EQ(LoggedMessages(w)[1], kWmTimer);
}

TEST_F(WindowContract, ForegroundFollowsSetForegroundWindow) {
    const Hwnd w = MakeWindow(kWsPopup | kWsVisible, {}, {50, 50, 150, 150});
    EXPECT_TRUE(SetForegroundWindow(w));
    EXPECT_EQ(GetForegroundWindow(), w);
    const Hwnd other = MakeWindow(kWsPopup | kWsVisible, {}, {60, 60, 160, 160});
    EXPECT_TRUE(SetForegroundWindow(other));
    EXPECT_EQ(GetForegroundWindow(), other);
    DestroyWindow(other);
    // Which window comes to the front next is up to the system; only the destroyed one is ruled
    // out.
    EXPECT_NE(GetForegroundWindow(), other);
}

TEST_F(WindowContract, AsciiCaptionsAreCutToTheCapacity) {
    const Hwnd w = MakeWindow(kWsPopup, {}, {0, 0, 10, 10}, "OK Button");
    EXPECT_EQ(GetWindowTextLengthA(w), 9);

    // As with class names, the zero takes one place: the 9 letters need a capacity of 10, and 9
    // gives "OK Butto" with a result of 8.
    const struct {
        int capacity;
        const char* text;
    } cases[] = {{64, "OK Button"}, {10, "OK Button"}, {9, "OK Butto"}, {3, "OK"}, {1, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capacity);
        char buffer[64];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(GetWindowTextA(w, buffer, c.capacity), static_cast<int>(std::strlen(c.text)));
        EXPECT_STREQ(buffer, c.text);
    }

    EXPECT_TRUE(SetWindowTextUtf8(w, "Yes"));
    char buffer[16] = {};
    EXPECT_EQ(GetWindowTextA(w, buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "Yes");
}

TEST_F(WindowContract, CaptionsOfInvalidWindowsAreEmpty) {
    char buffer[8] = "x";
    EXPECT_EQ(GetWindowTextLengthA(Hwnd{0x7FF0}), 0);
    // Only the returned length is pinned here, not what the buffer holds afterwards.
    EXPECT_EQ(GetWindowTextA(Hwnd{0x7FF0}, buffer, sizeof buffer), 0);
}

// Other programs' captions are read as ANSI bytes of the system's code page.
TEST_F(WindowContract, Utf8CaptionsReadBackAsCodePage932Bytes) {
    SKIP_UNLESS_CODE_PAGE_932();
    const Hwnd w = MakeWindow(kWsPopup, {}, {0, 0, 10, 10}, "はい(&Y)");
    const std::string expected = Bytes({0x82, 0xCD, 0x82, 0xA2, '(', '&', 'Y', ')'});
    // Bytes are counted, not characters: two kana of 2 bytes each and four ASCII characters make
    // 8.
    EXPECT_EQ(GetWindowTextLengthA(w), 8);
    char buffer[32] = {};
    EXPECT_EQ(GetWindowTextA(w, buffer, sizeof buffer), 8);
    EXPECT_EQ(std::string(buffer), expected);

    EXPECT_TRUE(SetWindowTextUtf8(w, "サインアウト"));
    // Six kana of 2 bytes each.
    EXPECT_EQ(GetWindowTextLengthA(w), 12);
    EXPECT_EQ(GetWindowTextA(w, buffer, sizeof buffer), 12);
    // Converted back for the comparison, which also shows that no double-byte character was cut in
    // half.
    EXPECT_EQ(AnsiToUtf8(buffer), "サインアウト");
}

TEST_F(WindowContract, PaintingAVisibleWindowHandsOverItsDirtyRectangle) {
    const Hwnd w = MakeWindow(kWsPopup | kWsVisible, {}, {0, 0, 80, 60});
    // Gets the first painting of the new window out of the way. The record is then cleared, so
    // that only the rectangle invalidated below can appear in it.
    UpdateWindow(w);
    Painted().clear();
    const Rect dirty{10, 10, 20, 20};
    EXPECT_TRUE(InvalidateRect(w, &dirty, false));
    EXPECT_TRUE(UpdateWindow(w));
    ASSERT_EQ(Painted().size(), 1u) << "UpdateWindow paints before it returns";
    EXPECT_EQ(Painted()[0], dirty);
    // With nothing left to paint the call still succeeds but must not cause another painting.
    EXPECT_TRUE(UpdateWindow(w));
    EXPECT_EQ(Painted().size(), 1u) << "EndPaint validated the window";
}

}  // namespace
}  // namespace contract

// Stands outside the contract namespace, so the names of the seam are written with plat:: here.
TEST(ScreenContract, SystemColoursArePlainColoursOfTheScheme) {
    const plat::Color face = plat::GetSysColor(plat::kColorBtnFace);
    const plat::Color text = plat::GetSysColor(plat::kColorWindowText);
    // A plain colour uses the low three bytes, one for each component, and leaves the top byte
    // zero.
    EXPECT_EQ(face & 0xFF000000u, 0u) << "a colour, not a system-colour index";
    EXPECT_EQ(text & 0xFF000000u, 0u);
    EXPECT_NE(face, text) << "button faces are drawn apart from window text";
}
