// The shell: the taskbar, app-bar messages, notification icons; screen and cursor.
#include <cstring>

#include "tests/contract/ContractFixture.h"
#include "tests/contract/ScratchFiles.h"
#include "tests/contract/WhichWine.h"

namespace contract {
namespace {

using namespace plat;

// Checks the screen and cursor, the taskbar, app-bar registration, notification icons and the
// opening of files through the shell. Tests that need the taskbar take it from WaitForTaskbar and
// are skipped by the macro when there is none. The notification fixture builds on the shell
// fixture and adds an owner window and an icon, from which Record fills each request. Its SetUp
// stops early without a taskbar, so a test there must use the macro before it touches either.
constexpr Msg kAppBarCallback = 0x0470;
constexpr Msg kTrayCallback = 0x0466;
constexpr int kAbeBottom = 3;

class ShellContract : public SeamTest {
protected:
    // The taskbar of a Wine virtual desktop appears a moment after the first
    // program starts; without the shell, Wine keeps a hidden stand-in of it.
    // Waits once per run: a desktop without it will not grow one later.
    static Hwnd WaitForTaskbar() {
        // Shared by all tests of the run, derived fixtures included. It turns true only when the
        // five seconds have passed in vain; after that each call looks once and gives up at once.
        static bool waited = false;
        const std::uint32_t start = GetTickCount();
        for (;;) {
            const Hwnd taskbar = FindWindowA("Shell_TrayWnd", nullptr);
            if (taskbar != kNoWindow && IsWindowVisible(taskbar)) return taskbar;
            if (waited || GetTickCount() - start >= 5000) {
                waited = true;
                return kNoWindow;
            }
            WaitForMessage(100);
            Pump();
        }
    }
};

// A macro and not a function, because GTEST_SKIP returns from the function it stands in, which has
// to be the test itself. The do-while makes it one statement, ended by the caller's semicolon.
#define SKIP_WITHOUT_TASKBAR(taskbar)                                                           \
    do {                                                                                        \
        if ((taskbar) == kNoWindow)                                                             \
            GTEST_SKIP() << "no visible taskbar (\"Shell_TrayWnd\"): under Wine, run in a "     \
                            "virtual desktop with the shell enabled (EnableShell=1)";          \
    } while (0)

TEST_F(ShellContract, ScreenSizeAndCursorPosition) {
    const int width = GetSystemMetrics(kSmCxScreen);
    const int height = GetSystemMetrics(kSmCyScreen);
    EXPECT_GE(width, 640);
    EXPECT_GE(height, 480);
    // Starts off the screen, so a call that succeeds without writing the position fails the checks
    // below.
    Point p{-100, -100};
    ASSERT_TRUE(GetCursorPos(&p));
    EXPECT_GE(p.x, 0);
    EXPECT_GE(p.y, 0);
    EXPECT_LT(p.x, width);
    EXPECT_LT(p.y, height);
}

TEST_F(ShellContract, TheTaskbarIsATopLevelWindowOnTheScreen) {
    const Hwnd taskbar = WaitForTaskbar();
    SKIP_WITHOUT_TASKBAR(taskbar);
    // With no parent given the search runs over top-level windows, so finding the same handle
    // shows that the taskbar is one.
    EXPECT_EQ(FindWindowExA(kNoWindow, kNoWindow, "Shell_TrayWnd", nullptr), taskbar);
    Rect r;
    ASSERT_TRUE(GetWindowRect(taskbar, &r));
    EXPECT_LT(r.left, r.right);
    EXPECT_LT(r.top, r.bottom);
    EXPECT_LE(r.right, GetSystemMetrics(kSmCxScreen));
    EXPECT_LE(r.bottom, GetSystemMetrics(kSmCyScreen));
}

TEST_F(ShellContract, AppBarRegistrationAndTaskbarQueries) {
    const Hwnd taskbar = WaitForTaskbar();
    SKIP_WITHOUT_TASKBAR(taskbar);
    const Hwnd w = MakeWindow(kWsPopup, {}, {0, 0, 10, 10});

    AppBarRecord abd;
    abd.cbSize = sizeof abd;
    abd.hWnd = w;
    abd.uCallbackMessage = kAppBarCallback;
    EXPECT_NE(SHAppBarMessage(kAbmNew, &abd), 0u);
    EXPECT_EQ(SHAppBarMessage(kAbmNew, &abd), 0u) << "a window registers once";

    // Each query gets a record of its own, because the shell writes its answer into it; abd keeps
    // its registration data for use again at the end.
    AppBarRecord pos;
    pos.cbSize = sizeof pos;
    pos.hWnd = w;
    ASSERT_NE(SHAppBarMessage(kAbmGetTaskbarPos, &pos), 0u);
    Rect taskbarRect;
    ASSERT_TRUE(GetWindowRect(taskbar, &taskbarRect));
    // The taskbar rectangle in screen coordinates.
    EXPECT_EQ(pos.rc.left, taskbarRect.left);
    EXPECT_EQ(pos.rc.right, taskbarRect.right);
    EXPECT_EQ(pos.rc.bottom, taskbarRect.bottom);
    // Zero means not Wine. For a taskbar from 1040 to 1080, Windows answers a top of 1040 and Wine
    // 1079.
    if (WineMajorVersion() != 0) {
        // Wine 8 and Wine 10 depart from Windows alike: the top they answer is the
        // taskbar's last row instead of its top edge.
        EXPECT_EQ(pos.rc.top, taskbarRect.bottom - 1) << "Wine " << WineMajorVersion();
    } else {
        EXPECT_EQ(pos.rc.top, taskbarRect.top);
    }
    // The edge is known only when the bar spans the full width and touches the bottom. A bar down
    // the left side also starts at 0 and reaches the bottom, but its right edge falls short.
    if (pos.rc.bottom == GetSystemMetrics(kSmCyScreen) && pos.rc.left == 0 &&
        pos.rc.right == GetSystemMetrics(kSmCxScreen)) {
        EXPECT_EQ(pos.uEdge, static_cast<std::uint32_t>(kAbeBottom));
    }

    AppBarRecord state;
    state.cbSize = sizeof state;
    state.hWnd = w;
    const std::uintptr_t bits = SHAppBarMessage(kAbmGetState, &state);
    // Auto-hide and always-on-top depend on the user's settings, so any mix of the two passes, and
    // any other bit fails.
    EXPECT_EQ(bits & ~std::uintptr_t{kAbsAutoHide | kAbsAlwaysOnTop}, 0u) << bits;

    AppBarRecord gone;
    gone.cbSize = sizeof gone;
    gone.hWnd = w;
    EXPECT_NE(SHAppBarMessage(kAbmRemove, &gone), 0u);
    EXPECT_NE(SHAppBarMessage(kAbmNew, &abd), 0u) << "registers again after removal";
    // Takes back the second registration, so the window is not left registered when the test ends.
    EXPECT_NE(SHAppBarMessage(kAbmRemove, &gone), 0u);
}

class NotifyIconContract : public ShellContract {
protected:
    void SetUp() override {
        ShellContract::SetUp();
        taskbar_ = WaitForTaskbar();
        // Leaves owner_ and icon_ empty. The test body still runs and skips itself.
        if (taskbar_ == kNoWindow) return;
        const std::vector<std::uint8_t> ico = IcoBytes();
        icon_ = CreateIconFromIco(ico.data(), ico.size());
        ASSERT_NE(icon_, kNoIcon);
        owner_ = MakeWindow(kWsPopup, {}, {0, 0, 10, 10});
    }
    void TearDown() override {
        // The icon is missing when SetUp returned early, and TearDown runs even then.
        if (icon_ != kNoIcon) DestroyIcon(icon_);
        ShellContract::TearDown();
    }
    // Fills every field whatever the flags say; uFlags tells the shell which of them to heed, so a
    // request for the tip alone may carry the icon too.
    NotifyIconRecord Record(std::uint32_t uid, std::uint32_t flags) const {
        NotifyIconRecord r;
        r.cbSize = sizeof r;
        r.hWnd = owner_;
        r.uID = uid;
        r.uFlags = flags;
        r.uCallbackMessage = kTrayCallback;
        r.hIcon = icon_;
        std::strcpy(r.szTip, "Vennik");
        return r;
    }
    static std::vector<std::uint8_t> IcoBytes();

