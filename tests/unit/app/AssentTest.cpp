// One assent from find to the next tick, in virtual time: the picture, the
// press (one posted command, two sent clicks), the linger, the hiding. Also
// across the wrap of the tick count, for a dialog closed before the press and
// for a target that does not answer.
#include "AppFixture.h"

#include <algorithm>

namespace {

// One call of our program addressed to another program's window.
struct Call {
    sim::OutgoingMessage::Call call;
    plat::Msg message;
    bool delivered;
    friend bool operator==(const Call&, const Call&) = default;
    friend void PrintTo(const Call& c, std::ostream* os) {
        static const char* const calls[] = {"post", "send", "send with timeout"};
        *os << calls[static_cast<int>(c.call)] << " 0x" << std::hex << c.message << (c.delivered ? "" : " refused");
    }
};

// The calls our program made to `window`, in the order made.
std::vector<Call> CallsTo(const sim::Desktop& desktop, plat::Hwnd window) {
    std::vector<Call> out;
    for (const auto& m : desktop.OutgoingMessages()) {
        if (m.hwnd == window) out.push_back({m.call, m.message, m.delivered});
    }
    return out;
}

// The press messages a window received, sent and posted apart.
struct Received {
    std::vector<sim::LoggedMessage> sent;
    std::vector<sim::LoggedMessage> posted;
};

class AssentTimeline : public AppTest, public ::testing::WithParamInterface<std::uint32_t> {
protected:
    Received ReceivedBy(plat::Hwnd window) const {
        Received out;
        for (const auto& m : PressMessagesTo(window)) (m.posted ? out.posted : out.sent).push_back(m);
        return out;
    }
    std::vector<Call> CallsTo(plat::Hwnd window) const { return ::CallsTo(desktop, window); }
};

TEST_P(AssentTimeline, FindPicturePressLingerHideAndWatchAgain) {
    const std::uint32_t start = GetParam();
    desktop.SetTime(start);
    sim::MessageBoxDialog first;
    sim::MessageBoxDialog second;
    desktop.At(start + 550, [&] { first = desktop.ShowMessageBox(other, "確認", "続けますか", plat::kMbOkCancel); });
    // The dialog appears between ticks; the tick at +600 finds it.
    const AssentMarks m = AssentFrom(start + 600);
    // The next dialog comes after the hiding, before the next tick.
    desktop.At(m.found + 1850, [&] { second = desktop.ShowMessageBox(other, "確認", "もう一度", plat::kMbYesNo); });
    plat::Rect balloon{};
    plat::Point picture{};
    desktop.At(m.picture + 50, [&] {
        balloon = desktop.WindowRect(Form2->Handle());
        picture = {Form2->Image2->Left(), Form2->Image2->Top()};
    });
    SampleEveryMs(start + 101, m.found + 2000);
    QuitAt(m.found + 2000);

    EXPECT_EQ(Run(), 0);
    auto first_ = [&](std::uint32_t from, auto holds) { return FirstTime(from, holds); };

    // Find: mascot and empty balloon, the sequence armed, the watcher stopped.
    EXPECT_EQ(first_(start + 101, [](const Sample& s) { return s.mascot; }), m.found);
    const Sample* found = At(m.found);
    EXPECT_TRUE(found->balloon);
    EXPECT_FALSE(found->assent || found->about);
    EXPECT_EQ(found->timer1, 0u);
    EXPECT_EQ(found->timer2, 700u);
    EXPECT_EQ(balloon, (plat::Rect{925 - 300, 610 - 20, 925 - 300 + 277, 610 - 20 + 71}));

    // The assent picture 700 ms on, at (10, 10).
    EXPECT_EQ(first_(m.found, [](const Sample& s) { return s.assent; }), m.picture);
    EXPECT_EQ(At(m.picture)->timer2, 0u);
    EXPECT_EQ(picture.x, 10);
    EXPECT_EQ(picture.y, 10);

    // The press, just over 100 ms later: posted command, then two sent clicks.
    const Received got = ReceivedBy(first.buttons[0]);
    ASSERT_EQ(got.posted.size(), 1u);
    EXPECT_EQ(got.posted[0].message, plat::kWmCommand);
    EXPECT_EQ(got.posted[0].wParam, 0u);
    EXPECT_EQ(got.posted[0].lParam, 0);
    ASSERT_EQ(got.sent.size(), 4u);
    const plat::Msg clicks[] = {plat::kWmLButtonDown, plat::kWmLButtonUp, plat::kWmLButtonDown, plat::kWmLButtonUp};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got.sent[i].message, clicks[i]);
        EXPECT_EQ(got.sent[i].wParam, 0u);
        EXPECT_EQ(got.sent[i].lParam, 0);
        EXPECT_EQ(got.sent[i].time, m.press);
    }
    EXPECT_EQ(got.posted[0].time, m.press);  // handled at the sender's next pump
    // The receiver handles the post after the sends; the calls came the other way round.
    const std::vector<Call> press = {{sim::OutgoingMessage::Call::Post, plat::kWmCommand, true},
                                     {sim::OutgoingMessage::Call::SendTimeout, plat::kWmLButtonDown, true},
                                     {sim::OutgoingMessage::Call::SendTimeout, plat::kWmLButtonUp, true},
                                     {sim::OutgoingMessage::Call::SendTimeout, plat::kWmLButtonDown, true},
                                     {sim::OutgoingMessage::Call::SendTimeout, plat::kWmLButtonUp, true}};
    EXPECT_EQ(CallsTo(first.buttons[0]), press);
    EXPECT_TRUE(PressMessagesTo(first.buttons[1]).empty());
    EXPECT_EQ(desktop.DialogResult(first.dialog), plat::kIdOk);

    // The linger, then everything hidden and the watcher armed.
    const auto hidden = first_(m.picture + 1, [](const Sample& s) { return !s.mascot; });
    EXPECT_EQ(hidden, m.hidden);
    const Sample* after = At(m.hidden);
    EXPECT_FALSE(after->balloon || after->assent || after->about);
    EXPECT_EQ(after->timer1, 100u);
    EXPECT_EQ(after->timer2, 0u);
    // The next tick, 100 ms on, answers the next dialog.
    EXPECT_EQ(first_(m.hidden, [](const Sample& s) { return s.mascot; }), m.nextTick);
    for (const Sample& s : samples) EXPECT_EQ(s.taskbarButtons, 0u) << s.asOf;
}

