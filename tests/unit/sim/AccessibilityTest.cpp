// The simulated accessible trees: what a snapshot lists, when its answer comes
// in virtual time, its limits, slow and hung providers, and presses.
#include "tests/unit/sim/SimFixture.h"

#include <string>
#include <vector>

namespace simtest {
namespace {

using namespace plat;
using sim::AccessibleHang;
using sim::AccessibleNode;

// The message each request here is told to post to our window when it finishes. Its wParam carries
// the request id, so a test can tell whose answer came.
constexpr Msg kAnswer = kWmUser + 40;
// In order: tree depth, number of elements, milliseconds for the whole snapshot, and milliseconds
// for one call. YesNo's tree needs depth 2 and 5 elements, so none of these limits cuts it short.
constexpr AccLimits kRoomy{16, 500, 2000, 500};

// Builds a push button that is a child id of its parent unless told otherwise. A test that serves
// one as the root has to clear asChildId, since a root has no parent to be a child of. The
// rectangle is fixed, so buttons made here share one location unless the caller changes it.
AccessibleNode Button(std::string name, std::string key = {}, bool asChildId = true) {
    AccessibleNode n;
    n.role = kRoleSystemPushButton;
    n.nameUtf8 = std::move(name);
    n.key = std::move(key);
    n.asChildId = asChildId;
    n.location = {400, 380, 480, 404};
    return n;
}

// Sets up another program ("editor") with a dialog to be read, and a window of ours that receives
// the answers. The clock starts at 1000, which lets tests state answer times as absolute numbers,
// such as 1000 + 78.
class AccessibilityTest : public SimTest {
protected:
    void SetUp() override {
        desk.SetTime(1000);
        program = desk.AddProgram("editor");
        us = Make();
        sim::DialogSpec spec;
        spec.captionUtf8 = "確認";
        dialog = desk.ShowDialog(program, spec).dialog;
    }
    // Each test must release the requests it started, or it fails here. A derived fixture that
    // holds a request has to release it before calling this.
    void TearDown() override { EXPECT_EQ(desk.Live().accessibleRequests, 0) << "requests left unreleased"; }

    // A dialog whose buttons are drawn: はい(&Y) as a child id, いいえ(&N) as an
    // object of its own, both inside a grouping.
    void ServeYesNo() {
        // The order in which children are listed below decides the snapshot's indexes: dialog 0,
        // text 1, grouping 2, yes 3, no 4. kGroup, kYes and kNo, the expected rows and the call
        // counts all rest on that order.
        AccessibleNode root;
        root.role = kRoleSystemDialog;
        root.nameUtf8 = "確認";
        root.location = {300, 300, 600, 420};
        AccessibleNode text;
        text.role = kRoleSystemStaticText;
        text.nameUtf8 = "保存しますか?";
        text.asChildId = true;
        AccessibleNode group;
        group.role = kRoleSystemGrouping;
        AccessibleNode yes = Button("はい(&Y)", "yes");
        // The action ends the dialog with the button's id, so a test can read from DialogResult
        // whether a press really ran and which button it hit.
        yes.action = sim::Desktop::EndDialogAction(dialog, kIdYes);
        // As an object of its own this button costs one call more than a child id does, because it
        // is also asked for its number of children.
        AccessibleNode no = Button("いいえ(&N)", "no", false);
        no.state = kStateSystemFocusable;
        no.action = sim::Desktop::EndDialogAction(dialog, kIdNo);
        group.children = {yes, no};
        root.children = {text, group};
        desk.ServeAccessible(dialog, root);
    }

    // The answers our window received: (wParam, time).
    std::vector<std::pair<WParam, std::uint32_t>> Answers() const {
        // Filters by window and message, since g_received also records other traffic. The time
        // kept is the message's own, not the time at which the test looks.
        std::vector<std::pair<WParam, std::uint32_t>> out;
        for (const Received& r : g_received)
            if (r.hwnd == us && r.message == kAnswer) out.emplace_back(r.wParam, r.time);
        return out;
    }

    // A request that is still running can be taken too: the call succeeds and the status is
    // kPending. It fails the test only when the id is not that of a live snapshot.
    AccSnapshot Snapshot(AccRequest id) {
        AccSnapshot s;
        EXPECT_TRUE(AccTakeSnapshot(id, &s));
        return s;
    }