    Hwnd taskbar_{};
    Hwnd owner_{};
    Hicon icon_{};
};

// A 16x16 1-bit icon in the .ico file format.
std::vector<std::uint8_t> NotifyIconContract::IcoBytes() {
    std::vector<std::uint8_t> f;
    auto u16 = [&f](unsigned v) { f.push_back(v & 0xFF); f.push_back((v >> 8) & 0xFF); };
    auto u32 = [&u16](std::uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
    // Header, two palette colours, then 16 rows each of picture and mask at four bytes a row: 40 +
    // 8 + 64 + 64 = 176.
    const std::uint32_t imageSize = 40 + 2 * 4 + 16 * 4 + 16 * 4;
    u16(0); u16(1); u16(1);
    f.push_back(16); f.push_back(16); f.push_back(2); f.push_back(0);
    // The image starts right behind the 6-byte header and its single 16-byte entry, at 22.
    u16(1); u16(1); u32(imageSize); u32(6 + 16);
    // The height is given as 32, twice the real one, because picture and mask are counted
    // together. The six zeros after it complete the 40-byte header.
    u32(40); u32(16); u32(32); u16(1); u16(1);
    for (int i = 0; i < 6; ++i) u32(0);
    u32(0x00000000); u32(0x00FFFFFF);
    // A row's 16 pixels fill the two low bytes, and the rest is padding. Alternating 0x5555 with
    // 0xAAAA shifts each row by one pixel and gives a checkerboard.
    for (int y = 0; y < 16; ++y) u32(y % 2 ? 0x0000AAAAu : 0x00005555u);
    // A mask of zeros leaves no pixel transparent.
    for (int y = 0; y < 16; ++y) u32(0);
    return f;
}

TEST_F(NotifyIconContract, AddModifyDeleteAndTheirFailures) {
    SKIP_WITHOUT_TASKBAR(taskbar_);
    NotifyIconRecord add = Record(1, kNifMessage | kNifIcon | kNifTip);
    EXPECT_TRUE(Shell_NotifyIconA(kNimAdd, &add));
    EXPECT_FALSE(Shell_NotifyIconA(kNimAdd, &add)) << "the same window and id twice";

    // Window and id together name the icon, so a fresh record with the same pair reaches the one
    // added above.
    NotifyIconRecord tip = Record(1, kNifTip);
    std::strcpy(tip.szTip, "Vennik 2");
    EXPECT_TRUE(Shell_NotifyIconA(kNimModify, &tip));
    NotifyIconRecord missing = Record(2, kNifTip);
    EXPECT_FALSE(Shell_NotifyIconA(kNimModify, &missing)) << "no icon with that id";

    NotifyIconRecord second = Record(2, kNifMessage | kNifIcon);
    EXPECT_TRUE(Shell_NotifyIconA(kNimAdd, &second)) << "another id of the same window";

    // Deleting needs only the window and the id, so no flags are set.
    NotifyIconRecord del = Record(1, 0);
    EXPECT_TRUE(Shell_NotifyIconA(kNimDelete, &del));
    EXPECT_FALSE(Shell_NotifyIconA(kNimDelete, &del)) << "already deleted";
    EXPECT_FALSE(Shell_NotifyIconA(kNimModify, &tip)) << "a deleted icon cannot be changed";
    NotifyIconRecord del2 = Record(2, 0);
    // Removes the last icon, so that none stays in the taskbar after the test.
    EXPECT_TRUE(Shell_NotifyIconA(kNimDelete, &del2));
}

// Opening a file as Explorer does: the answers Vennik tells apart. A success
// would start a program that outlives the test, so only the refusals are pinned.
TEST(ShellOpenContract, AFileThatIsNotThereOrOfAKindNothingOpensIsRefused) {
    const std::string folder = MakeScratchFolder();
    EXPECT_EQ(ShellOpenFileUtf8(folder + "\\none.log"), kSeErrFileNotFound);
    // The file has to exist, or the answer would again be that it was not found, and not that no
    // program is set for its kind.
    PutFile(folder + "\\Vennik.vennik-unknown-kind", "x");
    EXPECT_EQ(ShellOpenFileUtf8(folder + "\\Vennik.vennik-unknown-kind"), kSeErrNoAssoc);
    RemoveScratchFolder(folder);
}

TEST(ShellOpenContract, NotepadTakesOnlyAPath) {
    // Answers up to 32 are the shell's failures and greater ones mean a program was started. A
    // quote cannot be part of a Windows file name, so this text is no path and has to be refused.
    EXPECT_LE(ShellOpenInNotepadUtf8("C:\\a\" & calc.exe & \"b.log"), 32) << "no command line gets through";
}

}  // namespace
}  // namespace contract
