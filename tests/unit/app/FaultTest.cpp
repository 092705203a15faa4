// What other programs do wrong around a press: a target that vanishes at any
// point of the sequence, a caption that cannot be read, no foreground window
// at all, a target whose program stops answering in the middle of the press.
// In every case nothing is reported, the next dialog is answered, and the
// program still ends cleanly: no icon in the notification area, no app-bar
// registration, no live handle (the last checked by the fixture).
#include "AppFixture.h"

namespace {

constexpr const char* kAbout = "About Vennik";

class FaultTest : public AppTest {
protected:
    void ExpectNothingReportedAndACleanEnd() {
        EXPECT_EQ(ErrorTexts(), std::vector<std::string>{});
        EXPECT_TRUE(desktop.TrayIcons().empty()) << "the icon stayed in the notification area";
        EXPECT_TRUE(desktop.AppBars().empty()) << "the app-bar registration stayed";
    }

    // A dialog of `program` with one "Button" captioned OK, whose window
    // procedure runs `onDown` when the button receives a button-down.
    plat::Hwnd DialogWithButton(sim::ProgramId program, std::function<void()> onDown, plat::Hwnd* button) {
        sim::DialogSpec spec;
        spec.className = "TMessageForm";
        spec.buttons = {{"OK", "Button",
                         [onDown = std::move(onDown)](plat::Hwnd h, plat::Msg m, plat::WParam w, plat::LParam l) {
                             if (m == plat::kWmLButtonDown && onDown) onDown();
                             return sim::Desktop::BuiltinProc(h, m, w, l);
                         }}};
        const sim::Dialog dialog = desktop.ShowDialog(program, spec);
        *button = dialog.buttons.at(0);
        return dialog.dialog;
    }
};

// When, counted from the find, the target's dialog goes away.
struct Vanishing {
    const char* name;
    std::uint32_t afterFind;  // 0: its own button destroys it on the first click
    friend void PrintTo(const Vanishing& v, std::ostream* os) { *os << v.name; }
};

class VanishingTarget : public FaultTest, public ::testing::WithParamInterface<Vanishing> {};

TEST_P(VanishingTarget, TheSequenceRunsItsCourseAndTheNextDialogIsAnswered) {
    const Vanishing v = GetParam();
    const AssentMarks m = AssentFrom(kStart + 600);  // the tick that finds it
    plat::Hwnd dialog{};
    plat::Hwnd button{};
    desktop.At(kStart + 550, [&] {
        dialog = DialogWithButton(
            other, [&] { if (v.afterFind == 0) desktop.Destroy(dialog); }, &button);
    });
    if (v.afterFind != 0) desktop.At(m.found + v.afterFind, [&] { desktop.Destroy(dialog); });
    sim::MessageBoxDialog next;
    desktop.At(m.found + 1850, [&] { next = desktop.ShowMessageBox(other, "確認", "次", plat::kMbOkCancel); });
    SampleEveryMs(kStart + 101, m.found + 2000);
    QuitAt(m.found + 3800);

    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(FirstTime(kStart + 101, [](const Sample& s) { return s.mascot; }), m.found);
    EXPECT_EQ(FirstTime(m.found, [](const Sample& s) { return s.assent; }), m.picture);
    // The press goes nowhere, or stops at the click that took the window away;
    // the linger and the hiding keep their time.
    EXPECT_EQ(FirstTime(m.picture + 1, [](const Sample& s) { return !s.mascot; }), m.hidden);
    EXPECT_EQ(At(m.hidden)->timer1, 100u);
    EXPECT_EQ(desktop.ProgramOf(dialog), -1) << "the dialog did not vanish";
    EXPECT_EQ(desktop.DialogResult(next.dialog), plat::kIdOk);
    ExpectNothingReportedAndACleanEnd();
}

INSTANTIATE_TEST_SUITE_P(When, VanishingTarget,
                         ::testing::Values(Vanishing{"RightAfterTheFind", 1}, Vanishing{"BeforeThePicture", 300},
                                           Vanishing{"InTheWaitBeforeThePress", 750},
                                           Vanishing{"AtItsFirstClick", 0}, Vanishing{"InTheLinger", 1200}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FaultTest, NoForegroundWindowIsSearchedHarmlesslyAndDialogsAfterItAreAnswered) {
    sim::WindowSpec spec;
    spec.className = "Notepad";
    spec.style = plat::kWsPopup | plat::kWsVisible;
    spec.rect = {100, 100, 400, 300};
    const plat::Hwnd plain = desktop.CreateWindowFor(other, spec);
    desktop.At(kStart + 150, [&] { desktop.BringToFront(plain); });
    // Nothing else can take the activation: the foreground becomes 0.
    desktop.At(kStart + 350, [&] { desktop.Destroy(plain); });
    std::vector<plat::Hwnd> foregrounds;
    for (std::uint32_t at : {kStart + 360u, kStart + 2700u}) {
        desktop.At(at, [&] { foregrounds.push_back(desktop.Foreground()); });
    }
    sim::MessageBoxDialog first;
    sim::MessageBoxDialog second;
    desktop.At(kStart + 550, [&] { first = desktop.ShowMessageBox(other, "確認", "一", plat::kMbOk); });
    // The first dialog closes with its press; nothing is in front again until
    // the second one comes.
    desktop.At(kStart + 2950, [&] { second = desktop.ShowMessageBox(other, "確認", "二", plat::kMbYesNo); });
    SampleEveryMs(kStart + 101, kStart + 5000);
    QuitAt(kStart + 5100);

    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(foregrounds, (std::vector<plat::Hwnd>{plat::kNoWindow, plat::kNoWindow}));
    EXPECT_EQ(desktop.DialogResult(first.dialog), plat::kIdOk);
    EXPECT_EQ(desktop.DialogResult(second.dialog), plat::kIdYes);
    EXPECT_EQ(FirstTime(kStart + 101, [](const Sample& s) { return s.mascot; }), kStart + 600);
    const auto secondFound = FirstTime(kStart + 2950, [](const Sample& s) { return s.mascot; });
    ASSERT_TRUE(secondFound.has_value());
    EXPECT_LE(*secondFound - (kStart + 2950), 100u) << "not found at the next tick";
    ExpectNothingReportedAndACleanEnd();
}

TEST_F(FaultTest, ACaptionThatCannotBeReadCountsAsEmptyAndTheNextDialogIsAnswered) {
    plat::Hwnd dialog{};
    plat::Hwnd button{};
    int reads = 0;
    // The button goes away while its caption is being read.
    desktop.BeforeCaptionRead([&](plat::Hwnd h) {
        if (h == button && button != plat::kNoWindow) {
            ++reads;
            desktop.Destroy(button);
        }
    });
    desktop.At(kStart + 550, [&] { dialog = DialogWithButton(other, nullptr, &button); });
    sim::MessageBoxDialog next;
    desktop.At(kStart + 1050, [&] { next = desktop.ShowMessageBox(other, "確認", "次", plat::kMbOkCancel); });
    SampleEveryMs(kStart + 101, kStart + 3200);
    QuitAt(kStart + 3300);

    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(reads, 1) << "the vanishing button's caption was never read";
    EXPECT_EQ(desktop.ProgramOf(button), -1);
    EXPECT_EQ(FirstTime(kStart + 101, [](const Sample& s) { return s.mascot; }), kStart + 1100)
        << "only the next dialog shows the mascot";
    EXPECT_EQ(desktop.DialogResult(next.dialog), plat::kIdOk);
    desktop.Destroy(dialog);
    ExpectNothingReportedAndACleanEnd();
}

TEST_F(FaultTest, ATargetThatHangsInThePressLeavesTheMenuAndTheNextDialogWorking) {
    const sim::ProgramId frozen = desktop.AddProgram("frozen");
    const std::uint32_t t = kStart + 600;
    plat::Hwnd stuck{};
    plat::Hwnd button{};
    // It takes the first button-down, then answers nothing more.
    desktop.At(kStart + 550, [&] { stuck = DialogWithButton(frozen, [&] { desktop.SetHung(frozen, true); }, &button); });
    // The tray menu during the linger, then a dialog of another program.
    ChooseFromTrayAt(t + 1000, kAbout);
    sim::MessageBoxDialog next;
    desktop.At(t + 3100, [&] { next = desktop.ShowMessageBox(other, "確認", "次", plat::kMbOkCancel); });
    bool stillHung = false;
    desktop.At(t + 5000, [&] { stillHung = desktop.ProgramOf(stuck) == frozen && !desktop.DialogResult(stuck); });
    SampleEveryMs(t, t + 5000);
    QuitAt(t + 5100);

    EXPECT_EQ(Run(), 0);
    std::vector<plat::Msg> got;
    for (const auto& m : PressMessagesTo(button)) got.push_back(m.message);
    EXPECT_EQ(got, std::vector<plat::Msg>{plat::kWmLButtonDown}) << "the press went on after the program hung";
    ASSERT_EQ(desktop.MenusShown().size(), 2u);  // the second one quits
    EXPECT_EQ(desktop.MenusShown()[0].time, t + 1000);
    EXPECT_EQ(FirstTime(t, [](const Sample& s) { return s.about; }), t + 1000);
    EXPECT_EQ(FirstTime(t + 1000, [](const Sample& s) { return !s.about; }), WaitEnd(t + 1000, 2000));
    EXPECT_EQ(desktop.DialogResult(next.dialog), plat::kIdOk);
    EXPECT_TRUE(stillHung) << "the frozen program's dialog ended: the case was not tested";
    desktop.SetHung(frozen, false);
    ExpectNothingReportedAndACleanEnd();
}

}  // namespace
