// Accessibility: another program's drawn buttons read through its accessible
// object and pressed, off our thread, each answer a message to our window.
#include <cstdio>
#include <string>
#include <vector>

#include "tests/contract/AccessibleProvider.h"
#include "tests/contract/ContractFixture.h"

namespace contract {
namespace {

using namespace plat;

// Lies above kWmUser, so the fixture's window procedure records it in Log(). Its wParam carries
// the id of the request it answers, which is how Answers() tells the requests apart.
constexpr Msg kAnswer = kWmUser + 60;
// In order: depth, number of elements, milliseconds for the whole walk, milliseconds for one call.
// The largest tree expected here has 7 elements and depth 2, so neither count cuts it.
constexpr AccLimits kRoomy{16, 500, 3000, 1500};

// The defaults repeat those of ProviderSetup; change both together. The trailing arguments go by
// position, so a test that sets a late one must spell out those before it.
ProviderSetup Provide(std::string shape, std::string hang = "", std::uint32_t hangMs = 4000, bool refusePress = false,
                    bool endByItself = false) {
    ProviderSetup s;
    s.shape = std::move(shape);
    s.hang = std::move(hang);
    s.hangMs = hangMs;
    s.refusePress = refusePress;
    s.endByItself = endByItself;
    return s;
}

// Declares var in the caller's scope: the provider lives to the end of that block, in a loop to
// the end of the round. The skip returns from the function, so this fits only where a void return
// does, and within a loop it ends the whole test.
#define START_PROVIDER(var, ...)                                                        \
    auto var = StartProvider(Provide(__VA_ARGS__));                                       \
    if (!var) GTEST_SKIP() << "no accessible provider here (VENNIK_ACCPROBE is not set)"

class AccessibilityContract : public SeamTest {
protected:
    void SetUp() override {
        SeamTest::SetUp();
        us = MakeWindow();
    }
    // The requests are released while `us` still exists, since their answers are addressed to it;
    // the base class destroys the windows afterwards.
    void TearDown() override {
        for (AccRequest r : requests) AccRelease(r);
        SeamTest::TearDown();
    }

    // Hands the id through, so a start call can be wrapped in place. A start that was refused
    // leaves nothing to release and is not kept.
    AccRequest Track(AccRequest r) {
        if (r != kNoAccRequest) requests.push_back(r);
        return r;
    }

    // Handles our messages until the answer to `request` came, at most ms.
    bool WaitForAnswer(AccRequest request, std::uint32_t ms) {
        // Unsigned subtraction keeps the time right when the tick count wraps: from 0xFFFFFFF0 to
        // 0x10 gives 0x20, 32 ms.
        const std::uint32_t start = GetTickCount();
        for (;;) {
            // The log grows only while messages are dispatched, so pumping comes before looking,
            // and looking before the deadline: an answer already queued counts even when the time
            // is up.
            Pump();
            if (Answered(request)) return true;
            const std::uint32_t spent = GetTickCount() - start;
            if (spent >= ms) return false;
            // Here spent < ms, so the difference cannot wrap. Any message ends the wait, a timer's
            // too, hence the loop.
            WaitForMessage(ms - spent);
        }
    }
    int Answers(AccRequest request) {
        int n = 0;
        // The log also holds timer ticks and the answers to other requests, so window, message and
        // id must all match.
        for (const Received& r : Log()) n += r.hwnd == us && r.message == kAnswer && r.wParam == request ? 1 : 0;
        return n;
    }
    bool Answered(AccRequest request) { return Answers(request) > 0; }

    // Starts a walk, handles messages until its answer, then takes the result. With kRoomy it
    // waits at most 3000 + 1500 + 2000 = 6500 ms. The checks are EXPECT because ASSERT cannot
    // leave a function that returns a value; after a failure the caller gets whatever the snapshot
    // then holds.
    AccSnapshot Snapshot(Hwnd window, const AccLimits& limits = kRoomy) {
        const AccRequest id = Track(AccStartSnapshot(window, limits, us, kAnswer));
        EXPECT_NE(id, kNoAccRequest);
        // Press() goes by this id, so an index given to it must come from the newest snapshot, not
        // an earlier one.
        lastSnapshot = id;
        EXPECT_TRUE(WaitForAnswer(id, limits.maxMs + limits.callMs + 2000)) << "no answer";
        AccSnapshot s;
        EXPECT_TRUE(AccTakeSnapshot(id, &s));
        return s;
    }

