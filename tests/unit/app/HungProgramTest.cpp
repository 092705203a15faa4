// A program that hangs in its accessible objects costs Vennik one thread,
// once: its window answers the ask and every call on its tree then hangs, as
// objects of the multithreaded apartment do. However often it comes back to
// the front it is not asked again until the call held in it returns (it
// answers again, or ends); past a small number of held calls in all programs
// no ask starts at all, and the search by windows goes on as ever.
#include "DrawnDialogs.h"

namespace {

class HungProgramTest : public DrawnDialogTest {
protected:
    // A drawn dialog of a program of its own that answers the ask and hangs in
    // every call on its tree.
    plat::Hwnd HungDialog(const std::string& name) {
        const sim::ProgramId program = desktop.AddProgram(name);
        sim::WindowSpec spec;
        spec.className = "Chrome_WidgetWin_1";
        spec.captionUtf8 = name;
        spec.style = plat::kWsVisible | plat::kWsPopup;
        spec.rect = {300, 300, 600, 420};
        const plat::Hwnd w = desktop.CreateWindowFor(program, spec);
        AccessibleNode tree = Node(kRoleSystemDialog, name, {Drawn("OK")});
        int place = 0;
        Actions(tree, w, place);
        desktop.ServeAccessible(w, tree);
        desktop.HangAccessible(w, {AccessibleHang::At::kTreeCalls});
        return w;
    }

    // From `from` on, `window` and `other` take turns in front, `times` times,
    // 500 ms each; the asks `window` had after each of its times.
    std::shared_ptr<std::vector<int>> TakeTurns(std::uint32_t from, plat::Hwnd window, plat::Hwnd other, int times) {
        auto asks = std::make_shared<std::vector<int>>();
        for (int i = 0; i < times; ++i) {
            const std::uint32_t at = from + static_cast<std::uint32_t>(i) * 1000;
            desktop.At(at, [this, window] { desktop.BringToFront(window); });
            desktop.At(at + 500, [this, window, other, asks] {
                asks->push_back(desktop.AccessibleAsks(window));
                desktop.BringToFront(other);
            });
        }
        return asks;
    }