    sim::ProgramId program = 0;
    Hwnd us{};
    Hwnd dialog{};
};

// Reads the whole tree within roomy limits and checks each element's place and content, then a few
// fields that only some elements have.
TEST_F(AccessibilityTest, ASnapshotListsTheTreeDepthFirstWithParentsDepthsAndNames) {
    ServeYesNo();
    const AccRequest id = AccStartSnapshot(dialog, kRoomy, us, kAnswer);
    ASSERT_NE(id, kNoAccRequest);
    desk.RunFor(1000);
    const AccSnapshot s = Snapshot(id);
    EXPECT_EQ(s.status, AccStatus::kComplete);
    // Fatal on purpose: the loop and the checks after it index up to element 4.
    ASSERT_EQ(s.elements.size(), 5u);
    struct Row {
        int parent;
        std::uint32_t depth, role;
        const char* utf8;
    };
    // A parent is an index into the same list, and -1 marks the root. Both buttons name 2, the
    // grouping, and have depth 2, one more than its depth of 1.
    const Row rows[] = {{-1, 0, kRoleSystemDialog, "確認"},
                        {0, 1, kRoleSystemStaticText, "保存しますか?"},
                        {0, 1, kRoleSystemGrouping, ""},
                        {2, 2, kRoleSystemPushButton, "はい(&Y)"},
                        {2, 2, kRoleSystemPushButton, "いいえ(&N)"}};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.elements[i].parent, rows[i].parent);
        EXPECT_EQ(s.elements[i].depth, rows[i].depth);
        EXPECT_EQ(s.elements[i].role, rows[i].role);
        EXPECT_EQ(s.elements[i].nameUtf8, rows[i].utf8);
    }
    // A hex escape runs on for as long as hex digits follow. The "(" ends the last one here; a
    // name that went on with a letter from A to F would need the literal split.
    EXPECT_EQ(s.elements[3].nameAnsi, "\x82\xCD\x82\xA2(&Y)") << "はい in code page 932";
    EXPECT_EQ(s.elements[4].state, kStateSystemFocusable);
    EXPECT_TRUE(s.elements[3].hasLocation);
    EXPECT_EQ(s.elements[3].location, (Rect{400, 380, 480, 404}));
    EXPECT_TRUE(AccRelease(id));
}

// The snapshot carries each name twice, in UTF-8 and in the ANSI code page. The check mark is not
// in code page 932, so it turns into "?" there while the UTF-8 form keeps it.
TEST_F(AccessibilityTest, ANameTheCodePageCannotHoldHasAStandInInItsAnsiForm) {
    AccessibleNode root = Button("OK ✓");
    root.asChildId = false;
    desk.ServeAccessible(dialog, root);
    const AccRequest id = AccStartSnapshot(dialog, kRoomy, us, kAnswer);
    desk.RunFor(100);
    const AccSnapshot s = Snapshot(id);
    ASSERT_EQ(s.elements.size(), 1u);
    EXPECT_EQ(s.elements[0].nameUtf8, "OK ✓");
    EXPECT_EQ(s.elements[0].nameAnsi, "OK ?");
    AccRelease(id);
}

// Each call to the provider costs virtual time, so the moment of the answer follows from the
// number of calls: 26 calls of 3 ms give 78 ms.
TEST_F(AccessibilityTest, TheAnswerIsPostedOnceTheCallsAreSpentAndNotBefore) {
    ServeYesNo();
    desk.SetAccessibleCallMs(dialog, 3);
    const AccRequest id = AccStartSnapshot(dialog, kRoomy, us, kAnswer);
    // The ask 1; the dialog 4 + 2; the text 4; the grouping 4 + 2; はい 4; いいえ, an object without children, 4 + 1.
    const std::uint32_t calls = 26;
    // Runs 77 ms, one short of the end, so an answer that came even 1 ms early would show.
    desk.RunFor(calls * 3 - 1);
    EXPECT_TRUE(Answers().empty());
    EXPECT_EQ(Snapshot(id).status, AccStatus::kPending);
    EXPECT_TRUE(Snapshot(id).elements.empty()) << "nothing shown before the answer";
    desk.RunFor(10);
    ASSERT_EQ(Answers().size(), 1u);
    // The message is stamped 1078, when the last call ended, although the clock has by now run on
    // to 1087.
    EXPECT_EQ(Answers()[0], std::make_pair(static_cast<WParam>(id), 1000u + calls * 3));
    // The Snapshot() calls above added nothing to this count: taking a result reads what is stored
    // and does not go to the provider.
    EXPECT_EQ(desk.AccessibleCalls(), static_cast<int>(calls));
    EXPECT_EQ(Snapshot(id).status, AccStatus::kComplete);
    AccRelease(id);
}