    // Presses an element of the last snapshot and waits for the outcome. kPending stands for "no
    // outcome": it comes back when the start is refused or nothing could be taken, and no test
    // expects it.
    AccPress Press(std::size_t index, std::uint32_t timeoutMs = 1500) {
        const AccRequest id = Track(AccStartPress(lastSnapshot, index, timeoutMs, us, kAnswer));
        EXPECT_NE(id, kNoAccRequest);
        if (id == kNoAccRequest) return AccPress::kPending;
        EXPECT_TRUE(WaitForAnswer(id, timeoutMs + 2000)) << "no answer";
        AccPress p = AccPress::kPending;
        EXPECT_TRUE(AccTakePress(id, &p));
        return p;
    }

    // The index of the first element of that name; -1 when none.
    static int IndexOf(const AccSnapshot& s, const std::string& nameUtf8) {
        for (std::size_t i = 0; i < s.elements.size(); ++i)
            if (s.elements[i].nameUtf8 == nameUtf8) return static_cast<int>(i);
        return -1;
    }

    // Handles our messages until the window is gone, at most ms.
    bool WaitUntilGone(Hwnd window, std::uint32_t ms) {
        const std::uint32_t start = GetTickCount();
        while (IsWindow(window)) {
            if (GetTickCount() - start >= ms) return false;
            // The window belongs to another program and its end need not send us a message, so it
            // is looked for again at least every 20 ms.
            WaitForMessage(20);
            Pump();
        }
        return true;
    }

