// The settings in force decide at every step: a settings file saved while a
// drawn dialog's tree is still being read, or while a press waits for its
// time (the 700 ms hand-over, the picture's 100 ms), keeps Vennik's hands off
// what the new settings leave alone; a press already sent is not undone.
#include "DrawnDialogs.h"

namespace {

constexpr const char* kAccessibleOn = "[Watch]\r\nAccessible = yes\r\n";

// ------------------------------------------------------------ an ask out

struct AskCase {
    const char* name;
    std::string saved;  // the settings file saved while the tree is read
    bool pressed;
};

void PrintTo(const AskCase& c, std::ostream* out) { *out << c.name; }

class SavedWhileTheTreeIsRead : public DrawnDialogTest, public ::testing::WithParamInterface<AskCase> {};

// The provider takes 80 ms a call: its tree of a dialog and one button takes
// eleven calls, and the answer comes almost a second after the ask.
TEST_P(SavedWhileTheTreeIsRead, TheAnswerIsJudgedUnderTheSettingsInForceWhenItComes) {
    const AskCase& c = GetParam();
    desktop.WriteFile(AppDataFile(), kAccessibleOn);
    const auto d = DrawnDialogAt(kStart + 500, Node(kRoleSystemDialog, "確認", {Drawn("OK")}), true,
                                 [this](plat::Hwnd w) { desktop.SetAccessibleCallMs(w, 80); });
    int requestsAtSave = -1;
    desktop.At(kStart + 800, [&] {
        requestsAtSave = desktop.Live().accessibleRequests;
        desktop.WriteFile(AppDataFile(), c.saved);
    });
    int requestsAfterAnswer = -1;
    desktop.At(kStart + 2500, [&] { requestsAfterAnswer = desktop.Live().accessibleRequests; });
    SampleEveryMs(kStart + 500, kStart + 4500);
    QuitAt(kStart + 5000);
    EXPECT_EQ(Run(), 0);

    EXPECT_EQ(requestsAtSave, 1) << "the tree was not being read when the file was saved";
    EXPECT_EQ(Pressed(), c.pressed ? std::vector<std::string>{"OK"} : std::vector<std::string>{});
    const auto shown = FirstTime(kStart + 500, [](const Sample& s) { return s.mascot || s.balloon; });
    EXPECT_EQ(shown.has_value(), c.pressed);
    if (shown) {
        EXPECT_GE(*shown, kStart + 500 + 11 * 80) << "found before the whole tree was read";
    }
    if (!c.pressed) {
        EXPECT_EQ(requestsAfterAnswer, 0) << "the dropped answer's request was not released";
        EXPECT_TRUE(plat::IsWindow(d->window));
        EXPECT_TRUE(RecordColumns().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SavedWhileTheTreeIsRead,
    ::testing::Values(AskCase{"AccessibleTurnedOff", "[Watch]\r\nAccessible = no\r\n", false},
                      AskCase{"TheTitleNowIgnored", "[Watch]\r\nAccessible = yes\r\nIgnoreTitles = 確認\r\n", false},
                      AskCase{"TheProgramNowIgnored", "[Watch]\r\nAccessible = yes\r\nIgnorePrograms = other.exe\r\n",
                              false},
                      AskCase{"NoWordOfTheNewListInItsName", "[Watch]\r\nAccessible = yes\r\nWords = 続行\r\n", false},
                      AskCase{"TheNewListStillHoldsItsWord", "[Watch]\r\nAccessible = yes\r\nWords = 続行, OK\r\n",
                              true}),
    [](const ::testing::TestParamInfo<AskCase>& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ a press pending

// Where the press stands when the saved file is seen, from the find.
enum class When { kHandingOver, kShowingThePicture, kLingering };

struct PendingCase {
    const char* name;
    When when;
    std::string saved;
    bool pressed;
};

void PrintTo(const PendingCase& c, std::ostream* out) { *out << c.name; }

class SavedWhileAPressWaits : public DrawnDialogTest, public ::testing::WithParamInterface<PendingCase> {
protected:
    // The millisecond after the find at which the file is saved.
    static std::uint32_t SavedAfter(When when) {
        switch (when) {
            case When::kHandingOver: return 100;
            // Seen only after the picture's wait: the look at the file waits for it to settle.
            case When::kShowingThePicture: return 700 - 50;
            case When::kLingering: return kFindToPress + 50;
        }
        return 0;
    }
};

TEST_P(SavedWhileAPressWaits, ThePressIsDroppedWhenTheNewSettingsLeaveItsButtonAlone) {
    const PendingCase& c = GetParam();
    sim::MessageBoxDialog box;
    desktop.At(kStart + 500, [&] { box = desktop.ShowMessageBox(other, "確認", "続けますか", plat::kMbOkCancel); });
    // Saved at its time after the find, whenever that is.
    auto saved = std::make_shared<bool>(false);
    for (std::uint32_t t = kStart + 500; t != kStart + 1000; ++t) {
        desktop.At(t, [&, saved, t] {
            if (*saved || Form1 == nullptr || !plat::IsWindowVisible(Form1->Handle())) return;
            *saved = true;
            desktop.At(t + SavedAfter(c.when) - 1, [&] { desktop.WriteFile(AppDataFile(), c.saved); });
        });
    }
    SampleEveryMs(kStart + 500, kStart + 4500);
    QuitAt(kStart + 5000);
    EXPECT_EQ(Run(), 0);

    const auto found = FirstTime(kStart + 500, [](const Sample& s) { return s.mascot && s.balloon; });
    ASSERT_TRUE(found.has_value());
    const AssentMarks m = AssentFrom(*found);
    ASSERT_FALSE(box.buttons.empty());
    const auto pressed = PressMessagesTo(box.buttons[0]);
    if (c.pressed) {
        ASSERT_EQ(pressed.size(), 5u);
        EXPECT_EQ(pressed[0].time, m.press);
        EXPECT_EQ(desktop.DialogResult(box.dialog), plat::kIdOk);
        EXPECT_EQ(RecordColumns(), std::vector<std::string>{"other.exe\t確認\tOK\tButton\tpressed"});
        return;
    }
    EXPECT_TRUE(pressed.empty()) << "a press the new settings leave alone was sent";
    EXPECT_TRUE(plat::IsWindow(box.dialog));
    EXPECT_TRUE(RecordColumns().empty());
    // Dropped as a pause drops it: the mascot and the balloon go, and stay away.
    const std::uint32_t seen = c.when == When::kHandingOver ? m.picture : m.press;
    EXPECT_EQ(FirstTime(*found, [](const Sample& s) { return !s.mascot && !s.balloon && !s.assent; }), seen);
    EXPECT_EQ(FirstTime(seen, [](const Sample& s) { return s.mascot || s.balloon; }), std::nullopt);
    // Watching goes on: Timer1 is armed again.
    EXPECT_EQ(At(seen + 150)->timer1, 100u);
}

const std::string kTitleIgnored = "[Watch]\r\nIgnoreTitles = 確認\r\n";

INSTANTIATE_TEST_SUITE_P(
    Settings, SavedWhileAPressWaits,
    ::testing::Values(
        PendingCase{"HandingOverTheTitleNowIgnored", When::kHandingOver, kTitleIgnored, false},
        PendingCase{"HandingOverTheProgramNowIgnored", When::kHandingOver, "[Watch]\r\nIgnorePrograms = other.exe\r\n",
                    false},
        PendingCase{"HandingOverNoWordOfTheNewList", When::kHandingOver, "[Watch]\r\nWords = 続行\r\n", false},
        PendingCase{"HandingOverItsClassNoLongerListed", When::kHandingOver, "[Watch]\r\nButtonClasses = TButton\r\n",
                    false},
        PendingCase{"HandingOverTheSameButtonStillChosen", When::kHandingOver, "[Watch]\r\nWords = 続行, OK\r\n", true},
        PendingCase{"ShowingThePictureTheTitleNowIgnored", When::kShowingThePicture, kTitleIgnored, false},
        PendingCase{"LingeringAPressSentIsNotUndone", When::kLingering, kTitleIgnored, true}),
    [](const ::testing::TestParamInfo<PendingCase>& info) { return std::string(info.param.name); });

TEST_F(DrawnDialogTest, ADrawnButtonsPressIsDroppedWhenAccessibleIsTurnedOffBeforeItsTime) {
    AccessibleOn();
    const auto d = DrawnDialogAt(kStart + 500, Node(kRoleSystemDialog, "確認", {Drawn("OK")}));
    auto saved = std::make_shared<bool>(false);
    for (std::uint32_t t = kStart + 500; t != kStart + 1500; ++t) {
        desktop.At(t, [&, saved, t] {
            if (*saved || Form1 == nullptr || !plat::IsWindowVisible(Form1->Handle())) return;
            *saved = true;
            desktop.At(t + 100, [&] { desktop.WriteFile(AppDataFile(), "[Watch]\r\nAccessible = no\r\n"); });
        });
    }
    int requests = -1;
    desktop.At(kStart + 3000, [&] { requests = desktop.Live().accessibleRequests; });
    QuitAt(kStart + 4000);
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(*saved) << "the drawn OK was never found";
    EXPECT_TRUE(Pressed().empty());
    EXPECT_TRUE(plat::IsWindow(d->window));
    EXPECT_EQ(requests, 0) << "the dropped press's snapshot was not released";
}

}  // namespace
