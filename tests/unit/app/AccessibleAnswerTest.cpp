// Dialogs that draw their own buttons, answered through their accessible tree
// when the settings ask for it: the find and the press at the assent's time,
// the dialog-only rule, buttons left alone, providers that hang at the ask,
// during the walk and at the press while the next dialog is answered, the
// walk's limits, a pause between find and press, a button gone before the
// press, and the record's line. Without the setting nothing is asked.
#include "DrawnDialogs.h"

namespace {

using AccessibleAnswerTest = DrawnDialogTest;

TEST_F(AccessibleAnswerTest, ADrawnOkIsFoundAndPressedByItsDefaultActionAtTheAssentsTime) {
    AccessibleOn();
    const auto d = DrawnDialogAt(kStart + 500, Node(kRoleSystemDialog, "確認", {Drawn("キャンセル"), Drawn("OK")}));
    SampleEveryMs(kStart + 500, kStart + 3500);
    QuitAt(kStart + 4000);
    EXPECT_EQ(Run(), 0);

    ASSERT_EQ(Pressed(), std::vector<std::string>{"OK"});
    const auto shown = FirstTime(kStart + 500, [](const Sample& s) { return s.mascot && s.balloon; });
    ASSERT_TRUE(shown.has_value());
    const AssentMarks m = AssentFrom(*shown);
    EXPECT_EQ(FirstTime(*shown, [](const Sample& s) { return s.assent; }), m.picture);
    const std::uint32_t press = desktop.AccessiblePresses()[0].time;
    EXPECT_GE(press, m.press);
    EXPECT_LE(press, m.press + 2) << "the default action is one call of a millisecond";
    EXPECT_EQ(FirstTime(m.picture, [](const Sample& s) { return !s.mascot && !s.balloon; }), m.hidden);
    EXPECT_EQ(closedBy[d->window], 2);
    EXPECT_EQ(RecordColumns(), std::vector<std::string>{"other.exe\t確認\tOK\t(accessible)\tpressed"});
}

// Which button of a tree is pressed, if any, through the user's path.
struct TreeCase {
    const char* name;
    AccessibleNode tree;
    bool ownedPopup;
    std::vector<std::string> pressed;
};

void PrintTo(const TreeCase& c, std::ostream* out) { *out << c.name; }

class AccessibleTrees : public AccessibleAnswerTest, public ::testing::WithParamInterface<TreeCase> {};

TEST_P(AccessibleTrees, TheButtonPressedIsTheOneTheRuleChooses) {
    AccessibleOn();
    DrawnDialogAt(kStart + 500, GetParam().tree, GetParam().ownedPopup);
    QuitAt(kStart + 4000);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Pressed(), GetParam().pressed);
}

AccessibleNode PageWithDialog() {
    AccessibleNode page = Node(kRoleSystemDocument, "ページ", {Drawn("OK")});
    page.children[0].key = "page OK";
    AccessibleNode dialog = Node(kRoleSystemDialog, "確認", {Node(kRoleSystemGrouping, "", {Drawn("OK")})});
    return Node(kRoleSystemClient, "ブラウザー", {page, dialog});
}

AccessibleNode OffScreen() {
    AccessibleNode ok = Drawn("OK");
    ok.location = {1100, 380, 1180, 404};
    return Node(kRoleSystemDialog, "", {ok});
}

