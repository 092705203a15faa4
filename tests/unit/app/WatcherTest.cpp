// The watcher in the running program: a foreground window is searched once,
// when it comes to the front; the mascot is hidden at every tick.
#include "AppFixture.h"

namespace {

using WatcherTest = AppTest;

TEST_F(WatcherTest, AWindowIsSearchedOnlyWhenItComesToTheFront) {
    sim::DialogSpec spec;
    spec.className = "TMessageForm";  // a dialog that a click does not close
    spec.buttons = {{"Cancel"}};
    spec.inFront = false;
    const sim::Dialog shown = desktop.ShowDialog(other, spec);
    const plat::Hwnd dialog = shown.dialog;
    const plat::Hwnd button = shown.buttons[0];
    spec.className = "Notepad";
    spec.buttons.clear();
    const plat::Hwnd elsewhere = desktop.ShowDialog(other, spec).dialog;
    desktop.At(kStart + 150, [&] { desktop.BringToFront(dialog); });
    // Its caption turns into OK while it stays in front: not looked at again.
    desktop.At(kStart + 350, [&] { desktop.SetCaption(button, "OK"); });
    desktop.At(kStart + 550, [&] { desktop.BringToFront(elsewhere); });
    desktop.At(kStart + 650, [&] { desktop.BringToFront(dialog); });
    SampleEveryMs(kStart + 101, kStart + 5000);
    QuitAt(kStart + 5000);

    EXPECT_EQ(Run(), 0);
    // Found by the first tick after it came to the front again.
    const AssentMarks m = AssentFrom(kStart + 700);
    EXPECT_EQ(FirstTime(kStart + 101, [](const Sample& s) { return s.mascot; }), m.found);
    // The press went to the button: one posted command, then two clicks sent.
    const auto pressed = PressMessagesTo(button);
    ASSERT_EQ(pressed.size(), 5u);
    for (const auto& message : pressed) EXPECT_EQ(message.time, m.press);
    // The press leaves this dialog open and in front; it is not answered again.
    EXPECT_EQ(FirstTime(m.found + 1, [](const Sample& s) { return !s.mascot; }), m.hidden);
    EXPECT_EQ(FirstTime(m.hidden, [](const Sample& s) { return s.mascot; }), std::nullopt);
    EXPECT_EQ(desktop.Foreground(), dialog);
}

TEST_F(WatcherTest, AMascotShownByAnythingElseIsHiddenAtTheNextTick) {
    SampleEveryMs(kStart + 240, kStart + 320);
    desktop.At(kStart + 250, [&] { Form1->SetVisible(true); });
    QuitAt(kStart + 400);

    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(At(kStart + 249)->mascot);
    EXPECT_TRUE(At(kStart + 250)->mascot);
    EXPECT_TRUE(At(kStart + 299)->mascot);
    EXPECT_FALSE(At(kStart + 300)->mascot);
}

}  // namespace