INSTANTIATE_TEST_SUITE_P(Start, AssentTimeline,
                         ::testing::Values(1000u,
                                           // the count wraps 1900 ms in: in the middle of the linger
                                           0xFFFFFFFFu - 1899u),
                         [](const auto& info) { return info.param == 1000u ? "Plain" : "AcrossTheWrap"; });

using AssentTest = AppTest;

TEST_F(AssentTest, ADialogClosedBeforeThePressStillGetsTheWholeSequence) {
    sim::MessageBoxDialog box;
    desktop.At(kStart + 550, [&] { box = desktop.ShowMessageBox(other, "確認", "x", plat::kMbOkCancel); });
    const AssentMarks m = AssentFrom(kStart + 600);
    desktop.At(m.found + 300, [&] { desktop.Destroy(box.dialog); });
    SampleEveryMs(kStart + 101, m.found + 2000);
    QuitAt(m.found + 2000);

    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(FirstTime(kStart + 101, [](const Sample& s) { return s.mascot; }), m.found);
    EXPECT_EQ(FirstTime(m.found, [](const Sample& s) { return s.assent; }), m.picture);
    EXPECT_TRUE(PressMessagesTo(box.buttons[0]).empty());
    EXPECT_EQ(FirstTime(m.picture + 1, [](const Sample& s) { return !s.mascot; }), m.hidden);
    EXPECT_EQ(At(m.hidden)->timer1, 100u);
}

TEST_F(AssentTest, AnUnansweringTargetIsGivenUpAndTheNextDialogIsAnswered) {
    const sim::ProgramId frozen = desktop.AddProgram("frozen");
    sim::MessageBoxDialog stuck;
    sim::MessageBoxDialog next;
    desktop.At(kStart + 550, [&] { stuck = desktop.ShowMessageBox(frozen, "確認", "x", plat::kMbOk); });
    const AssentMarks m = AssentFrom(kStart + 600);
    desktop.At(m.found + 300, [&] { desktop.SetHung(frozen, true); });
    desktop.At(m.found + 1850, [&] { next = desktop.ShowMessageBox(other, "確認", "y", plat::kMbOkCancel); });
    SampleEveryMs(kStart + 101, m.found + 3000);
    QuitAt(m.found + 3000);

    EXPECT_EQ(Run(), 0);
    // The command was queued; the first send was refused and the rest of the
    // press was not tried: each would have waited on the same receiver.
    const std::vector<Call> press = {{sim::OutgoingMessage::Call::Post, plat::kWmCommand, true},
                                     {sim::OutgoingMessage::Call::SendTimeout, plat::kWmLButtonDown, false}};
    EXPECT_EQ(CallsTo(desktop, stuck.buttons[0]), press);
    EXPECT_TRUE(PressMessagesTo(stuck.buttons[0]).empty()) << "the hung program handled a message";
    const auto hidden = FirstTime(m.picture + 1, [](const Sample& s) { return !s.mascot; });
    ASSERT_TRUE(hidden.has_value());
    // The refused send held the sequence up by at most its bound of a second.
    EXPECT_LE(*hidden, m.hidden + 1000u);
    EXPECT_FALSE(desktop.DialogResult(stuck.dialog).has_value());
    EXPECT_EQ(FirstTime(*hidden, [](const Sample& s) { return s.mascot; }), *hidden + 100);
    EXPECT_EQ(desktop.DialogResult(next.dialog), plat::kIdOk);
    desktop.SetHung(frozen, false);
}

// A wait ends at the first look at the clock that finds more than its time
// gone. A message that wakes the program exactly when the time is up is
// handled, and the wait goes on for one more millisecond.
TEST_F(AssentTest, AMessageAtTheEndOfAWaitDoesNotEndItEarly) {
    sim::MessageBoxDialog box;
    desktop.At(kStart + 550, [&] { box = desktop.ShowMessageBox(other, "確認", "x", plat::kMbOkCancel); });
    const AssentMarks m = AssentFrom(kStart + 600);
    desktop.WakeAt(m.picture + 100);  // the end of the 100 ms before the press
    desktop.WakeAt(m.press + 1000);   // the end of the 1000 ms linger
    SampleEveryMs(m.found + 790, m.found + 1810);
    QuitAt(m.found + 2000);

    EXPECT_EQ(Run(), 0);
    const auto& calls = desktop.OutgoingMessages();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().hwnd, box.buttons[0]);
    EXPECT_EQ(calls.front().time, m.press);
    EXPECT_EQ(FirstTime(m.found + 790, [](const Sample& s) { return !s.mascot; }), m.hidden);
}

}  // namespace