INSTANTIATE_TEST_SUITE_P(
    Rule, AccessibleTrees,
    ::testing::Values(
        TreeCase{"WordsOutrankTreeOrder", Node(kRoleSystemDialog, "", {Drawn("はい(&Y)"), Drawn("OK")}), false, {"OK"}},
        TreeCase{"AnAlertsOkAsAnObjectOfItsOwn", Node(kRoleSystemAlert, "", {Drawn("OK", 0, false)}), false, {"OK"}},
        TreeCase{"AnOwnedPopupsOkUnderItsClient", Node(kRoleSystemClient, "", {Drawn("OK")}), true, {"OK"}},
        TreeCase{"AMainWindowsOkIsLeftAlone", Node(kRoleSystemClient, "", {Drawn("OK")}), false, {}},
        TreeCase{"ThePagesOkIsLeftAloneTheDialogsInsideItIsPressed", PageWithDialog(), false, {"OK"}},
        TreeCase{"AnUnavailableOkIsPassedOver",
                 Node(kRoleSystemDialog, "", {Drawn("OK", plat::kStateSystemUnavailable), Drawn("はい(&Y)")}), false,
                 {"はい(&Y)"}},
        TreeCase{"AnInvisibleOkIsLeftAlone", Node(kRoleSystemDialog, "", {Drawn("OK", plat::kStateSystemInvisible)}),
                 false, {}},
        TreeCase{"AnOkOffTheScreenIsLeftAlone", OffScreen(), false, {}}),
    [](const ::testing::TestParamInfo<TreeCase>& info) { return std::string(info.param.name); });

TEST_F(AccessibleAnswerTest, WithoutTheSettingNothingIsAsked) {
    const auto d = DrawnDialogAt(kStart + 500, Node(kRoleSystemDialog, "確認", {Drawn("OK")}));
    QuitAt(kStart + 4000);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(desktop.AccessibleCalls(), 0);
    EXPECT_TRUE(Pressed().empty());
    EXPECT_TRUE(plat::IsWindow(d->window));
}

// A provider that hangs, at each place it can; meanwhile a message box of
// another program comes to the front and is answered as always, and the tray
// menu's quit ends Vennik.
struct HangCase {
    const char* name;
    AccessibleHang hang;
    std::vector<std::string> pressed;  // of the drawn dialog
    std::vector<std::string> record;   // the record's lines
};

void PrintTo(const HangCase& c, std::ostream* out) { *out << c.name; }

const std::string kNextPressed = "other.exe\t次\tOK\tButton\tpressed";
const std::string kStayed = "other.exe\t確認\tOK\t(accessible)\tstayed";

class HungProviders : public AccessibleAnswerTest, public ::testing::WithParamInterface<HangCase> {};

TEST_P(HungProviders, CostVennikNothingAndTheNextDialogIsAnswered) {
    AccessibleOn();
    const HangCase& c = GetParam();
    const auto d = DrawnDialogAt(kStart + 500, Node(kRoleSystemDialog, "確認", {Drawn("OK")}), true,
                                 [this, hang = c.hang](plat::Hwnd w) { desktop.HangAccessible(w, hang); });
    sim::MessageBoxDialog box;
    desktop.At(kStart + 4000, [&] { box = desktop.ShowMessageBox(other, "次", "x", plat::kMbOkCancel); });
    QuitAt(kStart + 8000);
    EXPECT_EQ(Run(), 0) << "the quit came through";
    EXPECT_EQ(desktop.DialogResult(box.dialog), plat::kIdOk) << "the next dialog was answered";
    EXPECT_EQ(Pressed(), c.pressed);
    EXPECT_EQ(RecordColumns(), c.record);
    (void)d;
}

INSTANTIATE_TEST_SUITE_P(
    Hangs, HungProviders,
    ::testing::Values(HangCase{"AtTheAsk", {AccessibleHang::At::kAsk}, {}, {kNextPressed}},
                      HangCase{"DuringTheWalk", {AccessibleHang::At::kWalkCall, 3}, {}, {kNextPressed}},
                      // The press was asked for and never came back: the dialog is still
                      // there. Back in front once the box has gone, it is not asked again:
                      // its program still holds the press's call.
                      HangCase{"AtThePress", {AccessibleHang::At::kPress}, {}, {kStayed, kNextPressed}}),
    [](const ::testing::TestParamInfo<HangCase>& info) { return std::string(info.param.name); });

