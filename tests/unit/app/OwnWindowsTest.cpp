// Vennik among its own windows: an error box of ours is a dialog with an OK
// button, and the watcher leaves it to the user while it goes on answering the
// dialogs of other programs.
#include "AppFixture.h"

namespace {

using OwnWindowsTest = AppTest;

TEST_F(OwnWindowsTest, OurErrorBoxWaitsForTheUserWhileAnotherProgramsDialogIsAnswered) {
    constexpr std::uint32_t kFailure = kStart + 300;  // a handler of ours fails: the error box opens
    constexpr std::uint32_t kReading = 4000;          // the user reads it this long
    constexpr std::uint32_t kOther = kStart + 1550;   // another program's dialog comes up meanwhile
    desktop.KeepMessageBoxesOpen(kReading);
    desktop.At(kFailure - 50, [&] {
        auto* failing = new vcl::TTimer(Form1);
        failing->OnTimer = [failing](vcl::TObject*) {
            failing->SetInterval(0);
            throw vcl::Exception("テストの失敗");
        };
        failing->SetInterval(50);
    });
    plat::Hwnd inFrontDuringTheBox{};
    desktop.At(kFailure + 200, [&] { inFrontDuringTheBox = desktop.Foreground(); });
    sim::MessageBoxDialog dialog;
    desktop.At(kOther, [&] { dialog = desktop.ShowMessageBox(other, "確認", "続けますか", plat::kMbOkCancel); });
    SampleEveryMs(kStart + 101, kFailure + kReading + 100);
    QuitAt(kFailure + kReading + 500);

    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(desktop.MessageBoxes().size(), 1u);
    const sim::MessageBoxCall& box = desktop.MessageBoxes()[0];
    EXPECT_EQ(box.textUtf8, "テストの失敗.");
    ASSERT_NE(box.dialog, plat::kNoWindow);
    EXPECT_EQ(inFrontDuringTheBox, box.dialog) << "the error box was not the foreground window";
    EXPECT_EQ(box.time, kFailure);
    EXPECT_EQ(box.closedAt, kFailure + kReading) << "the error box was answered before the user read it";
    // The other dialog is found at the first tick after it came up and pressed
    // 800 ms later, while our box still waits.
    EXPECT_EQ(FirstTime(kStart + 101, [](const Sample& s) { return s.mascot; }), kOther + 50);
    EXPECT_EQ(desktop.DialogResult(dialog.dialog), plat::kIdOk);
    EXPECT_EQ(PressMessagesTo(dialog.buttons[0]).size(), 5u) << "the OK of the other program's dialog was not pressed";
}

}  // namespace