    Hwnd us{};
    AccRequest lastSnapshot = kNoAccRequest;
    std::vector<AccRequest> requests;
};

// An expected element. parent is an index into the same list, -1 for the root, and depth counts
// from 0 at the root.
struct Row {
    int parent;
    std::uint32_t depth;
    std::uint32_t role;
    const char* nameUtf8;
};

void ExpectRows(const AccSnapshot& s, const std::vector<Row>& rows) {
    EXPECT_EQ(s.status, AccStatus::kComplete);
    // The sizes must agree before the loop indexes both lists. A failed ASSERT leaves only this
    // function, so the caller's loop still goes on to the next shape.
    ASSERT_EQ(s.elements.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("element " + std::to_string(i));
        EXPECT_EQ(s.elements[i].parent, rows[i].parent);
        EXPECT_EQ(s.elements[i].depth, rows[i].depth);
        EXPECT_EQ(s.elements[i].role, rows[i].role);
        EXPECT_EQ(s.elements[i].nameUtf8, rows[i].nameUtf8);
    }
}

// Tree order puts a parent before its children and a whole branch before the next sibling. In
// "page" the dialog, element 3, comes after the button at depth 2 and returns to depth 1; its own
// children name 3 as parent.
TEST_F(AccessibilityContract, TheTreeComesInTreeOrderWhateverShapeTheToolkitGivesIt) {
    struct Shape {
        const char* name;
        std::vector<Row> rows;
    };
    const Shape shapes[] = {
        {"dialog",  // child ids
         {{-1, 0, kRoleSystemDialog, "確認"},
          {0, 1, kRoleSystemStaticText, "保存しますか?"},
          {0, 1, kRoleSystemPushButton, "はい(&Y)"},
          {0, 1, kRoleSystemPushButton, "いいえ(&N)"},
          {0, 1, kRoleSystemPushButton, "キャンセル"}}},
        {"objects",  // objects of their own, under a grouping
         {{-1, 0, kRoleSystemClient, ""},
          {0, 1, kRoleSystemGrouping, ""},
          {1, 2, kRoleSystemPushButton, "OK"},
          {1, 2, kRoleSystemPushButton, "キャンセル"}}},
        {"page",  // a dialog inside a page
         {{-1, 0, kRoleSystemClient, "ページ"},
          {0, 1, kRoleSystemDocument, "ページ"},
          {1, 2, kRoleSystemPushButton, "OK"},
          {0, 1, kRoleSystemDialog, "確認"},
          {3, 2, kRoleSystemStaticText, "続けますか?"},
          {3, 2, kRoleSystemPushButton, "OK"},
          {3, 2, kRoleSystemPushButton, "キャンセル"}}},
        {"alert",
         {{-1, 0, kRoleSystemAlert, "警告"},
          {0, 1, kRoleSystemStaticText, "ディスクがいっぱいです"},
          {0, 1, kRoleSystemPushButton, "OK"}}},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        START_PROVIDER(provider, shape.name);
        const std::uint32_t start = GetTickCount();
        const AccSnapshot s = Snapshot(provider->Window());
        std::printf("[measured] snapshot of \"%s\", %zu elements: %u ms\n", shape.name, s.elements.size(),
                    GetTickCount() - start);
        ExpectRows(s, shape.rows);
    }
}

TEST_F(AccessibilityContract, StatesLocationsAndTheCodePagesFormOfNames) {
    START_PROVIDER(provider, "dialog");
    const AccSnapshot s = Snapshot(provider->Window());
    // The fixed indexes below rest on the "dialog" rows of the test above: 2 はい, 3 いいえ, 4 キャンセル.
    ASSERT_EQ(s.elements.size(), 5u);
    const AccElement& yes = s.elements[2];
    const AccElement& no = s.elements[3];
    const AccElement& cancel = s.elements[4];
    EXPECT_NE(yes.state & kStateSystemDefault, 0u);
    EXPECT_EQ(yes.state & kStateSystemUnavailable, 0u);
    EXPECT_NE(cancel.state & kStateSystemUnavailable, 0u);
    Rect window{};
    ASSERT_TRUE(GetWindowRect(provider->Window(), &window));
    // Locations are in screen coordinates, so they compare directly with what GetWindowRect
    // reports.
    for (const AccElement& e : s.elements) {
        SCOPED_TRACE(e.nameUtf8);
        ASSERT_TRUE(e.hasLocation);
        EXPECT_GE(e.location.left, window.left);
        EXPECT_GE(e.location.top, window.top);
        EXPECT_LE(e.location.right, window.right);
        EXPECT_LE(e.location.bottom, window.bottom);
        EXPECT_LT(e.location.left, e.location.right);
    }
    EXPECT_EQ(yes.location.right - yes.location.left, 90) << "as drawn";
    EXPECT_LT(yes.location.right, no.location.left) << "はい is drawn left of いいえ";
    EXPECT_EQ(yes.location.top, no.location.top);
    // The bytes hold for code page 932 only: each kana takes two and each ASCII character one, so
    // はい(&Y) makes 8 and キャンセル 10.
    if (AnsiCodePageIs932()) {
        EXPECT_EQ(yes.nameAnsi, Bytes({0x82, 0xCD, 0x82, 0xA2, '(', '&', 'Y', ')'}));
        EXPECT_EQ(cancel.nameAnsi, Bytes({0x83, 0x4C, 0x83, 0x83, 0x83, 0x93, 0x83, 0x5A, 0x83, 0x8B}));
    }
}

TEST_F(AccessibilityContract, TheLimitsCutTheWalkShort) {
    START_PROVIDER(provider, "objects");
    // Depth 1 still admits the root at 0 and the grouping at 1; the buttons at depth 2 are what
    // gets cut.
    const AccSnapshot shallow = Snapshot(provider->Window(), {1, 500, 3000, 1500});
    EXPECT_EQ(shallow.status, AccStatus::kDepthLimit);
    ASSERT_EQ(shallow.elements.size(), 2u) << "the client area and the grouping; its buttons are below the limit";
    EXPECT_EQ(shallow.elements[1].role, kRoleSystemGrouping);
    // The first three in tree order are the root, the grouping and "OK"; キャンセル would be the
    // fourth.
    const AccSnapshot few = Snapshot(provider->Window(), {16, 3, 3000, 1500});
    EXPECT_EQ(few.status, AccStatus::kElementLimit);
    ASSERT_EQ(few.elements.size(), 3u);
    EXPECT_EQ(few.elements[2].nameUtf8, "OK");
    // The tree has 4 elements and reaches depth 2. Reaching a limit is no cut: the status changes
    // only when something was left out.
    const AccSnapshot all = Snapshot(provider->Window(), {2, 4, 3000, 1500});
    EXPECT_EQ(all.status, AccStatus::kComplete) << "exactly at both limits";
    EXPECT_EQ(all.elements.size(), 4u);
}

// The depth limit cuts one branch; the walk goes on to the siblings after it.
TEST_F(AccessibilityContract, ADepthCutInOneBranchKeepsTheSiblingsAfterIt) {
    START_PROVIDER(provider, "cut");
    const AccSnapshot s = Snapshot(provider->Window(), {1, 500, 3000, 1500});
    EXPECT_EQ(s.status, AccStatus::kDepthLimit);
    ASSERT_EQ(s.elements.size(), 3u) << "the dialog, its frame (contents cut) and the OK after it";
    EXPECT_EQ(s.elements[1].nameUtf8, "枠");
    EXPECT_EQ(s.elements[2].nameUtf8, "OK");
    EXPECT_EQ(s.elements[2].parent, 0);
    EXPECT_EQ(s.elements[2].depth, 1u);
    // Deep enough for everything: the two elements more than before are those inside the frame.
    const AccSnapshot whole = Snapshot(provider->Window(), {3, 500, 3000, 1500});
    EXPECT_EQ(whole.status, AccStatus::kComplete);
    EXPECT_EQ(whole.elements.size(), 5u);
}

TEST_F(AccessibilityContract, AWindowWithoutAnObjectOfItsOwnAndAGoneWindow) {
    // Ours answers WM_GETOBJECT as DefWindowProc does: 0.
    EXPECT_EQ(Snapshot(us).status, AccStatus::kNoObject);
    const Hwnd gone = MakeWindow();
    ASSERT_TRUE(DestroyWindow(gone));
    // A gone window is still accepted as a request; the failure comes as its answer, which is why
    // Snapshot() can be used here.
    const AccSnapshot s = Snapshot(gone);
    EXPECT_EQ(s.status, AccStatus::kFailed);
    EXPECT_TRUE(s.elements.empty());
}

TEST_F(AccessibilityContract, APressRunsTheButtonsDefaultAction) {
    START_PROVIDER(provider, "dialog");
    const AccSnapshot s = Snapshot(provider->Window());
    const int yes = IndexOf(s, "はい(&Y)");
    ASSERT_GE(yes, 0);
    const std::uint32_t start = GetTickCount();
    EXPECT_EQ(Press(static_cast<std::size_t>(yes)), AccPress::kDone);
    std::printf("[measured] press: %u ms\n", GetTickCount() - start);
    // kDone is what our side was told; this list is the provider's own record that the action ran,
    // and ran once.
    EXPECT_EQ(provider->Pressed(), std::vector<std::string>{"はい(&Y)"});
    EXPECT_TRUE(WaitUntilGone(provider->Window(), 5000)) << "the dialog closes on its press";
}

TEST_F(AccessibilityContract, WhatAPressIsAnsweredWithWhenItDoesNotHappen) {
    {
        SCOPED_TRACE("unavailable, and no button");
        START_PROVIDER(provider, "dialog");
        const AccSnapshot s = Snapshot(provider->Window());
        // The first is a button in the unavailable state, the second a static text. Both presses
        // are accepted as requests and answered with a failure, and neither runs an action.
        EXPECT_EQ(Press(static_cast<std::size_t>(IndexOf(s, "キャンセル"))), AccPress::kFailed);
        EXPECT_EQ(Press(static_cast<std::size_t>(IndexOf(s, "保存しますか?"))), AccPress::kFailed);
        EXPECT_TRUE(provider->Pressed().empty());
    }
    {
        SCOPED_TRACE("refused");
        START_PROVIDER(provider, "dialog", "", 0, true);
        const AccSnapshot s = Snapshot(provider->Window());
        EXPECT_EQ(Press(static_cast<std::size_t>(IndexOf(s, "はい(&Y)"))), AccPress::kRefused);
        EXPECT_TRUE(provider->Pressed().empty());
    }
    // Both ways of serving a button are tried: as a child id of the dialog's object, and as an
    // object of its own.
    for (const char* shape : {"dialog", "objects"}) {
        SCOPED_TRACE(std::string("removed after the find: ") + shape);
        START_PROVIDER(provider, shape);
        const AccSnapshot s = Snapshot(provider->Window());
        const int button = std::string(shape) == "dialog" ? IndexOf(s, "はい(&Y)") : IndexOf(s, "OK");
        ASSERT_GE(button, 0);
        // Returns only once the buttons have left the tree, so the press below cannot get in
        // before the removal.
        provider->RemoveButtons();
        EXPECT_EQ(Press(static_cast<std::size_t>(button)), AccPress::kGone);
        EXPECT_TRUE(provider->Pressed().empty());
    }
    {
        SCOPED_TRACE("its program ended");
        START_PROVIDER(provider, "objects");
        const AccSnapshot s = Snapshot(provider->Window());
        provider->Close();
        EXPECT_EQ(Press(static_cast<std::size_t>(IndexOf(s, "OK"))), AccPress::kGone);
    }
}

// A provider that stops answering costs our thread nothing: the answer comes
// within the bound, and our messages are handled meanwhile.
TEST_F(AccessibilityContract, AHungProviderIsAnsweredForWithinTheBound) {
    constexpr AccLimits kLimits{16, 500, 3000, 700};
    struct Case {
        const char* hang;
        std::size_t elements;  // taken before the hang
    };
    // "ask" hangs before any element is read. "walk" hangs at the first button's name, when the
    // dialog and its text are already taken, so 2 are kept and the unfinished button is not.
    for (const Case& c : {Case{"ask", 0}, Case{"walk", 2}}) {
        SCOPED_TRACE(c.hang);
        START_PROVIDER(provider, "dialog", c.hang);
        ASSERT_NE(SetTimer(us, 7, 50), 0u);
        // Only ticks from here on count. In the 700 ms of one call a 50 ms timer is due about 14
        // times; asking for 5 leaves room for a slow machine.
        Log().clear();
        const std::uint32_t start = GetTickCount();
        const AccSnapshot s = Snapshot(provider->Window(), kLimits);
        const std::uint32_t took = GetTickCount() - start;
        KillTimer(us, 7);
        EXPECT_EQ(s.status, AccStatus::kNotAnswering);
        EXPECT_EQ(s.elements.size(), c.elements);
        EXPECT_LE(took, kLimits.maxMs + kLimits.callMs + 300) << "answered within the bound";
        EXPECT_GE(took, kLimits.callMs) << "a call was waited for as long as its bound";
        int ticks = 0;
        for (const Received& r : Log()) ticks += r.message == kWmTimer ? 1 : 0;
        EXPECT_GE(ticks, 5) << "our thread went on handling messages";
        // Even element 0, which the "walk" case did take, cannot be pressed: the start itself is
        // refused and there is no id to track.
        EXPECT_EQ(AccStartPress(lastSnapshot, 0, 500, us, kAnswer), kNoAccRequest) << "nothing of it is pressed";
    }
}

TEST_F(AccessibilityContract, APressThatHangsIsAnsweredAndTheProgramStillEnds) {
    // Left hanging at the end: the test program ends while the call is out.
    START_PROVIDER(provider, "dialog", "press", 6000, false, true);
    // The hang begins only with a press, so this snapshot is whole.
    const AccSnapshot s = Snapshot(provider->Window());
    const std::uint32_t start = GetTickCount();
    EXPECT_EQ(Press(static_cast<std::size_t>(IndexOf(s, "はい(&Y)")), 600), AccPress::kNotAnswering);
    const std::uint32_t took = GetTickCount() - start;
    EXPECT_GE(took, 600u);
    EXPECT_LE(took, 600u + 300u);
    // Element 3 is いいえ, a different button: the refusal concerns the whole program, which still
    // holds the first press.
    EXPECT_EQ(AccStartPress(lastSnapshot, 3, 500, us, kAnswer), kNoAccRequest) << "its program does not answer";
}

// A call given up stays held in the program until it returns: meanwhile
// nothing of that program is asked; once the call is back, it is.
TEST_F(AccessibilityContract, AProgramHoldingACallOfOursIsAskedNothingUntilItReturns) {
    constexpr std::uint32_t kHangMs = 2500;
    START_PROVIDER(provider, "dialog", "walk", kHangMs);
    // Taken before the hang can begin, so waiting until kHangMs + 500, 3000 ms from here, leaves
    // up to 500 ms for the call to come back.
    const std::uint32_t start = GetTickCount();
    EXPECT_EQ(Snapshot(provider->Window(), {16, 500, 3000, 500}).status, AccStatus::kNotAnswering);
    // About 500 ms have passed of a hang of 2500. Tracked all the same, so that a request started
    // against expectation is released.
    EXPECT_EQ(Track(AccStartSnapshot(provider->Window(), kRoomy, us, kAnswer)), kNoAccRequest)
        << "asked while it holds our call";
    // The probe answers again after its hang; the call returns.
    while (GetTickCount() - start < kHangMs + 500) {
        WaitForMessage(kHangMs + 500 - (GetTickCount() - start));
        // Empties the queue, or a message left in it would end the next wait at once.
        Pump();
    }
    const AccSnapshot s = Snapshot(provider->Window());
    EXPECT_EQ(s.status, AccStatus::kComplete) << "not asked again once the call had returned";
    EXPECT_EQ(s.elements.size(), 5u);
}

TEST_F(AccessibilityContract, AReleasedRequestIsNeverAnswered) {
    START_PROVIDER(provider, "dialog", "ask", 1500);
    // Not tracked, as the test releases it itself.
    const AccRequest id = AccStartSnapshot(provider->Window(), {16, 500, 3000, 700}, us, kAnswer);
    ASSERT_NE(id, kNoAccRequest);
    EXPECT_TRUE(AccRelease(id));
    EXPECT_FALSE(AccRelease(id));
    AccSnapshot s;
    EXPECT_FALSE(AccTakeSnapshot(id, &s));
    // The wait of 1500 ms goes well past the 700 ms bound of the call, so an answer that was still
    // to be sent would have arrived.
    EXPECT_FALSE(WaitForAnswer(id, 1500)) << "the late answer was dropped";
    const AccRequest next = Track(AccStartSnapshot(provider->Window(), kRoomy, us, kAnswer));
    EXPECT_GT(next, id) << "ids are not reused";
}

}  // namespace
}  // namespace contract