TEST_F(AccessibleAnswerTest, ATreeBeyondTheWalksLimitsIsAskedOnceWhileItsWindowStaysInFront) {
    AccessibleOn();
    // A page of five hundred elements; the dialog's button comes after them.
    AccessibleNode page = Node(kRoleSystemDocument, "ページ");
    for (int i = 0; i < 500; ++i) page.children.push_back(Node(plat::kRoleSystemStaticText, "行"));
    for (AccessibleNode& line : page.children) line.asChildId = true;
    const auto d = DrawnDialogAt(kStart + 500, Node(kRoleSystemClient, "", {page, Node(kRoleSystemDialog, "",
                                                                                       {Drawn("OK")})}),
                                 false);
    int callsAfterFirstAnswer = -1;
    desktop.At(kStart + 4000, [&] { callsAfterFirstAnswer = desktop.AccessibleCalls(); });
    // A settings change searches the window in front again: the tree is not asked for again.
    desktop.At(kStart + 4100, [&] { desktop.WriteFile(AppDataFile(), "[Watch]\r\nAccessible = yes\r\nWords = OK\r\n"); });
    int callsLater = -1;
    desktop.At(kStart + 8000, [&] { callsLater = desktop.AccessibleCalls(); });
    // Another window in front, then the same again: asked anew.
    sim::MessageBoxDialog box;
    desktop.At(kStart + 8100, [&] { box = desktop.ShowMessageBox(other, "次", "x", plat::kMbOkCancel); });
    desktop.At(kStart + 11000, [&] { desktop.BringToFront(d->window); });
    int callsAtLast = -1;
    desktop.At(kStart + 14000, [&] { callsAtLast = desktop.AccessibleCalls(); });
    QuitAt(kStart + 14100);
    EXPECT_EQ(Run(), 0);
    EXPECT_GT(callsAfterFirstAnswer, 400) << "the walk went up to its limit";
    EXPECT_EQ(callsLater, callsAfterFirstAnswer);
    EXPECT_GT(callsAtLast, callsLater);
    EXPECT_TRUE(Pressed().empty()) << "the button past the limit was never seen";
}

TEST_F(AccessibleAnswerTest, AButtonDeeperThanTheWalkGoesIsNotSeen) {
    AccessibleOn();
    AccessibleNode deep = Drawn("OK");
    for (int level = 0; level < 17; ++level) deep = Node(kRoleSystemGrouping, "", {deep});
    DrawnDialogAt(kStart + 500, Node(kRoleSystemDialog, "", {deep}), false);
    QuitAt(kStart + 4000);
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(Pressed().empty());
}

TEST_F(AccessibleAnswerTest, AButtonAfterABranchCutByTheDepthLimitIsPressed) {
    AccessibleOn();
    AccessibleNode deep = Drawn("はい(&Y)");
    for (int level = 0; level < 17; ++level) deep = Node(kRoleSystemGrouping, "", {deep});
    DrawnDialogAt(kStart + 500, Node(kRoleSystemDialog, "", {deep, Drawn("OK")}), false);
    QuitAt(kStart + 4000);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Pressed(), std::vector<std::string>{"OK"});
}

// The answer comes 110 ms after the ask: the window leaves the front 105 ms
// after it, after the tick that still saw it there and before the next one.
TEST_F(AccessibleAnswerTest, AnAnswerThatComesAfterItsWindowLeftTheFrontIsDropped) {
    AccessibleOn();
    const auto d = DrawnDialogAt(kStart + 550, Node(kRoleSystemDialog, "確認", {Drawn("OK")}), true,
                                 [this](plat::Hwnd w) { desktop.SetAccessibleCallMs(w, 10); });
    plat::Hwnd elsewhere{};
    desktop.At(kStart + 540, [&] {
        sim::DialogSpec spec;
        spec.buttons = {{"キャンセル"}};
        spec.inFront = false;
        elsewhere = desktop.ShowDialog(other, spec).dialog;
    });
    auto asked = std::make_shared<std::optional<std::uint32_t>>();
    for (std::uint32_t t = kStart + 551; t != kStart + 1000; ++t) {
        desktop.At(t, [this, d, asked, t, &elsewhere] {
            if (*asked || desktop.AccessibleAsks(d->window) == 0) return;
            *asked = t - 1;
            desktop.At(t - 1 + 105, [this, &elsewhere] { desktop.BringToFront(elsewhere); });
        });
    }
    SampleEveryMs(kStart + 500, kStart + 3500);
    QuitAt(kStart + 4000);
    EXPECT_EQ(Run(), 0);
    ASSERT_TRUE(asked->has_value()) << "the drawn dialog was never asked";
    EXPECT_EQ(FirstTime(kStart + 500, [](const Sample& s) { return s.mascot || s.balloon; }), std::nullopt)
        << "the answer counted as in front";
    EXPECT_TRUE(Pressed().empty());
    EXPECT_TRUE(plat::IsWindow(d->window));
}