// One table of limits and faults, each with the status, the number of elements kept and the exact
// delay of the answer. Elements read before a limit or a hang stay in the result.
TEST_F(AccessibilityTest, LimitsSlowAndHungProvidersEndTheSnapshotAsTheirRulesSay) {
    struct Case {
        const char* name;
        AccLimits limits;
        std::uint32_t callMs;
        AccessibleHang hang;
        bool programHung;
        AccStatus status;
        std::size_t elements;
        // Milliseconds from the start of the request to the posted answer. The clock is not reset
        // between cases, so absolute times would depend on their order.
        std::uint32_t answerAfter;
    };
    using At = AccessibleHang::At;
    // At 1 ms a call the delays are sums of calls. "three elements" is 1 for the ask, 6 for the
    // dialog, 4 for the text and 6 for the grouping, whose children are fetched before the limit
    // stops the walk: 17. "depth 1" ends at 16, as the grouping's children are only counted.
    // "hangs in the walk" spends 7 ms on the ask and the dialog, then waits out the 500 ms bound
    // of the hung call.
    const Case cases[] = {
        {"roomy", kRoomy, 1, {}, false, AccStatus::kComplete, 5, 26},
        // The grouping is at the limit: its children are counted, not read.
        {"depth 1", {1, 500, 2000, 500}, 1, {}, false, AccStatus::kDepthLimit, 3, 1 + 6 + 4 + 5},
        {"depth 2 takes all", {2, 500, 2000, 500}, 1, {}, false, AccStatus::kComplete, 5, 26},
        {"three elements", {16, 3, 2000, 500}, 1, {}, false, AccStatus::kElementLimit, 3, 1 + 6 + 4 + 6},
        {"five elements take all", {16, 5, 2000, 500}, 1, {}, false, AccStatus::kComplete, 5, 26},
        // 10 ms a call: the ask, the dialog's four and its count end at 60 ms, where no call begins.
        {"time", {16, 500, 60, 500}, 10, {}, false, AccStatus::kTimeLimit, 1, 60},
        {"a call beyond its bound", {16, 500, 2000, 5}, 6, {}, false, AccStatus::kNotAnswering, 0, 5},
        {"hangs at the ask", kRoomy, 1, {At::kAsk, 0}, false, AccStatus::kNotAnswering, 0, 500},
        // Call 7 after the ask is the text's first.
        {"hangs in the walk", kRoomy, 1, {At::kWalkCall, 7}, false, AccStatus::kNotAnswering, 1, 1 + 6 + 500},
        {"hangs at a press only", kRoomy, 1, {At::kPress, 0}, false, AccStatus::kComplete, 5, 26},
        {"its program is hung", kRoomy, 1, {}, true, AccStatus::kNotAnswering, 0, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Tree, call cost, hang and hung flag are set anew for every case, because they all belong
        // to the shared desktop and would otherwise carry over from the case before.
        ServeYesNo();
        desk.SetAccessibleCallMs(dialog, c.callMs);
        desk.HangAccessible(dialog, c.hang);
        desk.SetHung(program, c.programHung);
        // Without this the answers of earlier cases would still be counted below, where exactly
        // one is expected.
        g_received.clear();
        const std::uint32_t start = desk.Now();
        const AccRequest id = AccStartSnapshot(dialog, c.limits, us, kAnswer);
        // Longer than the largest bound in the table, 2000 + 500 ms, so every case has been
        // answered by then.
        desk.RunFor(3000);
        const AccSnapshot s = Snapshot(id);
        EXPECT_EQ(s.status, c.status);
        EXPECT_EQ(s.elements.size(), c.elements);
        ASSERT_EQ(Answers().size(), 1u);
        EXPECT_EQ(Answers()[0].second - start, c.answerAfter);
        // The time limit stops new calls from beginning, but a call already begun may still use up
        // its own bound. That is why callMs is added to maxMs.
        EXPECT_LE(Answers()[0].second - start, c.limits.maxMs + c.limits.callMs) << "the bound of every answer";
        AccRelease(id);
        desk.SetHung(program, false);
    }
}

// Tells two outcomes apart: a window that exists but serves no tree gives kNoObject, while no
// window at all, or a destroyed one, gives kFailed.
TEST_F(AccessibilityTest, WindowsWithoutATreeServeNoObjectAndAGoneWindowFails) {
    sim::WindowSpec spec;
    spec.className = "Plain";
    const Hwnd plain = desk.CreateWindowFor(program, spec);
    struct Case {
        const char* name;
        Hwnd window;
        AccStatus status;
    };
    const Case cases[] = {{"another program's", plain, AccStatus::kNoObject},
                          {"ours", us, AccStatus::kNoObject},
                          {"none", kNoWindow, AccStatus::kFailed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_received.clear();
        const AccRequest id = AccStartSnapshot(c.window, kRoomy, us, kAnswer);
        desk.RunFor(100);
        EXPECT_EQ(Snapshot(id).status, c.status);
        // The outcome without a tree is also posted, exactly once, so a caller can wait for the
        // message whatever the result.
        EXPECT_EQ(Answers().size(), 1u);
        AccRelease(id);
    }
    ServeYesNo();
    // The tree was served before the window went, so this shows that the provider's tree does not
    // outlive its window.
    ASSERT_TRUE(desk.Destroy(dialog));
    const AccRequest id = AccStartSnapshot(dialog, kRoomy, us, kAnswer);
    desk.RunFor(100);
    EXPECT_EQ(Snapshot(id).status, AccStatus::kFailed) << "its tree went with it";
    AccRelease(id);
}

// Where ServeYesNo's elements stand in its snapshot, depth first: the group
// (which has no default action), then the two buttons.
constexpr std::size_t kGroup = 2;
constexpr std::size_t kYes = 3;
constexpr std::size_t kNo = 4;

// Starts each test from a finished snapshot of YesNo's tree, as a press names its target by a
// snapshot and an index in it.
class AccessiblePressTest : public AccessibilityTest {
protected:
    void SetUp() override {
        AccessibilityTest::SetUp();
        ServeYesNo();
        snapshot = AccStartSnapshot(dialog, kRoomy, us, kAnswer);
        desk.RunFor(100);
        // Drops the snapshot's own answer, so that Answers() holds only what the test itself
        // causes.
        g_received.clear();
    }
    // The order matters: the base class checks that no request is left. A test that released the
    // snapshot itself sets it to kNoAccRequest, for which AccRelease merely returns false.
    void TearDown() override {
        AccRelease(snapshot);
        AccessibilityTest::TearDown();
    }
    AccPress PressResult(AccRequest id) {
        // Starts from a failure, so a take that does not fill it in cannot pass for kDone.
        AccPress p = AccPress::kFailed;
        EXPECT_TRUE(AccTakePress(id, &p));
        return p;
    }
    AccRequest snapshot = kNoAccRequest;
};

// A press takes a single call, so at 7 ms a call both the action and its answer fall at start + 7.
TEST_F(AccessiblePressTest, APressRunsTheDefaultActionAndIsAnsweredAfterItsCall) {
    desk.SetAccessibleCallMs(dialog, 7);
    const std::uint32_t start = desk.Now();
    const AccRequest press = AccStartPress(snapshot, kYes, 500, us, kAnswer);
    ASSERT_NE(press, kNoAccRequest);
    EXPECT_NE(press, snapshot);
    // No virtual time has passed since the start, so the request exists but has no outcome yet.
    EXPECT_EQ(PressResult(press), AccPress::kPending);
    desk.RunFor(100);
    EXPECT_EQ(PressResult(press), AccPress::kDone);
    ASSERT_EQ(Answers().size(), 1u);
    EXPECT_EQ(Answers()[0], std::make_pair(static_cast<WParam>(press), start + 7));
    EXPECT_EQ(desk.DialogResult(dialog), kIdYes);
    ASSERT_EQ(desk.AccessiblePresses().size(), 1u);
    EXPECT_EQ(desk.AccessiblePresses()[0].key, "yes");
    EXPECT_EQ(desk.AccessiblePresses()[0].time, start + 7);
    AccSnapshot s;
    EXPECT_FALSE(AccTakeSnapshot(press, &s)) << "a press is not a snapshot";
    AccRelease(press);
}

// What the provider does to a press after the find.
enum class PressFault { kRemoved, kWindowDestroyed, kNoDefaultAction, kHangsAtThePress, kProgramHangs, kSlowerThanTheBound };

struct PressCase {
    const char* name;
    PressFault fault;
    std::size_t index;
    AccPress result;
    // Whether the provider ran the action, checked apart from the result: a press can be reported
    // as not answered and still take effect.
    bool acted;
    // GoogleTest finds this by argument lookup and prints the case's name in place of its raw
    // bytes.
    friend void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }
};

class WhatTheProviderAnswers : public AccessiblePressTest, public ::testing::WithParamInterface<PressCase> {
protected:
    // Called after the snapshot is finished, so the element was there when it was found and the
    // fault meets only the press.
    void Arrange(PressFault fault) {
        switch (fault) {
            case PressFault::kRemoved: ASSERT_TRUE(desk.RemoveAccessibleElement(dialog, "no")); break;
            case PressFault::kWindowDestroyed: ASSERT_TRUE(desk.Destroy(dialog)); break;
            // Nothing to arrange: the case aims at kGroup, which was served without an action.
            case PressFault::kNoDefaultAction: break;
            case PressFault::kHangsAtThePress: desk.HangAccessible(dialog, {AccessibleHang::At::kPress, 0}); break;
            case PressFault::kProgramHangs: desk.SetHung(program, true); break;
            // 900 ms is over the 500 ms bound given to the press but inside the 2000 ms the test
            // runs, so the action is seen to happen after the answer.
            case PressFault::kSlowerThanTheBound: desk.SetAccessibleCallMs(dialog, 900); break;
        }
    }
};

TEST_P(WhatTheProviderAnswers, APressWith) {
    const PressCase& c = GetParam();
    Arrange(c.fault);
    // The count is compared before and after, so the check does not depend on what the desktop
    // recorded earlier.
    const std::size_t pressesBefore = desk.AccessiblePresses().size();
    const std::uint32_t start = desk.Now();
    const AccRequest press = AccStartPress(snapshot, c.index, 500, us, kAnswer);
    ASSERT_NE(press, kNoAccRequest);
    desk.RunFor(2000);
    EXPECT_EQ(PressResult(press), c.result);
    ASSERT_EQ(Answers().size(), 1u);
    // Whatever the fault, the answer comes within the bound passed to AccStartPress.
    EXPECT_LE(Answers()[0].second - start, 500u);
    EXPECT_EQ(desk.AccessiblePresses().size() - pressesBefore, c.acted ? 1u : 0u);
    AccRelease(press);
    desk.SetHung(program, false);
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Providers, WhatTheProviderAnswers,
    ::testing::Values(
        PressCase{"RemovedAfterTheFind", PressFault::kRemoved, kNo, AccPress::kGone, false},
        PressCase{"ItsWindowDestroyed", PressFault::kWindowDestroyed, kYes, AccPress::kGone, false},
        PressCase{"NoDefaultAction", PressFault::kNoDefaultAction, kGroup, AccPress::kFailed, false},
        PressCase{"HangsAtThePress", PressFault::kHangsAtThePress, kYes, AccPress::kNotAnswering, false},
        PressCase{"ItsProgramHangs", PressFault::kProgramHangs, kYes, AccPress::kNotAnswering, false},
        PressCase{"SlowerThanTheBoundItStillActs", PressFault::kSlowerThanTheBound, kYes, AccPress::kNotAnswering,
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccessiblePressTest, ARefusedActionIsToldApart) {
    AccessibleNode root = Button("OK");
    root.asChildId = false;
    root.refuseAction = true;
    // Fails the test if the provider runs the action in spite of refusing it; the result alone
    // would not show that.
    root.action = [] { FAIL() << "a refused action ran"; };
    desk.ServeAccessible(dialog, root);
    const AccRequest s = AccStartSnapshot(dialog, kRoomy, us, kAnswer);
    desk.RunFor(100);
    const AccRequest press = AccStartPress(s, 0, 500, us, kAnswer);
    desk.RunFor(100);
    EXPECT_EQ(PressResult(press), AccPress::kRefused);
    AccRelease(press);
    AccRelease(s);
}

// A press is refused at once, with kNoAccRequest and no posted answer, when its source cannot
// supply a usable element.
TEST_F(AccessiblePressTest, OnlyAFinishedAnsweringSnapshotsElementsCanBePressed) {
    // The snapshot has elements 0 to 4, so 5 is the first index past the end.
    EXPECT_EQ(AccStartPress(snapshot, 5, 500, us, kAnswer), kNoAccRequest) << "no such element";
    const AccRequest pending = AccStartSnapshot(dialog, kRoomy, us, kAnswer);
    EXPECT_EQ(AccStartPress(pending, 0, 500, us, kAnswer), kNoAccRequest) << "not answered yet";
    // After the ask, calls 1 to 6 are the dialog's and 7 to 10 the text's. The hang therefore
    // comes once the dialog is read, which gives a snapshot that has an element but did not
    // finish.
    desk.HangAccessible(dialog, {AccessibleHang::At::kWalkCall, 10});
    const AccRequest hung = AccStartSnapshot(dialog, kRoomy, us, kAnswer);
    desk.RunFor(1000);
    AccSnapshot s;
    ASSERT_TRUE(AccTakeSnapshot(hung, &s));
    ASSERT_EQ(s.status, AccStatus::kNotAnswering);
    ASSERT_FALSE(s.elements.empty());
    EXPECT_EQ(AccStartPress(hung, 0, 500, us, kAnswer), kNoAccRequest) << "its program does not answer";
    // This snapshot is complete and was good for a press before. It is refused now because of the
    // program's state, not its own.
    EXPECT_EQ(AccStartPress(snapshot, kYes, 500, us, kAnswer), kNoAccRequest) << "its program holds a call of ours";
    // Ending the hang is enough to make the same snapshot usable again.
    desk.HangAccessible(dialog, {});
    const AccRequest press = AccStartPress(snapshot, kYes, 500, us, kAnswer);
    EXPECT_EQ(AccStartPress(press, 0, 500, us, kAnswer), kNoAccRequest) << "a press has no elements";
    for (AccRequest r : {pending, hung, press}) EXPECT_TRUE(AccRelease(r));
}

// Releasing a request stops its answer, not the call already under way in the other program.
TEST_F(AccessiblePressTest, AReleasedRequestIsNeverAnsweredAndItsIdNeverComesBack) {
    desk.SetAccessibleCallMs(dialog, 20);
    const AccRequest press = AccStartPress(snapshot, kYes, 500, us, kAnswer);
    const AccRequest read = AccStartSnapshot(dialog, kRoomy, us, kAnswer);
    // The fixture's snapshot, the press and the new read.
    EXPECT_EQ(desk.Live().accessibleRequests, 3);
    EXPECT_TRUE(AccRelease(press));
    EXPECT_TRUE(AccRelease(read));
    EXPECT_FALSE(AccRelease(read)) << "released once";
    desk.RunFor(2000);
    EXPECT_TRUE(Answers().empty()) << "late answers are dropped";
    AccPress p;
    AccSnapshot s;
    EXPECT_FALSE(AccTakePress(press, &p));
    EXPECT_FALSE(AccTakeSnapshot(read, &s));
    EXPECT_EQ(desk.DialogResult(dialog), kIdYes) << "the provider still did what it was asked";
    const AccRequest next = AccStartSnapshot(dialog, kRoomy, us, kAnswer);
    // Ids keep growing, so an id held too long cannot come to mean a newer request.
    EXPECT_GT(next, read);
    AccRelease(next);
    EXPECT_FALSE(AccRelease(kNoAccRequest));
}

// A press needs its snapshot only when it starts; after that the two can be released in either
// order.
TEST_F(AccessiblePressTest, ReleasingTheSnapshotKeepsAPressAlreadyStarted) {
    const AccRequest press = AccStartPress(snapshot, kNo, 500, us, kAnswer);
    EXPECT_TRUE(AccRelease(snapshot));
    // Keeps TearDown from releasing the same id a second time.
    snapshot = kNoAccRequest;
    desk.RunFor(100);
    EXPECT_EQ(PressResult(press), AccPress::kDone);
    EXPECT_EQ(desk.DialogResult(dialog), kIdNo);
    AccRelease(press);
}

}  // namespace
}  // namespace simtest