    // A dialog with nothing to press, in front from the start.
    plat::Hwnd Plain() {
        sim::DialogSpec spec;
        spec.buttons = {{"キャンセル"}};
        return desktop.ShowDialog(other, spec).dialog;
    }
};

TEST_F(HungProgramTest, AHungProgramIsAskedOnceHoweverOftenItComesToTheFront) {
    AccessibleOn();
    const plat::Hwnd hung = HungDialog("hung");
    const plat::Hwnd plain = Plain();
    const auto asks = TakeTurns(kStart + 500, hung, plain, 10);
    std::vector<int> held;
    for (int i = 0; i < 10; ++i) desktop.At(kStart + 900 + i * 1000, [&] { held.push_back(desktop.AccessibleCallsHeld()); });
    // A message box of another program meanwhile is answered as always.
    sim::MessageBoxDialog box;
    desktop.At(kStart + 10600, [&] { box = desktop.ShowMessageBox(other, "次", "x", plat::kMbOkCancel); });
    QuitAt(kStart + 13000);
    EXPECT_EQ(Run(), 0);

    EXPECT_EQ(*asks, std::vector<int>(10, 1)) << "the hung program was asked again";
    EXPECT_EQ(held, std::vector<int>(10, 1)) << "more than one call held";
    EXPECT_EQ(desktop.DialogResult(box.dialog), plat::kIdOk);
    EXPECT_TRUE(Pressed().empty());
}

TEST_F(HungProgramTest, NoneOfItsWindowsIsAskedWhileItHoldsTheCall) {
    AccessibleOn();
    const plat::Hwnd hung = HungDialog("hung");
    // A second drawn dialog of the same program, that would answer.
    plat::Hwnd second{};
    desktop.At(kStart + 1500, [&] {
        sim::WindowSpec spec;
        spec.className = "Chrome_WidgetWin_1";
        spec.captionUtf8 = "二つ目";
        spec.style = plat::kWsVisible | plat::kWsPopup;
        spec.rect = {300, 300, 600, 420};
        second = desktop.CreateWindowFor(desktop.ProgramOf(hung), spec);
        desktop.ServeAccessible(second, Node(kRoleSystemDialog, "二つ目", {Drawn("OK")}));
        desktop.BringToFront(second);
    });
    desktop.At(kStart + 500, [&] { desktop.BringToFront(hung); });
    int asksOfTheFirst = -1;
    desktop.At(kStart + 1400, [&] { asksOfTheFirst = desktop.AccessibleAsks(hung); });
    int asksOfTheSecond = -1;
    desktop.At(kStart + 3000, [&] { asksOfTheSecond = desktop.AccessibleAsks(second); });
    QuitAt(kStart + 4000);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(asksOfTheFirst, 1);
    EXPECT_EQ(asksOfTheSecond, 0) << "another window of the program that holds our call was asked";
    EXPECT_TRUE(Pressed().empty());
}

// What lets the held call go: the program answers again, or ends. Then the
// count comes down, and a window of it in front is asked anew.
struct ReturnCase {
    const char* name;
    bool ends;
};

void PrintTo(const ReturnCase& c, std::ostream* out) { *out << c.name; }

class HeldCallReturns : public HungProgramTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(HeldCallReturns, TheCountComesDownAndItsWindowsAreAskedAgain) {
    AccessibleOn();
    const plat::Hwnd hung = HungDialog("hung");
    const plat::Hwnd plain = Plain();
    TakeTurns(kStart + 500, hung, plain, 3);
    int heldBefore = -1;
    desktop.At(kStart + 3800, [&] {
        heldBefore = desktop.AccessibleCallsHeld();
        if (GetParam().ends) {
            desktop.EndProgram(desktop.ProgramOf(hung));
        } else {
            desktop.HangAccessible(hung, {});
        }
    });
    int heldAfter = -1;
    desktop.At(kStart + 3801, [&] { heldAfter = desktop.AccessibleCallsHeld(); });
    // A drawn dialog of the same program: it answers now. (When the program
    // ended, a new start of it.)
    std::shared_ptr<Drawing> next;
    desktop.At(kStart + 4000, [&] {
        if (!GetParam().ends) desktop.BringToFront(hung);
    });
    if (GetParam().ends) next = DrawnDialogAt(kStart + 4000, Node(kRoleSystemDialog, "確認", {Drawn("OK")}));
    QuitAt(kStart + 7000);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(heldBefore, 1);
    EXPECT_EQ(heldAfter, 0);
    EXPECT_EQ(Pressed(), std::vector<std::string>{"OK"}) << "asked again once its call had returned";
}

INSTANTIATE_TEST_SUITE_P(Returns, HeldCallReturns,
                         ::testing::Values(ReturnCase{"ItAnswersAgain", false}, ReturnCase{"ItEnds", true}),
                         [](const ::testing::TestParamInfo<ReturnCase>& info) { return std::string(info.param.name); });

TEST_F(HungProgramTest, PastTheBoundNoAskStartsAndTheSearchByWindowsGoesOn) {
    AccessibleOn();
    constexpr int kHung = plat::kAccMaxBlockedCalls + 1;
    std::vector<plat::Hwnd> hung;
    for (int i = 0; i < kHung; ++i) hung.push_back(HungDialog("hung" + std::to_string(i)));
    Plain();
    // One after another in front, a second each.
    std::vector<int> held;
    for (int i = 0; i < kHung; ++i) {
        desktop.At(kStart + 500 + i * 1000, [&, i] { desktop.BringToFront(hung[static_cast<std::size_t>(i)]); });
        desktop.At(kStart + 1400 + i * 1000, [&] { held.push_back(desktop.AccessibleCallsHeld()); });
    }
    const std::uint32_t after = kStart + 500 + kHung * 1000;
    std::vector<int> asks;
    desktop.At(after, [&] {
        for (plat::Hwnd w : hung) asks.push_back(desktop.AccessibleAsks(w));
    });
    int callsAtTheBound = -1;
    desktop.At(after, [&] { callsAtTheBound = desktop.AccessibleCalls(); });
    // A healthy drawn dialog is not asked either now; a message box is answered.
    const auto drawn = DrawnDialogAt(after + 100, Node(kRoleSystemDialog, "確認", {Drawn("OK")}));
    sim::MessageBoxDialog box;
    desktop.At(after + 3000, [&] { box = desktop.ShowMessageBox(other, "次", "x", plat::kMbOkCancel); });
    int callsLater = -1;
    desktop.At(after + 2900, [&] { callsLater = desktop.AccessibleCalls(); });
    QuitAt(after + 6000);
    EXPECT_EQ(Run(), 0);

    std::vector<int> expected;
    for (int i = 0; i < kHung; ++i) expected.push_back(std::min(i + 1, plat::kAccMaxBlockedCalls));
    EXPECT_EQ(held, expected) << "the bound is exactly " << plat::kAccMaxBlockedCalls;
    std::vector<int> askedOnce(kHung, 1);
    askedOnce.back() = 0;
    EXPECT_EQ(asks, askedOnce) << "the one past the bound was asked";
    EXPECT_EQ(callsLater, callsAtTheBound) << "an ask started past the bound";
    EXPECT_TRUE(Pressed().empty());
    EXPECT_TRUE(plat::IsWindow(drawn->window));
    EXPECT_EQ(desktop.DialogResult(box.dialog), plat::kIdOk) << "the search by windows stopped";
}

}  // namespace