// A window whose tree takes over a second to read is in front; a drawn dialog
// of the same program comes up meanwhile: it is asked, and its OK pressed.
TEST_F(AccessibleAnswerTest, ADrawnDialogInFrontWhileTheTreeBeforeIsStillReadIsAsked) {
    AccessibleOn();
    AccessibleNode page = Node(kRoleSystemDocument, "ページ", {Node(plat::kRoleSystemStaticText, "行")});
    const auto slow = DrawnDialogAt(kStart + 500, Node(kRoleSystemClient, "本体", {page}), false,
                                    [this](plat::Hwnd w) { desktop.SetAccessibleCallMs(w, 80); });
    int requestsThen = -1;
    desktop.At(kStart + 800, [&] { requestsThen = desktop.Live().accessibleRequests; });
    const auto d = DrawnDialogAt(kStart + 800, Node(kRoleSystemDialog, "確認", {Drawn("OK")}));
    SampleEveryMs(kStart + 500, kStart + 4000);
    QuitAt(kStart + 4500);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(requestsThen, 1) << "the first tree was no longer being read";
    EXPECT_EQ(desktop.AccessibleAsks(d->window), 1);
    EXPECT_EQ(Pressed(), std::vector<std::string>{"OK"});
    EXPECT_EQ(closedBy[d->window], 1);
    const auto shown = FirstTime(kStart + 800, [](const Sample& s) { return s.mascot; });
    ASSERT_TRUE(shown.has_value());
    EXPECT_LE(*shown, kStart + 800 + 100 + 20) << "found at the tick after it came, once its small tree was read";
    (void)slow;
}

TEST_F(AccessibleAnswerTest, APauseBetweenFindAndPressDropsThePressAndResumingAsksAnew) {
    AccessibleOn();
    const auto d = DrawnDialogAt(kStart + 500, Node(kRoleSystemDialog, "確認", {Drawn("OK")}));
    // Found by kStart + 700 at the latest; the press would come 800 ms later.
    ChooseFromTrayAt(kStart + 1000, "一時停止");
    std::vector<std::string> pressedWhilePaused;
    desktop.At(kStart + 3000, [&] { pressedWhilePaused = Pressed(); });
    desktop.At(kStart + 3090, [this] { desktop.BringToFront(desktop.Taskbar()); });
    ChooseFromTrayAt(kStart + 3100, "一時停止");
    QuitAt(kStart + 6000);
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(pressedWhilePaused.empty());
    EXPECT_EQ(Pressed(), std::vector<std::string>{"OK"}) << "resumed: the window in front was asked anew";
    EXPECT_FALSE(plat::IsWindow(d->window));
}

TEST_F(AccessibleAnswerTest, AButtonGoneBetweenFindAndPressIsRecordedGone) {
    AccessibleOn();
    const auto d = DrawnDialogAt(kStart + 500, Node(kRoleSystemDialog, "確認", {Drawn("OK")}));
    desktop.At(kStart + 1200, [&] { EXPECT_TRUE(desktop.RemoveAccessibleElement(d->window, "OK")); });
    QuitAt(kStart + 4000);
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(Pressed().empty());
    EXPECT_EQ(RecordColumns(), std::vector<std::string>{"other.exe\t確認\tOK\t(accessible)\tgone"});
}

}  // namespace
