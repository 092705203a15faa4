// Win events: the foreground event hook, told each change of the window in
// front, as the message it posts to our window. Windows tells every change;
// where a system departs from it (Wine 8 tells none), the test says so and
// pins that nothing comes.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/contract/AccessibleProvider.h"
#include "tests/contract/ContractFixture.h"
#include "tests/contract/ForegroundEvents.h"

namespace contract {
namespace {

using namespace plat;

constexpr Msg kForegroundEvent = kWmUser + 0x300;
// Wine 10 tells a change 1 to 5 ms after it; this leaves room for a busy machine.
constexpr std::uint32_t kToldWithinMs = 500;
// How long a test listens for events that must not come.
constexpr std::uint32_t kQuietMs = 300;

struct Told {
    Hwnd window{};
    std::uint32_t changedAt = 0;  // lParam: the tick of the change
    std::uint32_t handledAt = 0;  // the tick at which our loop dispatched it
};

class WinEventsContract : public SeamTest {
protected:
    void SetUp() override {
        SeamTest::SetUp();
        told = ForegroundChangesAreTold(&departure);
        notify = MakeWindow();
        a = MakeWindow(kWsPopup | kWsVisible, {}, {40, 40, 200, 160}, "a");
        b = MakeWindow(kWsPopup | kWsVisible, {}, {80, 80, 240, 200}, "b");
        ASSERT_TRUE(SetForegroundWindow(a));
        Pump();
    }
    void TearDown() override {
        if (hook != kNoWinEventHook) UnhookWinEvent(hook);
        SeamTest::TearDown();
    }

    void Hook() {
        hook = SetForegroundEventHook(notify, kForegroundEvent);
        ASSERT_NE(hook, kNoWinEventHook) << "the system refused the hook";
    }

    // Runs a message loop as the program's (a wait, then what came) for ms and
    // returns the events dispatched meanwhile, in order.
    std::vector<Told> Listen(std::uint32_t ms) {
        std::vector<Told> out;
        const std::uint32_t start = GetTickCount();
        for (;;) {
            const std::uint32_t elapsed = GetTickCount() - start;
            if (elapsed >= ms) break;
            WaitForMessageOrChange({}, ms - elapsed);
            const std::size_t before = Log().size();
            Pump();
            for (std::size_t i = before; i < Log().size(); ++i) {
                const Received& r = Log()[i];
                if (r.hwnd == notify && r.message == kForegroundEvent)
                    out.push_back({Hwnd{r.wParam}, static_cast<std::uint32_t>(r.lParam), GetTickCount()});
            }
        }
        return out;
    }

    static std::vector<Hwnd> Windows(const std::vector<Told>& events) {
        std::vector<Hwnd> out;
        for (const Told& t : events) out.push_back(t.window);
        return out;
    }

    bool told = true;
    std::string departure;
    Hwnd notify{};
    Hwnd a{};
    Hwnd b{};
    Hwinevent hook = kNoWinEventHook;
};

TEST_F(WinEventsContract, AHookIsSetAndRemovedOnce) {
    Hook();
    EXPECT_TRUE(UnhookWinEvent(hook));
    EXPECT_FALSE(UnhookWinEvent(hook)) << "a hook removed is no hook";
    hook = kNoWinEventHook;
}

TEST_F(WinEventsContract, EachChangeIsToldOnceWithItsWindowAndTickWakingTheLoop) {
    Hook();
    const std::uint32_t before = GetTickCount();
    ASSERT_TRUE(SetForegroundWindow(b));
    const std::uint32_t after = GetTickCount();
    const std::vector<Told> events = Listen(kToldWithinMs + kQuietMs);
    if (!told) {
        EXPECT_TRUE(events.empty()) << departure << ", yet something came";
        return;
    }
    ASSERT_EQ(Windows(events), std::vector<Hwnd>{b});
    EXPECT_LE(events[0].changedAt - before, after - before) << "lParam is the tick of the change";
    // The wait woke for it: the loop's waits would otherwise sleep their whole time.
    EXPECT_LE(events[0].handledAt - before, kToldWithinMs);

    // Back to the first window: told again.
    ASSERT_TRUE(SetForegroundWindow(a));
    EXPECT_EQ(Windows(Listen(kToldWithinMs)), std::vector<Hwnd>{a});
}

TEST_F(WinEventsContract, TheWindowInFrontActivatedAgainIsNotTold) {
    Hook();
    ASSERT_TRUE(SetForegroundWindow(a));
    EXPECT_EQ(GetForegroundWindow(), a);
    EXPECT_TRUE(Listen(kQuietMs).empty());
}

TEST_F(WinEventsContract, AnotherProgramsWindowIsTold) {
    ProviderSetup setup;
    setup.shape = "dialog";
    auto provider = StartProvider(setup);
    if (!provider) GTEST_SKIP() << "no other program here (VENNIK_ACCPROBE is not set)";
    const Hwnd theirs = provider->Window();
    ASSERT_TRUE(SetForegroundWindow(a));
    Listen(50);
    Hook();
    ASSERT_TRUE(SetForegroundWindow(theirs));
    // Another program's window takes the front once its thread has seen to it.
    const std::vector<Told> events = Listen(kToldWithinMs + kQuietMs);
    ASSERT_EQ(GetForegroundWindow(), theirs);
    if (!told) {
        EXPECT_TRUE(events.empty()) << departure << ", yet something came";
    } else {
        EXPECT_EQ(Windows(events), std::vector<Hwnd>{theirs});
    }
    provider->Close();
}

TEST_F(WinEventsContract, TheWindowInFrontGoneTellsTheOneThatTakesItsPlace) {
    ASSERT_TRUE(SetForegroundWindow(b));
    Pump();
    Hook();
    ASSERT_TRUE(DestroyWindow(b));
    // Which window takes the front is the system's choice, made once the
    // threads concerned have seen to it.
    const std::vector<Told> events = Listen(kToldWithinMs + kQuietMs);
    const Hwnd next = GetForegroundWindow();
    if (!told || next == kNoWindow) {
        EXPECT_TRUE(events.empty()) << (told ? "no window took the front" : departure);
        return;
    }
    EXPECT_EQ(Windows(events), std::vector<Hwnd>{next});
}

TEST_F(WinEventsContract, NothingIsToldOnceTheHookIsRemoved) {
    Hook();
    ASSERT_TRUE(UnhookWinEvent(hook));
    hook = kNoWinEventHook;
    ASSERT_TRUE(SetForegroundWindow(b));
    EXPECT_TRUE(Listen(kQuietMs).empty());
}

}  // namespace
}  // namespace contract
